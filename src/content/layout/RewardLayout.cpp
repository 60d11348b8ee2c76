/*
 * Builds the reward page and the random-offer page and hands their widgets to the two screens
 * through public fields. Clicks return to the screens through handlers that hold a Ref and test it
 * first. Most widgets hang under the page, but the reward's skin stand is attached to the main
 * camera, so the camera should exist before the reward page is built. Several buttons share a
 * position, which makes their active state part of the layout.
 */
#include "content/layout/RewardLayout.h"

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/MetaLayoutParts.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "ui/RandomOfferScreen.h"
#include "ui/RewardScreen.h"

namespace content {

using engine::Color;
using meta::Centered;
using meta::Label;

// Rays, glow and card are created from back to front around the same centre, {0, 120}. Their
// heights shrink from 1100 to 900 to 760, so each one shows around the next; changing the order
// would bury the card.
void BuildRewardContent(RewardScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    engine::Ref<RewardScreen> self = &screen;

    screen.headerText = Label("Header", page, "LEVEL 0", 90, {900, 140}, {0, 610});  // below the HUD's level label

    engine::RectTransform* rays = Centered("RewardRays", page, {1100, 1100}, {0, 120});
    // Decoration gives up raycasts so that it does not take presses meant for other widgets.
    ui::AddImage(*rays, "reward_rays", Color{1, 0.95f, 0.6f, 0.8f})->raycastTarget = false;
    screen.rewardRaysAnimator = ui::AddAnimator(rays->gameObject(), RaysController(0.677f));

    engine::RectTransform* glow = Centered("Glow", page, {900, 900}, {0, 120});
    ui::AddImage(*glow, "reward_glow", Color{1, 1, 0.8f, 0.7f})->raycastTarget = false;
    screen.glowHolder = &glow->gameObject();

    engine::RectTransform* salute = Centered("SaluteFx", page, {1080, 600}, {0, 500});
    // The holder carries no picture of its own; it marks the place and gives the screen an object
    // to switch.
    screen.saluteFx = &salute->gameObject();

    engine::RectTransform* card = Centered("RewardCard", page, {640, 760}, {0, 120});
    ui::AddImage(*card, "reward_card", Color::white())->raycastTarget = false;
    engine::Transform* cardRoot = &card->gameObject().transform();
    // Positions from here on are relative to the card: 60 above its centre is 180 above the page's
    // centre. The icon and the texts therefore move and hide with the card.
    engine::RectTransform* icon = Centered("RewardIcon", cardRoot, {420, 420}, {0, 60});
    screen.rewardIcon = ui::AddImage(*icon, "", Color::white());
    screen.rewardIcon->raycastTarget = false;
    screen.moneyText = Label("MoneyText", cardRoot, "", 80, {560, 110}, {0, -190});
    screen.rewardText = Label("RewardText", cardRoot, "", 56, {600, 100}, {0, -300});
    screen.rewardCardHolder = &card->gameObject();

    // The 3D stand of a random-offer skin is a 3D object, drawn by the scene's camera and not by the
    // canvas: it rides on the camera, below and ahead of it, so that the skin (raised on its stand by
    // the skin's own reward-screen position) stands in the middle of the glow whatever the pose.
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the stand falls back to the page, so the pointers stored below are
    // still set.
    engine::SceneObject* standRoot =
        engine::SceneObject::Create("RewardSkinPointRoot", camera ? &camera->transform() : page);
    // The offset is meant for the camera's frame, so it is not applied when the stand hangs under
    // the page.
    if (camera) standRoot->transform().SetLocalPosition(REWARD_SKIN_ROOT_FROM_CAMERA);
    // A separate child lets the skin's point move without disturbing the root's place before the
    // camera. Under a camera both objects are outside the page's tree, so hiding the page does not
    // hide them; that takes rewardSkinPointRoot.
    engine::SceneObject* stand = engine::SceneObject::Create("RewardSkinPoint", &standRoot->transform());
    screen.rewardSkinPointRoot = &standRoot->transform();
    screen.rewardSkinPoint = &stand->transform();

    screen.claimButton = meta::MakeButton("ClaimButton", page, "CLAIM", {520, 160}, {0, -560}, [self] {
        if (self) self->ClaimRewardButton_OnClick();
    });
    // Same size and place as the plain claim button, and created after it, so it covers that one
    // while both are active.
    screen.claimAdButton = meta::MakeAdButton("ClaimAdButton", page, "CLAIM", "ad_rewarded_claim_progression_reward",
                                              {520, 160}, {0, -560}, [self] {
                                                  if (self) self->ClaimAdButton();
                                              });
    screen.noThanksButton = meta::MakeButton("NoThanksButton", page, "No thanks", {420, 110}, {0, -740}, [self] {
        if (self) self->NoThanksButton();
    });
    screen.continueButton = meta::MakeButton("ContinueButton", page, "CONTINUE", {520, 160}, {0, -740}, [self] {
        if (self) self->ContinueButton();
    });
    // Continue shares y = -740 with the no-thanks button and would lie in front of it, so it
    // starts hidden.
    screen.continueButton->gameObject().SetActive(false);
}

void BuildRandomOfferContent(RandomOfferScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    engine::Ref<RandomOfferScreen> self = &screen;

    engine::RectTransform* bubble = Centered("OfferBubble", page, {760, 260}, {0, 520});
    ui::AddImage(*bubble, "speech_bubble", Color::white())->raycastTarget = false;
    engine::Text* phrase = Label("Phrase", &bubble->gameObject().transform(), "A gift for you!", 60, {700, 200}, {0, 0});
    // Label paints text white, which would hardly show on the white-tinted bubble.
    phrase->color = Color{0.2f, 0.12f, 0.1f, 1};
    // The phrase is a child of the bubble, so this one object shows or hides both.
    screen.phraseContentObject = &bubble->gameObject();

    // The two buttons repeat the sizes and positions of their counterparts on the reward page;
    // move them in both places to keep the pages alike.
    screen.claimAdButton = meta::MakeAdButton("ClaimAdButton", page, "GET IT", "ad_rewarded_claim_random_offer_reward",
                                              {520, 160}, {0, -560}, [self] {
                                                  if (self) self->ClaimAdButton();
                                              });
    screen.noThanksButton = meta::MakeButton("NoThanksButton", page, "No thanks", {420, 110}, {0, -740}, [self] {
        if (self) self->NoThanksButton();
    });
}

}  // namespace content
