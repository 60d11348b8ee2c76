#pragma once
// Small steps the reward, offer, lucky-box, customize and inventory screens share.

#include <algorithm>
#include <cctype>
#include <string>

#include "data/CatalogueSounds.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "foundation/ShowObject.h"
#include "foundation/Vibration.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/GameUI.h"

namespace metascreen {

using objects::Show;

/// The text in upper case (block titles).
inline std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// The UI root's click feedback with the selection haptic.
inline void Feedback() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}

}  // namespace metascreen
