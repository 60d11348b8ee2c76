#pragma once
// The reward screen and the random offer: their cards, stands, texts and buttons.

class RewardScreen;
class RandomOfferScreen;

namespace content {

/// Fills the reward page: rays, card with icon and texts, the skin stand and the four buttons.
void BuildRewardContent(RewardScreen& screen);
/// Fills the random-offer page: the offer bubble and its two buttons.
void BuildRandomOfferContent(RandomOfferScreen& screen);

}  // namespace content
