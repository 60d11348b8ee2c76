#include "ui/Console.h"

engine::Ref<Quorvel::Console> Quorvel::Console::instance;
