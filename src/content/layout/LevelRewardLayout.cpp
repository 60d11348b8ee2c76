/*
 * Builds the reward half of the level-complete page and the whole content of the stage-complete
 * page, and binds the parts to the screens' fields. BuildLevelRewardContent does not start from
 * nothing: it fills a panel and hooks up buttons that the level-complete layout has already
 * created, then adds the strip of unlock steps. The strip is made of identical small steps from
 * one helper, with a main step that also carries the icon and name. Click listeners hold a Ref to
 * their screen and test it before calling back.
 */
#include "content/layout/LevelRewardLayout.h"

#include <string>

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/MetaLayoutParts.h"
#include "foundation/WatchAdButton.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "progression/BlendableUnlockProgression.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/StageCompleteScreen.h"

namespace content {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using meta::Centered;
using meta::Label;

// The panel, bar back, gold and done colours repeat values that LevelCompleteLayout.cpp keeps
// under its own names. Each file has its own copy, so a change of look has to be made in both.
const Color PANEL_COLOR{0.16f, 0.1f, 0.28f, 0.92f};
const Color GOLD{0.99f, 0.78f, 0.15f, 1.0f};
const Color STEP_COLOR{0.35f, 0.3f, 0.45f, 1.0f};
const Color BAR_BACK_COLOR{0.1f, 0.06f, 0.18f, 1.0f};
const Color DONE_COLOR{0.3f, 0.78f, 0.35f, 1.0f};
constexpr float STEP_SIZE = 30;
constexpr float MAIN_STEP_SIZE = 36;

// Element must offer completedObject, activeObject and animator. The two states are overlays
// stretched over the base picture and both start hidden, so a new step shows neither. Each step is
// created at the parent's centre; spreading the steps along the bar is not done in this file.
template <class Element>
Element* MakeStep(const std::string& name, engine::Transform* parent, float size) {
    RectTransform* rect = Centered(name, parent, {size, size}, {0, 0});
    ui::AddImage(*rect, "blendable_step", STEP_COLOR)->raycastTarget = false;
    auto* element = rect->gameObject().AddComponent<Element>();
    RectTransform* done = ui::MakeStretched("Completed", &rect->gameObject().transform());
    ui::AddImage(*done, "blendable_step_done", DONE_COLOR)->raycastTarget = false;
    element->completedObject = &done->gameObject();
    RectTransform* active = ui::MakeStretched("Active", &rect->gameObject().transform());
    ui::AddImage(*active, "blendable_step_active", GOLD)->raycastTarget = false;
    element->activeObject = &active->gameObject();
    element->animator =
        ui::AddAnimator(rect->gameObject(), MakeController("BlendableStep", {{"Pop", 0.3f}, {"SimplePop", 0.2f}}));
    done->gameObject().SetActive(false);
    active->gameObject().SetActive(false);
    return element;
}

BlendableUnlockProgression* MakeBlendableStrip(engine::Transform* page) {
    // The distance between the centres of the first and last step: there is one gap fewer than
    // there are steps, so 5 steps would give 4 spacings. The root is 160 wider, which leaves 80
    // beyond each end of the bar.
    constexpr float span = (BlendableUnlockProgression::STEP_COUNT - 1) * BlendableUnlockProgression::ELEMENT_SPACING;
    RectTransform* root = Centered("BlendableUnlockProgression", page, {span + 160, 260}, {0, 150});
    auto* strip = root->gameObject().AddComponent<BlendableUnlockProgression>();
    strip->animator = ui::AddAnimator(root->gameObject(), MakeController("BlendableStrip", {{"Open", 0.4f}}));
    engine::Transform* rootTransform = &root->gameObject().transform();

    RectTransform* back = Centered("Bar", rootTransform, {span, 8}, {0, 0});
    ui::AddImage(*back, "ui_bar_back", BAR_BACK_COLOR)->raycastTarget = false;
    RectTransform* fillRect = ui::MakeStretched("Fill", &back->gameObject().transform());
    engine::Image* fill = ui::AddImage(*fillRect, "ui_bar_fill", GOLD);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    strip->barFill = fill;

    // Makes one step fewer than STEP_COUNT because the main step, built after the loop, is the
    // last of them. Stage elements are stored in creation order.
    for (int i = 0; i < BlendableUnlockProgression::STEP_COUNT - 1; ++i) {
        auto* step = MakeStep<StageBlendableUnlockUIElement>("Step" + std::to_string(i), rootTransform, STEP_SIZE);
        // The label's top edge is at y -19 and the step's lower edge at -15, so the number sits 4
        // units below the step.
        step->levelText = Label("Level", &step->gameObject().transform(), "", 20, {STEP_SIZE, STEP_SIZE}, {0, -34});
        strip->stageElements.emplace_back(step);
    }
    auto* main = MakeStep<MainBlendableUnlockUIElement>("MainStep", rootTransform, MAIN_STEP_SIZE);
    // Groups icon and name so they can be shown or moved as one. It covers y 20 to 170, just clear
    // of the main step, whose top edge is at 18.
    RectTransform* holder = Centered("Blendable", &main->gameObject().transform(), {160, 150}, {0, 95});
    main->blendableHolder = &holder->gameObject();
    RectTransform* icon = Centered("Icon", &holder->gameObject().transform(), {90, 90}, {0, 20});
    main->icon = ui::AddImage(*icon, "", Color::white());
    main->icon->raycastTarget = false;
    main->nameText = Label("Name", &holder->gameObject().transform(), "", 30, {220, 44}, {0, -50});
    strip->mainElement = main;
    // Hidden only after everything is bound; the strip has to be activated before it can be seen.
    root->gameObject().SetActive(false);
    return strip;
}

}  // namespace

// Each part found through a screen field is optional: a missing panel, skip button or claim button
// is passed over and the others are still handled. The unlock strip is added in every case.
// Listeners are added and not replaced, so a second call would make one click run the handler
// twice.
void BuildLevelRewardContent(LevelCompleteScreen& screen) {
    engine::Ref<LevelCompleteScreen> self = &screen;
    if (engine::SceneObject* panel = screen.rewardCompleteContent.Get()) {
        engine::Transform* content = &panel->transform();
        screen.rewardHeaderText = Label("RewardHeader", content, "NEW ITEM", 80, {860, 110}, {0, 250});
        screen.rewardHeaderText->color = GOLD;
        RectTransform* fx = Centered("UnlockedFx", content, {900, 600}, {0, 0});
        ui::AddImage(*fx, "reward_rays", Color{1, 0.95f, 0.6f, 0.8f})->raycastTarget = false;
        fx->gameObject().SetActive(false);
        screen.rewardUnlockedFx = &fx->gameObject();
        // The skin stands in the world in front of the camera, like the reward page's skins.
        engine::SceneObject* stand = engine::SceneObject::Create("RewardSkinPoint", content);
        screen.rewardSkinPoint = &stand->transform();
        // The position comes from the screen class, so the layout and the screen's own code share
        // one resting place for this text.
        screen.rewardPercentText = Label("RewardPercent", content, "0%", 72, {260, 100},
                                         LevelCompleteScreen::REWARD_PERCENT_REST);
    }
    // The field holds the object and not the button, so the component has to be looked up before a
    // listener can be added.
    if (engine::SceneObject* skip = screen.skipButtonObject.Get())
        if (auto* button = skip->GetComponent<engine::Button>()) button->onClick.AddListener([self] {
            if (self) self->SkipButton();
        });
    if (WatchAdButton* claim = screen.claimButton.Get()) claim->onClick.AddListener([self] {
        if (self) self->ClaimButton();
    });
    screen.blendableUnlockProgression = MakeBlendableStrip(&screen.transform());
}

// The texts set here are starting values; the screen gets pointers to the labels so it can replace
// them. The button hangs on the page and not on the panel, so hiding the panel would leave it in
// place.
void BuildStageCompleteContent(StageCompleteScreen& screen) {
    engine::Transform* page = &screen.transform();
    RectTransform* panel = Centered("Panel", page, {900, 760}, {0, 120});
    ui::AddImage(*panel, "ui_panel", PANEL_COLOR);
    engine::Transform* content = &panel->gameObject().transform();
    screen.headerText = Label("Header", content, "PERFECT!", 96, {860, 130}, {0, 260});
    screen.headerText->color = GOLD;
    screen.fillText = Label("Fill", content, "0%", 120, {600, 160}, {0, 90});
    screen.phraseText = Label("Phrase", content, "", 52, {820, 140}, {0, -80});
    screen.moneyText = Label("Money", content, "+0", 90, {500, 120}, {0, -250});
    engine::Ref<StageCompleteScreen> self = &screen;
    screen.button = meta::MakeButton("ContinueButton", page, "CONTINUE", {520, 160}, {0, -600}, [self] {
        if (self) self->ContinueButton();
    });
    // Starts hidden, so ContinueButton can't be reached by a click until the button's object is
    // activated.
    screen.button->gameObject().SetActive(false);
}

}  // namespace content
