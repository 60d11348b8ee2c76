#include "data/Skin.h"

void Skin::Awake() { cachedTransform = &transform(); }
