#pragma once
// The lucky-wheel page's layout: its four buttons, the two headers, the customer's phrase bubble,
// the free-spin counter and the point won coins fly from. The wheel itself is a scene template
// (content/LuckyWheelContent.h) placed in the world.

class RewardLuckyWheelScreen;

namespace content {

/// Builds the page's widgets under `screen` and binds its buttons.
void BuildLuckyWheelContent(RewardLuckyWheelScreen& screen);

}  // namespace content
