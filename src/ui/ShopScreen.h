#pragma once
// A page registered with the others that nothing opens: the shop has no goods of its own.

#include "ui/MenuScreen.h"

class ShopScreen : public MenuScreen {};
