/*
 * Builds the widgets of the play screen and the HUD in code and stores them in the fields of
 * InGameScreen and HudUI. Small helpers place a rectangle, add a picture that lets presses
 * through, or make a whole choice panel or button; the builders combine them with animators whose
 * clips are named in MakeController. RegisterInPlayTemplates has to run before BuildHud, which
 * instantiates cards, markers, fruits and cells by template name. Children created later lie above
 * earlier ones, so the order of statements is also the drawing order. Motions aimed at a child
 * name it by a string, which must match the name the child is created with.
 */
#include "content/layout/InPlayLayout.h"

#include <string>

#include "content/ContentBuilder.h"
#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "gameplay/JuiceGlass.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/StageProgressionUI.h"

namespace content {

namespace {
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;

// Each grade has a shadow and an outline colour; BuildMarkAndHeader stores them as pairs, shadow
// first.
const Color PERFECT_SHADOW{0.55f, 0.2f, 0.75f, 1};
const Color PERFECT_OUTLINE{1.0f, 0.85f, 0.1f, 1};
const Color GREAT_SHADOW{0.1f, 0.45f, 0.2f, 1};
const Color GREAT_OUTLINE{0.45f, 0.95f, 0.35f, 1};
const Color GOOD_SHADOW{0.1f, 0.3f, 0.6f, 1};
const Color GOOD_OUTLINE{0.4f, 0.75f, 1.0f, 1};
const Color BAD_SHADOW{0.3f, 0.25f, 0.05f, 1};
const Color BAD_OUTLINE{0.55f, 0.6f, 0.15f, 1};
const Color PAIN_RED{0.85f, 0.05f, 0.05f, 1};
const Color BUTTON_COLOR{1, 1, 1, 1};
const Color PRICE_COLOR{0.23f, 0.16f, 0.12f, 1};

// Shorthand for the transform of a rectangle's object, which is what the helpers take as a parent.
Transform* T(RectTransform* rect) { return &rect->gameObject().transform(); }

// An image that only shows: presses go through it.
engine::Image* Picture(RectTransform& rect, const std::string& sprite, Color color = Color::white()) {
    engine::Image* image = ui::AddImage(rect, sprite, color);
    image->raycastTarget = false;
    return image;
}

// The one anchor serves as both corners, so the size is absolute and the position is an offset
// from that point of the parent. Anchor {0.5, 0} with position {0, 330}, for example, lies 330
// units above the middle of the parent's bottom edge.
RectTransform* Placed(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rect = ui::MakeRect(name, parent, anchor, anchor, size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A label with its drop shadow and outline.
engine::Text* ShadedLabel(RectTransform& rect, int size, engine::Shadow** shadow, engine::Outline** outline) {
    // The effects are returned through the two pointers, which are written without a check and so
    // must not be null.
    engine::Text* text = ui::AddText(rect, "", size);
    *shadow = rect.gameObject().AddComponent<engine::Shadow>();
    *outline = rect.gameObject().AddComponent<engine::Outline>();
    return text;
}

// A clickable button of a choice, with its idle "Pop" animation; `onClick` is bound to its click.
template <class Element>
Element* ChoiceButton(const std::string& name, Transform* parent, float x) {
    RectTransform* rect = Placed(name, parent, {0.5f, 0.5f}, {x, -30}, {280, 280});
    // AddImage and not Picture, because this image has to catch the press; the icon laid over it
    // lets presses through.
    ui::AddImage(*rect, "ui_choice_button", BUTTON_COLOR);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    auto* element = rect->gameObject().AddComponent<Element>();
    element->rectTransform = rect;
    element->animator = ui::AddAnimator(rect->gameObject(), MakeController(name, {{"Pop", 0.2f}}));
    // The listener holds a Ref, so a click that arrives after the element is gone does nothing.
    button->onClick.AddListener([ref = engine::Ref<Element>(element)] {
        if (ref) ref->SelectButton();
    });
    // Each button starts hidden on its own account, so showing the panel is not enough: the
    // buttons have to be activated as well.
    rect->gameObject().SetActive(false);
    return element;
}

// The price label and the not-enough-money marker of a paying button.
void PriceParts(PayingSelectUIElement& element) {
    // Call this after the element's icon or glass point is placed, so that the price and the
    // marker lie above it.
    Transform* parent = &element.gameObject().transform();
    RectTransform* cost = Placed("Cost", parent, {0.5f, 0}, {0, 30}, {240, 60});
    element.costText = ui::AddText(*cost, "", 48);
    element.costText->alignment = engine::TextAnchor::MiddleCenter;
    element.costText->color = PRICE_COLOR;  // dark, on the light button
    // The coin the price is paid in, beside it.
    Picture(*Placed("Coin", T(cost), {0, 0.5f}, {40, 0}, {50, 50}), "ui_coin");
    // The coin is a child of the price, so it appears and disappears with it. The marker below is
    // a sibling and can be shown independently of the price.
    cost->gameObject().SetActive(false);
    RectTransform* marker = Placed("NotEnoughCoins", parent, {0.5f, 1}, {0, 20}, {240, 60});
    ui::AddText(*marker, "NOT ENOUGH", 40)->color = PAIN_RED;
    element.notEnoughCoinAnimator = ui::AddAnimator(marker->gameObject(), MakeController("NotEnoughCoins", {{"Pop", 0.4f}}));
    marker->gameObject().SetActive(false);
}

// A choice panel at the bottom of the screen: its "Show"/"Hide" animation and an optional header.
template <class Widget>
Widget* ChoicePanel(const std::string& name, Transform* parent, const std::string& headerText) {
    // With its centre 330 above the bottom edge and a height of 440, the panel covers 110 to 550
    // units from the bottom of the screen.
    RectTransform* rect = Placed(name, parent, {0.5f, 0}, {0, 330}, {1040, 440});
    auto* widget = rect->gameObject().AddComponent<Widget>();
    widget->animator = ui::AddAnimator(rect->gameObject(), MakeController(name, {{"Show", 0.3f}, {"Hide", 0.3f}}));
    // Decided at compile time: for a widget not derived from PayingSelectWidget this block is
    // dropped, so such a type needs no header field and headerText goes unused.
    if constexpr (std::is_base_of_v<PayingSelectWidget, Widget>) {
        RectTransform* header = Placed("Header", T(rect), {0.5f, 1}, {0, -20}, {900, 80});
        widget->header = ui::AddText(*header, headerText, 60);
    }
    rect->gameObject().SetActive(false);
    return widget;
}

// Positions from left to right, relative to the panel's centre. The step of 340 less the button
// width of 280 leaves 60 between buttons, and the outer edges at 480 stay inside the panel's half
// width of 520.
constexpr float BUTTON_X[3] = {-340, 0, 340};

// Builds four panels on the same spot, all hidden, so they are meant to be shown one at a time. In
// each, index 0 is the left button and 2 the right one; the loops must not run past the three
// entries of BUTTON_X.
void BuildChoices(InGameScreen& screen) {
    Transform* parent = &screen.transform();

    auto* blendables = ChoicePanel<BlendableSelect>("BlendableSelect", parent, "");
    for (int i = 0; i < 3; ++i) {
        auto* element = ChoiceButton<BlendableSelectUIElement>("Blendable" + std::to_string(i), &blendables->transform(),
                                                              BUTTON_X[i]);
        RectTransform* icon = Placed("Icon", &element->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
        element->blendableIcon = Picture(*icon, "");
        blendables->blendableButton[static_cast<std::size_t>(i)] = element;
    }
    screen.blendableSelect = blendables;

    auto* glasses = ChoicePanel<GlassSelect>("GlassSelect", parent, "CHOOSE A GLASS");
    for (int i = 0; i < 3; ++i) {
        auto* element = ChoiceButton<GlassSelectUIElement>("Glass" + std::to_string(i), &glasses->transform(), BUTTON_X[i]);
        // An empty place for a glass, 160 by 220 units: the size BuildUiGlass gives its root. No
        // picture is added here.
        element->glassPoint = Placed("GlassPoint", &element->transform(), {0.5f, 0.5f}, {0, 10}, {160, 220});
        PriceParts(*element);
        glasses->selectionButtons[static_cast<std::size_t>(i)] = element;
    }
    screen.glassSelect = glasses;

    auto* effects = ChoicePanel<EffectSelect>("EffectSelect", parent, "ADD AN EFFECT");
    for (int i = 0; i < 3; ++i) {
        auto* element = ChoiceButton<EffectSelectUIElement>("Effect" + std::to_string(i), &effects->transform(), BUTTON_X[i]);
        RectTransform* icon = Placed("Icon", &element->transform(), {0.5f, 0.5f}, {0, 10}, {190, 190});
        element->decorationIcon = Picture(*icon, "ui_effect_default");
        PriceParts(*element);
        effects->selectionButtons[static_cast<std::size_t>(i)] = element;
    }
    screen.effectSelect = effects;

    auto* decorations = ChoicePanel<DecorationSelect>("DecorationSelect", parent, "DECORATE");
    for (int i = 0; i < 3; ++i) {
        auto* element = ChoiceButton<DecorationSelectUIElement>("Decoration" + std::to_string(i),
                                                               &decorations->transform(), BUTTON_X[i]);
        RectTransform* icon = Placed("Icon", &element->transform(), {0.5f, 0.5f}, {0, 10}, {190, 190});
        element->decorationIcon = Picture(*icon, "");
        PriceParts(*element);
        decorations->decorationButton[static_cast<std::size_t>(i)] = element;
    }
    screen.decorationSelect = decorations;
}

// The animator sits on the bar and reaches the pointer as a child by the name "Pointer". If that
// child is renamed below, the PointerStop motion loses its target.
void BuildTimingBar(InGameScreen& screen) {
    constexpr float BAR_WIDTH = 840;
    RectTransform* bar = Placed("DecorationBar", &screen.transform(), {0.5f, 0.5f}, {0, -180}, {BAR_WIDTH, 70});
    Picture(*bar, "ui_decoration_bar");
    auto barController = MakeController("DecorationBar", {{"Show", 0.3f}, {"PointerStop", 0.2f}, {"Hide", 0.333f}});
    // The stopped pointer swells and stays a little larger where it was held.
    SetMotion(*barController, "PointerStop",
              {{engine::AnimatedProperty::Scale, Keys({{0, 1}, {0.08f, 1.5f}, {0.2f, 1.25f}}), "Pointer"}});
    screen.decorPointerAnimator = ui::AddAnimator(bar->gameObject(), barController);
    screen.decorPositionBarRectTransform = bar;
    // The great zone is twice the perfect one; both are measured from the bar's centre.
    RectTransform* great = Placed("GreatZone", T(bar), {0.5f, 0.5f}, {0, 0}, {BAR_WIDTH / 3, 70});
    Picture(*great, "ui_decoration_great");
    screen.decorGreatPositionRectTransform = great;
    // Great is 280 units wide and perfect 140. Measured along the bar from its left end, with the
    // centre at 420, great covers 280 to 560 and perfect 350 to 490. Perfect is created second, so
    // it lies over the wider zone and not beneath it.
    RectTransform* perfect = Placed("PerfectZone", T(bar), {0.5f, 0.5f}, {0, 0}, {BAR_WIDTH / 6, 70});
    Picture(*perfect, "ui_decoration_perfect");
    screen.decorPerfectPositionRectTransform = perfect;
    // The pointer's anchored x runs from 0 at the bar's left end.
    RectTransform* pointer = ui::MakeRect("Pointer", T(bar), {0, 0.5f}, {0, 0.5f}, {44, 44});
    // The pivot on the left makes x the pointer's left edge and not its middle: at x = 0 it is
    // flush with the bar's left end, and its right edge reaches the other end at x = 796, the
    // width of 840 less 44.
    pointer->pivot = {0, 0.5f};
    pointer->SetAnchoredPosition({0, 0});
    Picture(*pointer, "ui_decoration_pointer");
    screen.decorPointerRectTransform = pointer;
    RectTransform* label = Placed("PerfectText", T(bar), {0.5f, 0.5f}, {0, 70}, {260, 60});
    screen.decorPointerPerfectText = ui::AddText(*label, "PERFECT", 44);
    // Hides the zones, the pointer and the text with it, as they are all children of the bar.
    bar->gameObject().SetActive(false);
}

void BuildMarkAndHeader(InGameScreen& screen) {
    RectTransform* mark = Placed("BlendMark", &screen.transform(), {0.5f, 0.5f}, {0, 360}, {760, 260});
    screen.blendProgressAnimator = ui::AddAnimator(mark->gameObject(), MakeController("BlendMark", {{"Show", 0.3f}, {"Hide", 0.17f}}));
    screen.blendProgressObject = &mark->gameObject();
    // Both labels use the same two locals, so the first pair must be stored in the screen before
    // the second call overwrites it.
    engine::Shadow* shadow = nullptr;
    engine::Outline* outline = nullptr;
    RectTransform* grade = Placed("Grade", T(mark), {0.5f, 0.5f}, {0, 40}, {760, 140});
    screen.blendProgress = ShadedLabel(*grade, 110, &shadow, &outline);
    screen.textShadow = shadow;
    screen.textOutline = outline;
    RectTransform* amount = Placed("Percentage", T(mark), {0.5f, 0.5f}, {0, -80}, {400, 90});
    screen.blendProgressAmount = ShadedLabel(*amount, 72, &shadow, &outline);
    screen.progressShadow = shadow;
    screen.progressOutline = outline;
    // The order inside each pair matters: the shadow colour comes first, then the outline colour.
    screen.perfectColors = {PERFECT_SHADOW, PERFECT_OUTLINE};
    screen.greatColors = {GREAT_SHADOW, GREAT_OUTLINE};
    screen.goodColors = {GOOD_SHADOW, GOOD_OUTLINE};
    screen.badColors = {BAD_SHADOW, BAD_OUTLINE};
    mark->gameObject().SetActive(false);

    // Right of the order cards, which stay on the left edge while the stage's name shows.
    RectTransform* header = Placed("CompleteHeader", &screen.transform(), {0.5f, 1}, {150, -420}, {780, 160});
    screen.completeHeaderText = ui::AddText(*header, "", 90);
    screen.completeHeaderAnimator = ui::AddAnimator(header->gameObject(), MakeController("CompleteHeader", {{"Open", 0.4f}, {"Close", 0.3f}}));
    header->gameObject().SetActive(false);

    // Covers the whole screen, but as a Picture it takes no presses. BuildInPlayScreen runs this
    // function first, so the timing bar, the delete button and the choices lie above the red tint.
    RectTransform* vignette = ui::MakeStretched("PainVignette", &screen.transform());
    Picture(*vignette, "ui_pain_vignette", Color{1, 0, 0, 0.35f});
    screen.painVignette = &vignette->gameObject();
    vignette->gameObject().SetActive(false);
}

void BuildDeleteButton(InGameScreen& screen) {
    // Placed from the top right corner: the centre is 110 units in from the right, and half the
    // width is 75, so 35 units remain to the screen's edge.
    RectTransform* rect = Placed("DeleteCocktailButton", &screen.transform(), {1, 1}, {-110, -260}, {150, 150});
    ui::AddImage(*rect, "ui_delete_cocktail", BUTTON_COLOR);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    // The screen is held by a Ref, so the listener is harmless if the button is pressed after the
    // screen is gone.
    button->onClick.AddListener([ref = engine::Ref<InGameScreen>(&screen)] {
        if (ref) ref->DeleteCocktailButton_OnClick();
    });
    screen.deleteCocktailButtonAnimator =
        ui::AddAnimator(rect->gameObject(), MakeController("DeleteCocktailButton", {{"Open", 0.3f}, {"Close", 0.3f}}));
    rect->gameObject().SetActive(false);
}

// ---- the HUD ----

StageProgressionUI* BuildOrderCards(Transform* hud, const std::vector<Color>& tints) {
    // A strip 300 units wide with its centre 180 from the left edge, so it covers 30 to 330.
    RectTransform* strip = Placed("StageProgression", hud, {0, 1}, {180, -330}, {300, 380});
    auto* cards = strip->gameObject().AddComponent<StageProgressionUI>();
    cards->animator = ui::AddAnimator(strip->gameObject(), MakeController("StageProgression", {{"Show", 0.3f}, {"Hide", 0.3f}}));
    // The cards get a group of their own, so that MoveDown shifts them through one animator while
    // Show and Hide run on the strip through another.
    RectTransform* group = ui::MakeStretched("Cards", T(strip));
    auto cardsController = MakeController("Cards", {{"MoveDown", 0.3f}});
    // The cards make room below the money counter when it first shows.
    SetMotion(*cardsController, "MoveDown",
              {{engine::AnimatedProperty::AnchoredPositionY, engine::AnimationCurve::EaseInOut(0, 0, 0.3f, -60), "", true}});
    cards->contentGroupAnimator = ui::AddAnimator(group->gameObject(), cardsController);
    cards->content = group;
    cards->tintColors = tints;
    // The template card hangs on the strip and not in the group, which keeps it apart from the
    // cards in content, and it stays inactive so that it does not show. GetComponent finds the
    // element because BuildOrderCard adds it to the card's root.
    SceneObject* card = engine::Templates::Instantiate(ORDER_CARD_TEMPLATE, T(strip));
    card->name = ORDER_CARD_TEMPLATE;
    card->SetActive(false);
    cards->stageUiElementTemplate = card->GetComponent<StageUIElement>();
    return cards;
}

GlassMarkers* BuildGlassMarkers(Transform* hud) {
    RectTransform* rect = ui::MakeStretched("GlassMarkers", hud);
    auto* markers = rect->gameObject().AddComponent<GlassMarkers>();
    markers->animator = ui::AddAnimator(rect->gameObject(), MakeController("GlassMarkers", {{"Show", 0.3f}, {"Hide", 0.2f}}));
    // The stretched rectangle is both the animated object and the content, and the template marker
    // is created inside it. Code that walks the children of content will therefore meet the
    // template too.
    markers->content = rect;
    SceneObject* marker = engine::Templates::Instantiate(GLASS_MARKER_TEMPLATE, T(rect));
    marker->name = GLASS_MARKER_TEMPLATE;
    markers->markerElementTemplate = marker->GetComponent<GlassMarkerUIElement>();
    rect->gameObject().SetActive(false);
    return markers;
}

StageFruits* BuildStageFruits(Transform* hud) {
    RectTransform* rect = Placed("StageFruits", hud, {1, 0.5f}, {-90, 120}, {130, 400});
    auto* fruits = rect->gameObject().AddComponent<StageFruits>();
    fruits->animator = ui::AddAnimator(rect->gameObject(), MakeController("StageFruits", {{"Show", 0.3f}, {"Hide", 0.2f}}));
    // Without height and with the pivot on its top edge, the content starts at the top of the
    // strip and can grow downwards without moving that edge.
    RectTransform* content = ui::MakeRect("Content", T(rect), {0.5f, 1}, {0.5f, 1}, {120, 0});
    content->pivot = {0.5f, 1};
    fruits->content = content;
    // As with the order cards, the template stays outside the content and inactive.
    SceneObject* entry = engine::Templates::Instantiate(STAGE_FRUIT_TEMPLATE, T(rect));
    entry->name = STAGE_FRUIT_TEMPLATE;
    entry->SetActive(false);
    fruits->blendableUiElementTemplate = entry->GetComponent<BlendableUIElement>();
    return fruits;
}

VeggiesUI* BuildVeggiesPanel(Transform* hud) {
    RectTransform* panel = ui::MakeStretched("VeggiesPanel", hud);
    Picture(*panel, "", Color{0, 0, 0, 0.6f});
    auto* veggies = panel->gameObject().AddComponent<VeggiesUI>();
    RectTransform* grid = Placed("Grid", T(panel), {0.5f, 0.5f}, {0, 0}, {1000, 1400});
    veggies->gridContent = T(grid);
    // The template cell is a child of the grid itself, so gridContent already has one inactive
    // child before a real cell is added. Code that counts or clears the children has to allow for
    // it.
    SceneObject* cell = engine::Templates::Instantiate(VEGGIE_CELL_TEMPLATE, T(grid));
    cell->name = VEGGIE_CELL_TEMPLATE;
    cell->SetActive(false);
    veggies->vegiesGridItemTemplate = cell;
    panel->gameObject().SetActive(false);
    return veggies;
}

// ---- templates ----

void BuildOrderCard(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->sizeDelta = {260, 320};
    auto* card = root.AddComponent<StageUIElement>();
    card->rectTransform = rect;
    // The card first swings 30 units to the right within 0.15 seconds, then goes left to -420 by
    // 0.5, while its scale drops from 1 to 0. Both motions end at 0.5, the length given for the
    // clip; keep the two in step when changing either.
    auto cardController = MakeController(ORDER_CARD_TEMPLATE, {{"FlyAway", 0.5f}});
    // A served card flies off to the left edge and shrinks away.
    SetMotion(*cardController, "FlyAway",
              {{engine::AnimatedProperty::AnchoredPositionX, Keys({{0, 0}, {0.15f, 30}, {0.5f, -420}}), "", true},
               {engine::AnimatedProperty::Scale, Keys({{0, 1}, {0.5f, 0}}), "", true}});
    card->animator = ui::AddAnimator(root, cardController);
    RectTransform* content = ui::MakeStretched("Content", &root.transform());
    card->content = &content->gameObject();
    // From here on the layers are created from back to front: the backgrounds, the two outlines,
    // the effect icon and the glass holder.
    RectTransform* normal = ui::MakeStretched("NormalBackground", T(content));
    card->normalBackground = Picture(*normal, "ui_order_card");
    card->normalBackgroundContent = &normal->gameObject();
    RectTransform* special = ui::MakeStretched("SpecialBackground", T(content));
    // At 300 by 360 it reaches 20 units beyond the card's 260 by 320 on every side.
    RectTransform* larger = Placed("LargerBackground", T(special), {0.5f, 0.5f}, {0, 0}, {300, 360});
    card->largerBackground = Picture(*larger, "");
    card->specialBackgroundContent = &special->gameObject();
    // The outlines are kept in lists, so a card can hold several of each kind; this one gets a
    // single entry in both.
    card->simpleOutlines.emplace_back(Picture(*ui::MakeStretched("Outline", T(content)), "ui_order_card_outline"));
    card->speechBubbleOutlines.emplace_back(
        Picture(*ui::MakeStretched("BubbleOutline", T(content)), "ui_order_card_bubble"));
    RectTransform* icon = Placed("EffectIcon", T(content), {1, 1}, {-40, -40}, {70, 70});
    card->effectIcon = Picture(*icon, "");
    icon->gameObject().SetActive(false);
    // The same 160 by 220 as the root of a glass from BuildUiGlass, so a glass fits the card
    // without scaling.
    card->glassHolder = Placed("GlassHolder", T(content), {0.5f, 0.5f}, {0, -10}, {160, 220});
}

void BuildGlassBand(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    // Corner anchors with no extra size make the band exactly as large as its parent, which is 160
    // by 220 inside a glass.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = "ui_glass_liquid";
    image->raycastTarget = false;
    // The liquid level is set by the image's fill amount and not by the height of its rectangle:
    // half filled shows the lower half of the sprite.
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Vertical;
    image->fillOrigin = 0;  // from the bottom of the glass
}

// The one name serves as the name of the animation controller and as the sprite of the glass
// front, and it is also the template's name in RegisterInPlayTemplates.
void BuildUiGlass(SceneObject& root, const std::string& name) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->sizeDelta = {160, 220};
    auto* glass = root.AddComponent<UIGlass>();
    // The drop starts 260 units above the resting place, lands at 0.28 seconds, rises 18 units by
    // 0.34 and rests at 0.4, the end of the clip.
    auto glassController = MakeController(name, {{"Drop", 0.4f}});
    // The glass drops into its card from above and bounces once.
    SetMotion(*glassController, "Drop",
              {{engine::AnimatedProperty::AnchoredPositionY, Keys({{0, 260}, {0.28f, 0}, {0.34f, 18}, {0.4f, 0}}), "", true}});
    glass->animator = ui::AddAnimator(root, glassController);
    // The liquid is created before the front, so the glass art lies over it. The band's template
    // must be registered by the time this builder runs.
    SceneObject* band = engine::Templates::Instantiate(GLASS_BAND_TEMPLATE, &root.transform());
    band->name = GLASS_BAND_TEMPLATE;
    glass->liquidImageTemplate = band->GetComponent<engine::Image>();
    RectTransform* front = ui::MakeStretched("Front", &root.transform());
    glass->glassFrontImage = Picture(*front, name);
    // The two edge points lie 70 units to either side of the middle, 10 inside the sides of the
    // 160-unit glass, and 60 above its centre.
    glass->leftEdge = Placed("LeftEdge", &root.transform(), {0.5f, 0.5f}, {-70, 60}, {10, 10});
    glass->rightEdge = Placed("RightEdge", &root.transform(), {0.5f, 0.5f}, {70, 60}, {10, 10});
    // The decoration set is optional: if its template is not registered, the glass is built
    // without one. Created last, the set lies in front of the glass.
    if (engine::Templates::Exists(DECORATIONS_2D)) {
        SceneObject* set = engine::Templates::Instantiate(DECORATIONS_2D, &root.transform());
        glass->decorations = set ? set->GetComponent<Decorations2D>() : nullptr;
    }
}

void BuildGlassMarker(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->sizeDelta = {64, 64};
    auto* marker = root.AddComponent<GlassMarkerUIElement>();
    marker->rectTransform = rect;
    // Both motions are aimed at the child "Completed", created at the end of this function. Active
    // is 1 at both keys, so the icon is on for the whole clip, while its scale goes from 0 to 1.3
    // at 0.28 seconds and settles at 1 at 0.4.
    auto markerController = MakeController(GLASS_MARKER_TEMPLATE, {{"Complete", 0.4f}});
    // The completed icon shows and pops in over the marker.
    SetMotion(*markerController, "Complete",
              {{engine::AnimatedProperty::Active, Keys({{0, 1}, {0.4f, 1}}), "Completed"},
               {engine::AnimatedProperty::Scale, Keys({{0, 0}, {0.28f, 1.3f}, {0.4f, 1}}), "Completed", true}});
    marker->animator = ui::AddAnimator(root, markerController);
    // Icon, outline and completed mark have the same size, and the order of creation puts the mark
    // on top.
    marker->markerIcon = Picture(*ui::MakeStretched("Icon", &root.transform()), "");
    marker->markerOutlineIcon = Picture(*ui::MakeStretched("Outline", &root.transform()), "");
    marker->completedIcon = Picture(*ui::MakeStretched("Completed", &root.transform()), "ui_marker_complete");
}

void BuildStageFruit(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    // Anchor and pivot are both at the top centre, so y = 0 touches the top of the parent and
    // entries further down have negative positions.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {100, 100};
    auto* entry = root.AddComponent<BlendableUIElement>();
    entry->rectTransform = rect;
    entry->animator = ui::AddAnimator(root, MakeController(STAGE_FRUIT_TEMPLATE, {{"Pop", 0.3f}}));
    // The two images cover the same area; the empty one is created second, so it lies over the
    // filled one, at 40 percent opacity.
    entry->filledImage = Picture(*ui::MakeStretched("Filled", &root.transform()), "");
    entry->emptyImage = Picture(*ui::MakeStretched("Empty", &root.transform()), "", Color{1, 1, 1, 0.4f});
}

void BuildVeggieCell(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->sizeDelta = {180, 180};
    auto* cell = root.AddComponent<VeggieGridItem>();
    RectTransform* icon = ui::MakeStretched("Icon", &root.transform());
    cell->iconImg = Picture(*icon, "");
    // This image sits on the root, so it is drawn behind the children although the icon was
    // created earlier. It is added with AddImage because it has to receive the press for the
    // button.
    ui::AddImage(*rect, "ui_grid_cell", BUTTON_COLOR);
    cell->button = root.AddComponent<engine::Button>();
    // Both fields refer to the single Button on the root.
    cell->eventTrigger = cell->button;
    cell->selectedImg = Picture(*ui::MakeStretched("Selected", &root.transform()), "ui_grid_selected");
    RectTransform* task = Placed("Task", &root.transform(), {0.5f, 0}, {0, 40}, {180, 40});
    cell->taskText = ui::AddText(*task, "", 28);
    RectTransform* bar = Placed("ProgressBar", &root.transform(), {0.5f, 0}, {0, 10}, {160, 24});
    Picture(*bar, "ui_progress_bar");
    // The number is a child of the bar, so switching this object off hides both.
    cell->progressBarObj = &bar->gameObject();
    cell->progressBarText = ui::AddText(*ui::MakeStretched("Text", T(bar)), "", 22);
}

// The first registration of a name stays: when it is already taken, the new builder is dropped
// unused. This lets the registration run again for a rebuilt scene.
void RegisterIfMissing(const char* name, engine::Templates::Builder builder) {
    if (!engine::Templates::Exists(name)) engine::Templates::Register(name, std::move(builder));
}
}  // namespace

// The order sets the layers: the mark, header and vignette are lowest, then the timing bar and the
// delete button, and the choice panels lie on top.
void BuildInPlayScreen(InGameScreen& screen) {
    BuildMarkAndHeader(screen);
    BuildTimingBar(screen);
    BuildDeleteButton(screen);
    BuildChoices(screen);
}

// Fills the HUD's fields with newly created children, so call it once for each HUD; a second call
// would add a second set. The templates must be registered first, since the components found on
// the instances are used as the models for later copies.
void BuildHud(HudUI& hud, const std::vector<Color>& cardTints) {
    Transform* parent = &hud.transform();
    hud.stageProgression = BuildOrderCards(parent, cardTints);
    hud.glassMarkers = BuildGlassMarkers(parent);
    hud.stageFruits = BuildStageFruits(parent);

    RectTransform* level = Placed("LevelUI", parent, {0.5f, 1}, {0, -210}, {520, 100});
    auto* levelUi = level->gameObject().AddComponent<LevelUI>();
    levelUi->levelText = ui::AddText(*level, "LEVEL 1", 72);
    levelUi->animator = ui::AddAnimator(level->gameObject(), MakeController("LevelUI", {{"Show", 0.3f}, {"Hide", 0.5f}}));
    hud.levelUI = levelUi;

    // Above the game-over panel, which opens while the cry still shows.
    RectTransform* pain = Placed("PainText", parent, {0.5f, 0.5f}, {0, 620}, {900, 140});
    hud.painText = ui::AddText(*pain, "", 96);
    hud.painText->color = PAIN_RED;
    // The scale jumps to 1.3 at 0.15 seconds, settles at 1 from 0.25 to 0.6 and is back at 0 at
    // 0.8. Ending on 0 is what makes the text vanish without its object being switched off.
    auto painController = MakeController("PainText", {{"Pop", 0.8f}});
    // The cry pops up, holds a moment and is gone: it does not stay over the page that follows.
    SetMotion(*painController, "Pop",
              {{engine::AnimatedProperty::Scale, Keys({{0, 0}, {0.15f, 1.3f}, {0.25f, 1}, {0.6f, 1}, {0.8f, 0}}), "", true}});
    hud.painTextAnimator = ui::AddAnimator(pain->gameObject(), painController);

    RectTransform* up = Placed("ThumbsUp", parent, {0.5f, 0.5f}, {-200, 300}, {180, 180});
    Picture(*up, "ui_thumbs_up");
    hud.thumbsUp = &up->gameObject();
    RectTransform* down = Placed("ThumbsDown", parent, {0.5f, 0.5f}, {200, 300}, {180, 180});
    Picture(*down, "ui_thumbs_down");
    hud.thumbsDown = &down->gameObject();

    // Built last, so the panel lies above the other parts of the HUD when it is shown.
    BuildVeggiesPanel(parent);
}

// The fixed templates are registered before the glasses, whose builder instantiates the liquid
// band by name. Without a ResourceManager the fixed ones are still registered and the glasses are
// left out.
void RegisterInPlayTemplates() {
    RegisterIfMissing(ORDER_CARD_TEMPLATE, BuildOrderCard);
    RegisterIfMissing(GLASS_BAND_TEMPLATE, BuildGlassBand);
    RegisterIfMissing(GLASS_MARKER_TEMPLATE, BuildGlassMarker);
    RegisterIfMissing(STAGE_FRUIT_TEMPLATE, BuildStageFruit);
    RegisterIfMissing(VEGGIE_CELL_TEMPLATE, BuildVeggieCell);
    // Every glass names its 2D picture; the picture is the same build with the glass's own art.
    if (ResourceManager* resources = The::resources.Get()) {
        for (const auto& glass : resources->juiceGlasses) {
            // Empty slots in the list and glasses that name no picture are skipped, so no template
            // is registered under an empty name.
            if (!glass || glass->UIElement.empty()) continue;
            const std::string name = glass->UIElement;
            // The name is captured by value, because the builder is kept after this pass of the
            // loop, when the local string no longer exists.
            engine::Templates::Register(name, [name](SceneObject& root) { BuildUiGlass(root, name); });
        }
    }
}

}  // namespace content
