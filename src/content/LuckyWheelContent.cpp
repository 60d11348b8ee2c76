/*
 * Reads the authored wheels into checked LuckyWheelDef values and turns one such value into a
 * complete wheel under a template's root object. The two halves meet through prize names:
 * ParseLuckyWheels refuses a name it cannot find in the prize lists, and BuildLuckyWheel then
 * looks the same names up again without checking. Parsing therefore has to come first, against the
 * same prize lists that are later used for building. The small helpers create named child objects,
 * and the pointers to what they create are stored in the LuckyWheel component and its pieces. What
 * has to turn hangs under the "Wheel" object, while the pointer, labels, effects and decorations
 * hang directly under the root.
 */
#include "content/LuckyWheelContent.h"

#include <algorithm>
#include <set>

#include "content/ContentJson.h"
#include "content/ContentSet.h"
#include "content/Controllers.h"
#include "data/Unlockables.h"
#include "platform/Animator.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "progression/LuckyWheel.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Vector3;

// The order matters: a name's place in this list becomes the number kept in
// LuckyWheelDef::customerType, which BuildLuckyWheel casts straight to CustomerType. A new name
// has to stand where the enum has its value.
const std::vector<std::string> WHEEL_CUSTOMER_TYPES = {"Normal", "Witch", "Robot", "Yeti", "Frank", "Mexican"};
constexpr std::size_t PIECE_COUNT = LuckyWheel::TOTAL_WHEEL_PIECES;
constexpr float LABEL_TIME = 0.3f;
// The wheel's radius in its own units: the base, the wedges and what dresses the rim are this big.
constexpr float WHEEL_RADIUS = 1.2f;
constexpr float PIECE_DISTANCE = LuckyWheel::PIECE_RADIUS;
const engine::Color WHEEL_LABEL_COLOR{0.23f, 0.16f, 0.12f, 1};

// Searches from the front and returns the first definition with that name, or nullptr. The pointer
// points into `defs`, so it is good only while that vector is left unchanged.
template <class Def>
const Def* FindDef(const std::vector<Def>& defs, const std::string& name) {
    auto found = std::find_if(defs.begin(), defs.end(), [&](const Def& def) { return def.name == name; });
    return found == defs.end() ? nullptr : &*found;
}

// An absent list and an empty one are refused alike. The authored order is kept, and a name listed
// twice stays twice, so the wheel later gets two separate prize objects for it.
std::vector<std::string> MoneyList(const Field& field, const ContentSet& prizes) {
    if (!field.present() || field.Items().empty()) field.Fail("a wheel needs at least one money prize");
    std::vector<std::string> names;
    for (const Field& item : field.Items()) {
        names.push_back(item.RequiredString());
        if (!FindDef(prizes.money, names.back())) item.Fail("names an unknown money prize \"" + names.back() + "\"");
    }
    return names;
}

SceneObject* Child(SceneObject& parent, const std::string& name, Vector3 localPosition = {}) {
    SceneObject* child = SceneObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

// The orders used in this file run from -1 for the base through 0 for the wedges, 1 for the
// decorations, 2 for the outlines and 3 for the prize pictures up to 30 for the pointer. A new
// sprite needs an order that fits into this stack.
engine::SpriteRenderer* Sprite(SceneObject& parent, const std::string& name, const std::string& sprite, int order) {
    auto* renderer = Child(parent, name)->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return renderer;
}

// The size is in canvas units, so the parent canvas's scale decides how big the label gets: 300 by
// 80 is 0.6 by 0.16 under a piece's canvas (0.002) and 0.9 by 0.24 under the centre labels
// (0.003). The text is no raycast target, so it does not catch touches.
engine::Text* WorldText(SceneObject& parent, const std::string& name, const std::string& text, int size) {
    SceneObject* object = Child(parent, name);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {300, 80};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

engine::Animator* Animated(SceneObject& object, const std::string& name,
                           std::initializer_list<std::pair<const char*, float>> clips) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = MakeController(name, clips);
    return animator;
}

// Builds one piece and adds it to the wheel's list. The piece object itself stays at the wheel's
// origin here; only its parts get offsets. The background, prize and outline sprites and the money
// text start with empty strings, and the piece keeps pointers to them so that they can be filled
// in once a prize is chosen.
void BuildPiece(SceneObject& wheel, const std::string& name, LuckyWheel& luckyWheel) {
    SceneObject* object = Child(wheel, name);
    auto* piece = object->AddComponent<UILuckyWheelPiece>();
    // The background is the piece's sixth of the wheel: a wedge picture whose tip lies on the wheel's
    // centre (PIECE_DISTANCE inwards along the piece's -y) and whose arc is the rim.
    SceneObject* wedge = Child(*object, "Wedge", {0, (WHEEL_RADIUS / 2) - PIECE_DISTANCE, 0});
    // For a picture one unit high the scale gives a height of 1.2. Centred at 0.6 -
    // PIECE_DISTANCE, it runs from -PIECE_DISTANCE to 1.2 - PIECE_DISTANCE along the piece's y, so
    // a change of WHEEL_RADIUS moves the arc and leaves the tip in place.
    wedge->transform().SetLocalScale({WHEEL_RADIUS, WHEEL_RADIUS, 1});
    piece->bgSprite = Sprite(*wedge, "Background", "", 0);
    // The prize's picture sits inside its wedge, clear of the rim.
    SceneObject* prizeHolder = Child(*object, "PrizeHolder", {0, -0.22f, 0});
    prizeHolder->transform().SetLocalScale({0.5f, 0.5f, 1});
    piece->prizeSprite = Sprite(*prizeHolder, "Prize", "", 3);
    // The outline hangs under the prize picture, so it shares the picture's place and half scale,
    // and its own holder lets it be switched without touching the picture.
    SceneObject* outline = Child(piece->prizeSprite->gameObject(), "Outline");
    piece->outlineHolder = outline;
    for (std::size_t i = 0; i < piece->outlineSprites.size(); ++i)
        piece->outlineSprites[i] = Sprite(*outline, "Outline" + std::to_string(i), "", 2);

    SceneObject* canvasObject = Child(*object, "Canvas", {0, -0.35f, -0.01f});
    // With the scale of 0.002 set next, 400 by 200 canvas units cover 0.8 by 0.4 of the wheel's
    // units.
    canvasObject->AddComponent<engine::RectTransform>()->sizeDelta = {400, 200};
    canvasObject->transform().SetLocalScale({0.002f, 0.002f, 0.002f});
    // The wheel turns its pieces over to face the camera; the labels turn back so they read forwards.
    canvasObject->transform().SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    piece->worldCanvas = canvasObject->AddComponent<engine::Canvas>();
    piece->worldCanvas->renderMode = engine::RenderMode::WorldSpace;
    piece->canvasGroup = canvasObject->AddComponent<engine::CanvasGroup>();
    piece->moneyText = WorldText(*canvasObject, "MoneyText", "", 90);
    piece->moneyText->color = WHEEL_LABEL_COLOR;  // dark, over the light wedges and the coin
    SceneObject* freeSpin = Child(*canvasObject, "FreeSpinImage");
    freeSpin->AddComponent<engine::RectTransform>()->sizeDelta = {260, 110};
    piece->freeSpinTextImg = freeSpin->AddComponent<engine::Image>();
    piece->freeSpinTextImg->sprite = "wheel_free_spins_text";
    piece->freeSpinTextImg->raycastTarget = false;
    // Pieces are added in the order of LuckyWheelDef::pieces, so a piece's index in this list is
    // its index in the authored one.
    luckyWheel.pieces.emplace_back(piece);
}

// Returns the single sprite objects, not their holder, so each one can be switched by itself. The
// holder only carries the common scale, 2.2 * 1.2 = 2.64. An empty list gives an empty set.
std::vector<engine::Ref<SceneObject>> DecorationSet(SceneObject& root, const std::string& name,
                                                    const std::vector<std::string>& sprites) {
    SceneObject* holder = Child(root, name);
    holder->transform().SetLocalScale({2.2f * WHEEL_RADIUS, 2.2f * WHEEL_RADIUS, 1});  // they dress the rim
    std::vector<engine::Ref<SceneObject>> set;
    for (const std::string& sprite : sprites)
        set.emplace_back(&Sprite(*holder, sprite, sprite, 1)->gameObject());
    return set;
}

// The system neither starts by itself nor repeats, so it has to be played by whoever holds the
// pointer. Particles live one second, so a duration of 8 can leave some visible until about 9
// seconds.
engine::ParticleSystem* Particles(SceneObject& root, const std::string& name, float duration) {
    auto* particles = Child(root, name)->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = duration;
    particles->startLifetime = 1;
    return particles;
}

}  // namespace

// Works through the wheels in their authored order; `prizes` must already hold its money and
// free-spin lists, since names are checked against them.
std::vector<LuckyWheelDef> ParseLuckyWheels(const Field& root, const ContentSet& prizes,
                                            const std::function<void(const Field&, const std::string&)>& claimTemplateName) {
    std::vector<LuckyWheelDef> wheels;
    std::set<std::string> names;
    for (const Field& field : root["luckyWheels"].Items()) {
        LuckyWheelDef def;
        def.name = field["name"].RequiredString();
        // The set covers this list only; claimTemplateName is then asked about the same name on
        // behalf of the templates.
        if (!names.insert(def.name).second) field["name"].Fail("the name \"" + def.name + "\" is used twice in this list");
        claimTemplateName(field["name"], def.name);
        // Checked separately because Enum has 0 as its fallback, which would quietly make a wheel
        // without a type a "Normal" one.
        if (!field["wheelCustomerType"].present()) field["wheelCustomerType"].Fail("missing");
        def.customerType = field["wheelCustomerType"].Enum<int>(WHEEL_CUSTOMER_TYPES, 0);
        def.normalMoney = MoneyList(field["normalMoney"], prizes);
        def.megaMoney = MoneyList(field["megaMoney"], prizes);
        def.freeSpinX3 = field["freeSpinX3"].RequiredString();
        if (!FindDef(prizes.freeSpins, def.freeSpinX3))
            field["freeSpinX3"].Fail("names an unknown free-spin prize \"" + def.freeSpinX3 + "\"");
        // The definition's own default is passed as the fallback, so a wheel without colours keeps
        // white and mid grey.
        def.normalBackgroundColor = field["normalBackgroundColor"].Colour(def.normalBackgroundColor);
        def.megaBackgroundColor = field["megaBackgroundColor"].Colour(def.megaBackgroundColor);
        def.pieces = field["pieces"].Strings();
        if (def.pieces.size() != PIECE_COUNT)
            field["pieces"].Fail("a wheel needs exactly " + std::to_string(PIECE_COUNT) + " pieces, not " +
                                 std::to_string(def.pieces.size()));
        // Nothing is checked for the caption and the decorations, unlike the pieces and prizes
        // above.
        def.unlockedCaption = field["unlockedCaption"].String();
        def.normal1Decorations = field["normal1Decorations"].Strings();
        def.normal2Decorations = field["normal2Decorations"].Strings();
        def.megaDecorations = field["megaDecorations"].Strings();
        wheels.push_back(std::move(def));
    }
    return wheels;
}

// Makes a separate object on each call, so prizes of different wheels share no state even when
// they come from the same definition.
std::shared_ptr<MoneyUnlockable> MakeMoney(const MoneyDef& def) {
    auto money = std::make_shared<MoneyUnlockable>(def.amount, def.luckyWheelWeight);
    money->name = def.name;
    money->luckyWheelSprite = def.luckyWheelSprite;
    money->luckyWheelPrizeSprite = def.luckyWheelPrizeSprite;
    money->whiteIcon = def.whiteIcon;
    money->isSingleOnNormalLuckyWheel = def.isSingleOnNormalLuckyWheel;
    money->isSingleOnMegaLuckyWheel = def.isSingleOnMegaLuckyWheel;
    return money;
}

std::shared_ptr<FreeSpinUnlockable> MakeFreeSpin(const FreeSpinDef& def) {
    auto spins = std::make_shared<FreeSpinUnlockable>(def.spinCount);
    spins->name = def.name;
    spins->luckyWheelBgSprite = def.luckyWheelBgSprite;
    spins->luckyWheelPrizeSprite = def.luckyWheelPrizeSprite;
    return spins;
}

// `def` must have passed ParseLuckyWheels with the prizes of `content`: the results of FindDef are
// dereferenced at once, and an unknown name would be a null pointer here.
void BuildLuckyWheel(SceneObject& root, const LuckyWheelDef& def, const ContentSet& content) {
    auto* wheel = root.AddComponent<LuckyWheel>();
    wheel->wheelCustomerType = static_cast<CustomerType>(def.customerType);
    for (const std::string& name : def.normalMoney) wheel->normalMoney.push_back(MakeMoney(*FindDef(content.money, name)));
    for (const std::string& name : def.megaMoney) wheel->megaMoney.push_back(MakeMoney(*FindDef(content.money, name)));
    wheel->freeSpinX3 = MakeFreeSpin(*FindDef(content.freeSpins, def.freeSpinX3));
    wheel->normalBackgroundColor = def.normalBackgroundColor;
    wheel->megaBackgroundColor = def.megaBackgroundColor;

    SceneObject* wheelObject = Child(root, "Wheel");
    wheel->wheelTr = &wheelObject->transform();
    // The scale is the diameter, 2.4, because a sprite is placed by its centre.
    Sprite(*wheelObject, "WheelBase", "wheel_base", -1)->transform().SetLocalScale({2 * WHEEL_RADIUS, 2 * WHEEL_RADIUS, 1});
    for (const std::string& piece : def.pieces) BuildPiece(*wheelObject, piece, *wheel);
    // This anchor belongs to the root, so it keeps its place while the wheel turns.
    wheel->centerPosition = &Child(root, "Center", {0, 0, -0.2f})->transform();
    engine::SpriteRenderer* pointer = Sprite(root, "Pointer", "wheel_pointer", 30);
    // At 1.2 + 0.05 = 1.25 the pointer's centre lies just outside the rim. It is a child of the
    // root, so turning wheelTr leaves it at the top.
    pointer->transform().SetLocalPosition({0, WHEEL_RADIUS + 0.05f, -0.05f});
    pointer->transform().SetLocalScale({0.35f, 0.35f, 1});

    wheel->spinEffects.emplace_back(Particles(root, "SpinSparkles", 8));
    wheel->saluteParticles = Particles(root, "Salute", 1.5f);
    SceneObject* glow = Child(root, "Glow", {0, 0, 0.05f});
    glow->AddComponent<engine::SpriteRenderer>()->sprite = "wheel_glow";
    // 2.4 * 1.2 = 2.88 against the base's 2.4, so pictures one unit wide leave 0.24 of glow
    // showing round the rim.
    glow->transform().SetLocalScale({2.4f * WHEEL_RADIUS, 2.4f * WHEEL_RADIUS, 1});
    wheel->glowAnimator = Animated(*glow, "WheelGlow", {{"Show", LABEL_TIME}, {"Hide", LABEL_TIME}});

    SceneObject* labels = Child(root, "CenterLabels", {0, -0.4f, -0.3f});
    labels->AddComponent<engine::RectTransform>()->sizeDelta = {600, 300};
    labels->transform().SetLocalScale({0.003f, 0.003f, 0.003f});
    labels->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    wheel->centerPointCanvasObj = labels;
    wheel->moneyEarnedText = WorldText(*labels, "MoneyEarned", "", 120);
    // Each label has an animator of its own, so the money and the unlocked item can be shown and
    // hidden independently.
    wheel->moneyEarnedAnimator = Animated(wheel->moneyEarnedText->gameObject(), "WheelMoneyLabel",
                                          {{"Show", LABEL_TIME}, {"Hide", LABEL_TIME}});
    wheel->vegetableUnlockedText = WorldText(*labels, "VegetableUnlocked", "", 100);
    wheel->vegetableUnlockedAnimator = Animated(wheel->vegetableUnlockedText->gameObject(), "WheelItemLabel",
                                                {{"Show", LABEL_TIME}, {"Hide", LABEL_TIME}});
    // A child of the label above it, so the caption moves and scales with that label and needs no
    // animator.
    wheel->vegetableUnlockedItselfText =
        WorldText(wheel->vegetableUnlockedText->gameObject(), "Caption", def.unlockedCaption, 60);
    wheel->vegetableUnlockedItselfText->transform().SetLocalPosition({0, -90, 0});

    wheel->luckyWheelVisualObjects_Normal1 = DecorationSet(root, "Normal1Looks", def.normal1Decorations);
    wheel->luckyWheelVisualObjects_Normal2 = DecorationSet(root, "Normal2Looks", def.normal2Decorations);
    wheel->luckyWheelVisualObjects_Mega = DecorationSet(root, "MegaLooks", def.megaDecorations);
}

}  // namespace content
