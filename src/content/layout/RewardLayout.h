#pragma once
// The reward screen and the random offer: their cards, stands, texts and buttons.

#include "platform/Math.h"

class RewardScreen;
class RandomOfferScreen;

namespace content {

/// Where the root of the reward screen's skin stand sits in the main camera's own frame: 8 units
/// ahead and low enough that a skin raised by the default reward-screen position (2 up) fills the
/// middle of the picture, from a glass to a whole blender.
inline constexpr engine::Vector3 REWARD_SKIN_ROOT_FROM_CAMERA{0, -2.6f, 8};

/// Fills the reward page: rays, card with icon and texts, the skin stand and the four buttons.
void BuildRewardContent(RewardScreen& screen);
/// Fills the random-offer page: the offer bubble and its two buttons.
void BuildRandomOfferContent(RandomOfferScreen& screen);

}  // namespace content
