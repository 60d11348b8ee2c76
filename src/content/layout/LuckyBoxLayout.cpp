/*
 * Builds the customer lucky box in two parts that meet at run time: a chest template registered by
 * name, and a hidden stage with three empty points, a best-prize preview and two buttons. A click
 * on a chest goes to its own UIChestBox, while the stage's buttons run callbacks held by the
 * CustomerLuckyBox. Those callbacks are read at the moment of the click, so they can be set after
 * the stage is built.
 */
#include "content/layout/LuckyBoxLayout.h"

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/MetaLayoutParts.h"
#include "platform/Scene.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/UIChestBox.h"

namespace content {

namespace {
using engine::Color;
using meta::Centered;
using meta::Label;

// The closed chest's picture sits on the root, and everything that shows the prize hangs under the
// "Face" child, which has its own component and animator. The face can therefore pulse while the
// root plays Open or Jump.
void BuildChest(engine::SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {260, 260};
    engine::Image* body = ui::AddImage(*rect, "chest_closed", Color::white());
    auto* chest = root.AddComponent<UIChestBox>();
    chest->icon = "chest_icon";
    chest->backgroundSprite = "lucky_box_background";
    chest->backgroundColor = Color{0.98f, 0.85f, 0.55f, 1};
    chest->uiShadowColor = Color{0.55f, 0.3f, 0.1f, 1};
    // "Open" must be spelled the same here and in SetMotion. For the 260-wide chest the curve
    // means 221 at 0.15 s, 325 at 0.3 s and back to 260 at 0.4 s, the clip's end.
    auto chestController = MakeController("LuckyChest", {{"Open", 0.4f}, {"Jump", 0.3f}});
    // An opened chest bursts larger and settles while its face shows the prize.
    SetMotion(*chestController, "Open",
              {{engine::AnimatedProperty::Scale, Keys({{0, 1}, {0.15f, 0.85f}, {0.3f, 1.25f}, {0.4f, 1}}), "", true}});
    chest->animator = ui::AddAnimator(root, chestController);

    engine::RectTransform* faceRect = Centered("Face", &root.transform(), {240, 240}, {0, 0});
    auto* face = faceRect->gameObject().AddComponent<UIChestBoxContent>();
    face->rect = faceRect;
    engine::Transform* f = &faceRect->gameObject().transform();
    face->prizeBackgroundImage = ui::AddImage(*Centered("PrizeBackground", f, {200, 200}, {0, 20}), "prize_bg", Color::white());
    // Clear until a prize is drawn: an image without a picture would show as a white block.
    face->prizeImage = ui::AddImage(*Centered("PrizeImage", f, {170, 170}, {0, 20}), "", Color{1, 1, 1, 0});
    face->prizeMoneyText = Label("PrizeMoney", f, "", 52, {220, 70}, {0, -70});
    face->prizeContentText = Label("PrizeKind", f, "", 40, {220, 60}, {0, -110});
    face->prizeContentText->gameObject().SetActive(false);
    // The money outline is appended first and the kind outline second. The kind text gets one
    // although it is inactive, so it is ready when shown.
    for (engine::Text* text : {face->prizeMoneyText.Get(), face->prizeContentText.Get()})
        face->openTextOutlines.emplace_back(text->gameObject().AddComponent<engine::Outline>());
    face->openAnimator = ui::AddAnimator(faceRect->gameObject(), MakeController("ChestFace", {{"Pulse", 0.3f}}));
    engine::RectTransform* badge = Centered("AdBadge", f, {110, 110}, {90, 90});
    ui::AddImage(*badge, "ad_badge", Color::white())->raycastTarget = false;
    face->openForAdContent = &badge->gameObject();
    // The loading and ready holders share one place on the badge, and as its children they
    // disappear with it when the badge is hidden.
    face->loadADContent = &Centered("Loading", &badge->gameObject().transform(), {80, 80}, {0, 0})->gameObject();
    face->loadedADContent = &Centered("Ready", &badge->gameObject().transform(), {80, 80}, {0, 0})->gameObject();
    chest->uiContent = face;

    auto* button = root.AddComponent<engine::Button>();
    button->targetGraphic = body;
    // The listener captures this checked Ref by value, so it does not depend on the local `chest`
    // pointer.
    engine::Ref<UIChestBox> self = chest;
    button->onClick.AddListener([self] {
        if (self) self->Click();
    });
}
}  // namespace

void RegisterLuckyBoxTemplates() { engine::Templates::Register(LUCKY_CHEST_TEMPLATE, BuildChest); }

// Builds the whole stage first and deactivates its root last; the caller gets the component and
// has to activate the object to show anything.
CustomerLuckyBox* BuildLuckyBoxContent(engine::Transform& page) {
    engine::RectTransform* content = Centered("CustomerLuckyBox", &page, {1000, 1400}, {0, 0});
    auto* box = content->gameObject().AddComponent<CustomerLuckyBox>();
    engine::Transform* root = &content->gameObject().transform();
    box->luckyBoxContentAnimator = ui::AddAnimator(content->gameObject(), MakeController("LuckyBox", {{"Close", 0.5f}}));
    box->luckyBoxBackgroundImage = ui::AddImage(*content, "", Color::white());
    box->luckyBoxBackgroundImage->raycastTarget = false;

    // Below the customer's speech bubble ("Pick your gift!").
    engine::RectTransform* best = Centered("BestPrize", root, {320, 320}, {0, 290});
    box->luckyBoxBestItemBackgroundImage = ui::AddImage(*best, "prize_bg", Color::white());
    box->luckyBoxBestItemImage = ui::AddImage(*Centered("BestItem", &best->gameObject().transform(), {260, 260}, {0, 0}),
                                              "", Color::white());
    box->luckyBoxBestMoneyText = Label("BestMoney", &best->gameObject().transform(), "", 56, {300, 80}, {0, -130});
    Label("BestLabel", root, "BEST PRIZE", 48, {500, 70}, {0, 480});

    // Indices 0, 1 and 2 give x = -320, 0 and 320. Chests 260 wide then stand 60 apart, so one
    // that swells to 325 on opening still clears its neighbours at rest.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* point = Centered("ChestPoint" + std::to_string(i), root, {260, 260},
                                                {-320.0f + 320.0f * static_cast<float>(i), -40});
        box->customerLuckyBoxPoints.push_back(&point->gameObject().transform());
    }
    engine::Ref<CustomerLuckyBox> self = box;
    // The click passes only if the box still exists, a callback is set and no chest advert is
    // pending. The last test keeps the player from leaving the stage in the middle of an advert.
    box->noThanksChestButton = meta::MakeButton("NoThanksChestButton", root, "No thanks", {420, 110}, {0, -560}, [self] {
        if (self && self->noThanks && !self->ChestAdvertPending()) self->noThanks();
    });
    box->continueChestButton = meta::MakeButton("ContinueChestButton", root, "CONTINUE", {520, 160}, {0, -560}, [self] {
        if (self && self->continueOn && !self->ChestAdvertPending()) self->continueOn();
    });
    // Both buttons are centred on the same point, so they start hidden and should be shown one at
    // a time.
    box->noThanksChestButton->gameObject().SetActive(false);
    box->continueChestButton->gameObject().SetActive(false);
    content->gameObject().SetActive(false);
    return box;
}

}  // namespace content
