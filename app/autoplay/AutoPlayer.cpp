#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/GameStateName.h"
#include "data/PelmoraGameConfig.h"
#include "data/The.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/Customer.h"
#include "gameplay/World.h"
#include "data/ResourceManager.h"
#include "data/Vegetable.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/BarController.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MenuScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/UpgradeUIElement.h"

namespace app::autoplay {

namespace {

using engine::Vector2;

// ---------------------------------------------------------------- reading the screen

// The control a press at these hits reaches: the first enabled control from the top-most hit up,
// as the event system picks it.
engine::Selectable* ControlUnder(const std::vector<engine::RaycastResult>& hits) {
    if (hits.empty() || !hits.front().gameObject) return nullptr;
    for (const engine::Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        for (engine::Selectable* s : t->gameObject().GetComponents<engine::Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

std::vector<engine::RaycastResult> HitsAt(Vector2 point) {
    std::vector<engine::RaycastResult> hits;
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->RaycastAll(engine::PointerEventData{point, -1}, hits);
    return hits;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

// A point inside the rectangle where a press reaches `control`; false when something covers
// all of the points tried.
bool PressPoint(const engine::Selectable& control, const engine::Rect& rect, Vector2& point) {
    static constexpr float FRACTIONS[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    for (float fy : FRACTIONS) {
        for (float fx : FRACTIONS) {
            const Vector2 p{rect.x + rect.width * fx, rect.y + rect.height * fy};
            if (!OnScreen(p)) continue;
            if (ControlUnder(HitsAt(p)) == &control) {
                point = p;
                return true;
            }
        }
    }
    return false;
}

std::string ScreenOf(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<MenuScreen>()) return t->gameObject().name;
    return "";
}

// The price the pressed thing shows: a choice's price tag, a bar fixture's upgrade price.
int PriceOf(const engine::Selectable& control) {
    for (const engine::Transform* t = &control.gameObject().transform(); t; t = t->parent()) {
        if (auto* paying = t->gameObject().GetComponent<PayingSelectUIElement>()) return paying->price;
        if (auto* slot = t->gameObject().GetComponent<UpgradeUIElement>()) {
            if (slot->upgradeButton.Get() == &control && slot->representingUpgradable)
                return slot->representingUpgradable->GetUpgradePrice();
            return -1;
        }
    }
    return -1;
}

const char* GradeWord(LevelRating::StageProgress grade) {
    switch (grade) {
        case LevelRating::StageProgress::Yuck: return "Yuck";
        case LevelRating::StageProgress::Bad: return "Bad";
        case LevelRating::StageProgress::Good: return "Good";
        case LevelRating::StageProgress::Great: return "Great";
        case LevelRating::StageProgress::Perfect: return "Perfect";
    }
    return "?";
}

// ---------------------------------------------------------------- what to press

// Advert spins of the mega wheel the player asks for in one visit before it waits for the
// no-thanks button (a spin takes about 10 s, and the stuck watch sees no change while the wheel
// page stays open).
constexpr int MEGA_SPINS_A_VISIT = 2;

// Buttons the player never presses: they quit, leave the game, open developer tools or throw the
// level away; none of them is part of playing visits.
bool Forbidden(const Pressable& b) {
    static const char* const NAMES[] = {"DeleteCocktailButton", "SecretButton", "DebugButton", "Toggle FPS",
                                        "WithdrawConsentButton", "YesButton", "SoundToggle", "MusicToggle",
                                        "VibrationToggle"};
    return std::find(std::begin(NAMES), std::end(NAMES), b.name) != std::end(NAMES);
}

// How keen the player is on a button: higher wins, equal ones are drawn at random. Buttons that
// leave a side page come before the ones that go deeper, so side trips always end.
int Priority(const Pressable& b) {
    struct Rule {
        const char* name;
        int priority;
    };
    static const Rule RULES[] = {
        {"BackButton", 8},        {"NoButton", 8},           {"ContinueButton", 6}, {"ClaimButton", 6},
        {"SpinButton", 6},        {"SpinAdButton", 5},       {"ClaimAdButton", 4},  {"ContinueChestButton", 6},
        {"NoThanksButton", 3},    {"NoThanksChestButton", 3}, {"RestartButton", 6},  {"UpgradeButton", 5},
        {"AdUpgradeButton", 4},   {"FirstEntranceCoinButton", 6}, {"SkipButton", 2},
        {"StartArea", 2},         {"SettingsButton", 0},     {"InventoryButton", 0}, {"CustomButton", 0},
        {"BarButton", 0},         {"RateUsButton", 2},       {"Collect", 7},       {"CollectX5Button", 2},
        {"Tap", 1},               {"BarProgress", 1},        {"TextProgress", 1},
    };
    // In the bar: collect, buy what can be bought, then continue.
    if (b.name == "ContinueButton" && b.screen == "BarUpgradeScreen") return 3;
    // The rating stars: one press, then the rate or no-thanks button.
    if (b.name.size() == 5 && b.name.rfind("Star", 0) == 0) return 2;
    for (const Rule& rule : RULES)
        if (b.name == rule.name) return rule.priority;
    return 4;  // choices, chests, stars, items: the things a page is about
}

// The in-play choice button behind a control; null for other buttons.
const SelectUIElement* ChoiceOf(const engine::Selectable& control) {
    for (const engine::Transform* t = &control.gameObject().transform(); t; t = t->parent())
        if (auto* element = t->gameObject().GetComponent<SelectUIElement>()) return element;
    return nullptr;
}

// The catalogue's picks for the visit seed the shared generator; the player only reads them, so
// the game's own draws go on as if it had not looked.
template <class Pick>
auto WithoutTouchingTheGenerator(Pick pick) {
    const engine::Random::State saved = engine::Random::GetState();
    auto answer = pick();
    engine::Random::SetState(saved);
    return answer;
}


// Whether the timing bar's pointer stands inside its perfect zone, with a little room for the
// frames between the press and the click.
bool PointerInPerfectZone() {
    GameUI* ui = The::gameUI.Get();
    InGameScreen* screen = ui ? ui->ingameScreen.Get() : nullptr;
    if (!screen || !screen->decorPointerRectTransform || !screen->decorPerfectPositionRectTransform) return true;
    if (!screen->decorPointerRectTransform->gameObject().activeInHierarchy()) return true;
    const engine::Rect zone = screen->decorPerfectPositionRectTransform->GetScreenRect();
    const float x = screen->decorPointerRectTransform->GetScreenRect().center().x;
    const float margin = zone.width * 0.25f;
    return x > zone.x + margin && x < zone.x + zone.width - margin;
}

}  // namespace

// Glasses and effects are known by their unlockable names (their `name` fields are not set).
bool WantedByTheOrder(const SelectUIElement& choice, const GameLogic& logic) {
    World* world = The::world.Get();
    const ResourceManager* resources = The::resources.Get();
    if (!world || !resources) return false;
    if (auto* b = dynamic_cast<const BlendableSelectUIElement*>(&choice)) {
        const std::vector<std::shared_ptr<Vegetable>> order = world->GetVegetablesForStageIdx(GameLogic::stageIndex);
        const std::size_t position = logic.completedBlendables.size();
        if (!b->blendable || position >= order.size() || !order[position]) return false;
        const Customer* customer = world->customer.Get();
        const bool frank = customer && customer->customerType == CustomerType::Frank;
        return b->blendable->name == order[position]->name &&
               b->blendable->isInstanceRotten == (frank && order[position]->HasRottenSkin());
    }
    if (auto* g = dynamic_cast<const GlassSelectUIElement*>(&choice)) {
        const JuiceGlass* wanted = WithoutTouchingTheGenerator([&] { return resources->GetStageGlass(true, false); });
        return g->glass && wanted && g->glass->GetNameOfUnlockable() == wanted->GetNameOfUnlockable();
    }
    if (auto* e = dynamic_cast<const EffectSelectUIElement*>(&choice)) {
        const CocktailEffect* wanted = resources->GetStageCocktailEffect(nullptr);
        return e->effect && wanted && e->effect->GetNameOfUnlockable() == wanted->GetNameOfUnlockable();
    }
    if (auto* d = dynamic_cast<const DecorationSelectUIElement*>(&choice)) {
        const auto decor = WithoutTouchingTheGenerator([&] { return resources->GetStageDecor(false); });
        return decor && decor->name == d->decorationName;
    }
    return false;
}

// ---------------------------------------------------------------- generator

PlayerRandom::PlayerRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
    for (int i = 0; i < 4; ++i) Value();
}

double PlayerRandom::Value() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t x = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0);
}

int PlayerRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Value() * (hi - lo));
}

// ---------------------------------------------------------------- the player

AutoPlayer::AutoPlayer(AutoplaySettings settings, std::ostream& out, std::ostream& err)
    : settings_(std::move(settings)),
      out_(out),
      err_(err),
      input_(std::make_shared<engine::ScriptedInput>()),
      random_(settings_.seed) {}

void AutoPlayer::Install() {
    engine::Input::SetDriver(input_);
    money_ = SavedMoney();
}

std::string AutoPlayer::FormatMoney(double amount) {
    char text[64];
    if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", amount);
    else
        std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

std::string AutoPlayer::Summary() const {
    std::string summary = ", visits " + std::to_string(visits_) + ", completed " + std::to_string(completed_) +
                          ", failed " + std::to_string(failed_) + ", money " + FormatMoney(money_) + ", grades";
    for (std::size_t i = 0; i < grades_.size(); ++i)
        summary += std::string(" ") + GradeWord(static_cast<LevelRating::StageProgress>(i)) + " " +
                   std::to_string(grades_[i]);
    return summary;
}

double AutoPlayer::SavedMoney() const {
    // A bounded read of regular files only: a FIFO in the save's place must not stall the player.
    const engine::ReadResult read = engine::File::ReadBounded(settings_.saveFile, engine::MAX_INPUT_FILE_BYTES);
    if (read.status != engine::ReadResult::Status::Ok) return money_;
    const nlohmann::json save = nlohmann::json::parse(read.text, nullptr, false);
    if (!save.is_object() || !save.contains("currency") || !save["currency"].is_array()) return money_;
    for (const auto& entry : save["currency"]) {
        if (!entry.is_object()) continue;
        const auto type = entry.find("currencyType");
        const auto amount = entry.find("amount");
        if (type != entry.end() && type->is_number_integer() && *type == 0 && amount != entry.end() &&
            amount->is_number())
            return amount->get<double>();
    }
    return money_;
}

std::vector<Pressable> AutoPlayer::FindPressables() {
    std::vector<Pressable> found;
    if (!engine::EventSystem::current()) return found;
    for (engine::Selectable* control : engine::FindObjectsOfType<engine::Selectable>()) {
        if (!control->IsInteractable()) continue;
        const auto* rect = control->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        if (engine::CanvasGroup::EffectiveAlpha(control->gameObject()) < 0.05f) continue;
        Vector2 point;
        if (!PressPoint(*control, rect->GetScreenRect(), point)) continue;
        found.push_back({engine::Ref<engine::Selectable>(control), control->gameObject().name,
                         ScreenOf(control->gameObject()), point, PriceOf(*control)});
    }
    return found;
}

std::string AutoPlayer::PressableNames() {
    std::string names;
    for (const Pressable& b : FindPressables())
        if (!Forbidden(b)) names += (names.empty() ? "" : ", ") + b.name + (b.screen.empty() ? "" : " on " + b.screen);
    return names.empty() ? "none" : names;
}

std::string AutoPlayer::OpenScreens() const {
    std::string names;
    for (const auto& ref : MenuScreen::screens) {
        MenuScreen* screen = ref.Get();
        if (!screen || !screen->open || !screen->gameObject().activeInHierarchy()) continue;
        if (!names.empty()) names += ", ";
        names += screen->gameObject().name;
    }
    return names.empty() ? "none" : names;
}

AutoPlayer::Status AutoPlayer::AfterFrame(float frameDelta) {
    GameLogic* logic = The::gameLogic.Get();
    // A new game controller means the scene was loaded again: the visit before it has ended.
    if (logic && logic != logic_.Get()) {
        // A reload before the level was played (after a random offer) serves the same customer.
        if (sceneSeen_ && visit_.levelSeen) {
            EndVisit();
            if (visits_ >= settings_.visits) return Status::Done;
        }
        sceneSeen_ = true;
        logic_ = engine::Ref<GameLogic>(logic);
        holding_ = false;
        waitTime_ = 0.2f;
    }
    if (!TrackProgress(logic, frameDelta)) return Status::Stuck;
    if (!logic) return Status::Playing;
    ObserveVisit(*logic);
    Decide(*logic);
    return Status::Playing;
}

bool AutoPlayer::TrackProgress(GameLogic* logic, float frameDelta) {
    const std::string state = logic ? StateName(logic->currentGameState) : "none";
    // A blendable blended is progress too: a level of many slow blends stays in play for minutes.
    std::string signature = state + "|" + OpenScreens() + "|" + std::to_string(visits_) + "|" +
                            std::to_string(logic ? logic->blendedCount : 0);
    // An advert still showing is progress as well: the game waits for its close, which the ads
    // file may put up to an hour away.
    if (signature != lastSignature_ || engine::Pelmora::pendingCallbacks() > 0) {
        lastSignature_ = std::move(signature);
        quietTime_ = 0;
        return true;
    }
    quietTime_ += frameDelta;
    if (quietTime_ < STUCK_SECONDS) return true;
    err_ << "pelmora: autoplay stuck: no progress for " << static_cast<int>(STUCK_SECONDS) << " s of game time in state "
         << state << ", open screens: " << OpenScreens() << "; last tried: " << (lastTried_.empty() ? "nothing" : lastTried_)
         << "; buttons it could press: " << PressableNames() << std::endl;
    return false;
}

void AutoPlayer::ObserveVisit(GameLogic& logic) {
    const GameState state = logic.currentGameState;
    GameUI* ui = The::gameUI.Get();
    if (state == GameState::Gameplay && !visit_.levelSeen && ui && ui->hud && ui->hud->levelUI &&
        ui->hud->levelUI->levelText) {
        // The HUD reads "LEVEL n".
        const std::string& label = ui->hud->levelUI->levelText->text;
        const auto digits = label.find_first_of("0123456789");
        if (digits != std::string::npos) {
            visit_.level = std::atoi(label.c_str() + digits);
            visit_.levelSeen = true;
        }
    }
    if (state == GameState::GameOver) visit_.gameOver = true;
    if (ui && ui->levelCompleteScreen) {
        const LevelCompleteScreen& screen = *ui->levelCompleteScreen;
        if (screen.levelResult) {
            visit_.rated = true;
            visit_.stars = screen.levelResult->starsCount;
            visit_.grade = GradeWord(screen.stageProgress);
            visit_.gradeIndex = static_cast<int>(screen.stageProgress);
        }
    }
}

void AutoPlayer::EndVisit() {
    ++visits_;
    money_ = SavedMoney();
    const bool served = visit_.rated && !visit_.gameOver;
    if (served) {
        ++completed_;
        if (visit_.gradeIndex >= 0 && visit_.gradeIndex < static_cast<int>(grades_.size()))
            ++grades_[static_cast<std::size_t>(visit_.gradeIndex)];
    } else {
        ++failed_;
    }
    out_ << "visit " << visits_ << ": level " << visit_.level << ", grade " << (served ? visit_.grade : "failed")
         << ", stars " << (served ? visit_.stars : 0) << ", money " << FormatMoney(money_) << ", spent "
         << FormatMoney(visit_.spent) << std::endl;
    visit_ = Visit{};
}

// ---------------------------------------------------------------- acting

bool AutoPlayer::FreeSpot(Vector2& spot) {
    // Around the middle of the screen, over the blender, away from the HUD and the buttons.
    static constexpr float XS[] = {0.5f, 0.4f, 0.6f, 0.3f, 0.7f};
    static constexpr float YS[] = {0.6f, 0.5f, 0.7f, 0.4f, 0.8f};
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (float fy : YS)
        for (float fx : XS) {
            const Vector2 p{w * fx, h * fy};
            if (HitsAt(p).empty()) {
                spot = p;
                return true;
            }
        }
    return false;
}

bool AutoPlayer::ReadyToBlend(GameLogic& logic, const std::vector<Pressable>& buttons) const {
    if (logic.currentGameState != GameState::Gameplay || !logic.blendableSelected || logic.cutscene ||
        logic.levelFinished)
        return false;
    PlayerHand* hand = The::hand.Get();
    BlendableObject* blendable = The::blendable.Get();
    if (!hand || !hand->gameObject().activeInHierarchy() || !blendable || !blendable->skin) return false;
    // A choice still on screen comes first.
    for (const Pressable& b : buttons)
        if (!Forbidden(b)) return false;
    return true;
}

bool AutoPlayer::HandleBlending(GameLogic& logic) {
    holdTime_ += engine::Time::deltaTime();
    bool release = logic.currentGameState != GameState::Gameplay || holdTime_ > 30.0f;
    BlendableObject* blendable = The::blendable.Get();
    if (!release && !holdIntoFinger_) {
        BlendableSkin* skin = blendable ? blendable->skin.Get() : nullptr;
        if (!skin || !skin->bottomPoint || !skin->topPoint || logic.blendedCount != blendedAtPress_) {
            release = true;
        } else {
            // The cut line against the band drawn on the blendable.
            const float bottom = skin->bottomPoint->position().y;
            const float top = skin->topPoint->position().y;
            const float band = skin->GetPerfectAreaHeight();
            const float centre =
                BlendMath::PerfectPoint(skin->usePerfectLine, bottom, top, skin->topPoint->localPosition().y,
                                        skin->perfectPointLocal, skin->perfectAreaHeight,
                                        PelmoraGameConfig::Current().blendPerfect);
            const float cutLine = bottom + (top - bottom) * blendable->cutAmount;
            release = blendable->cutAmount >= 1.0f || (blendable->cutAmount > 0 && cutLine >= centre - band / 2);
        }
    }
    if (!release) return true;
    input_->Release();
    holding_ = false;
    waitTime_ = 0.25f;
    return false;
}

void AutoPlayer::PressButton(const Pressable& button) {
    input_->Press(button.point);
    input_->Release();
    if (button.price > 0) visit_.spent += button.price;
    if (button.name == "SpinAdButton") ++visit_.advertSpins;
    lastTried_ = "pressed " + button.name + (button.screen.empty() ? "" : " on " + button.screen);
    ++fruitlessPresses_[button.name];
}

const Pressable* AutoPlayer::Choose(const std::vector<Pressable>& buttons, GameLogic& logic) {
    const double money = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    // Where the game stands; when it moves on, the presses so far did something.
    std::string key = lastSignature_ + "|" + std::to_string(logic.blendedCount) + (logic.glassSelected ? "g" : "") +
                      (logic.effectSelected ? "e" : "") + (logic.decorationSelected ? "d" : "") + "|" +
                      FormatMoney(money);
    if (key != sceneKey_) {
        sceneKey_ = std::move(key);
        fruitlessPresses_.clear();
        // Careless or not once per choice, however many looks the choice takes.
        sloppy_ = random_.Value() < 0.15;
    }
    const bool sloppy = sloppy_;
    std::vector<const Pressable*> best;
    int bestPriority = -1;
    for (const Pressable& b : buttons) {
        if (Forbidden(b)) continue;
        if (b.price > 0 && b.price > money) continue;
        int priority = Priority(b);
        // Now and then a side trip: the customize, inventory and settings pages and back; on
        // the customize and inventory pages a look at a tab or an item before leaving.
        if (priority == 0 && random_.Value() < 0.05) priority = 10;
        if (b.name == "CollectX5Button" && random_.Value() < 0.3) priority = 5;
        // The mega wheel can be tuned to offer spins without end: after a few, wait for the way out.
        if (b.name == "SpinAdButton" && visit_.advertSpins >= MEGA_SPINS_A_VISIT) priority = 0;
        if (b.name == "BackButton" && (b.screen == "CustomizeScreen" || b.screen == "InventoryScreen") &&
            random_.Value() < 0.5)
            priority = 3;
        // Mostly what the order card asks for, now and then anything on offer; what the order does
        // not ask for is not worth paying for while a free choice is on offer.
        if (const SelectUIElement* choice = ChoiceOf(*b.control); choice && !sloppy) {
            if (WantedByTheOrder(*choice, logic)) ++priority;
            else if (b.price > 0) --priority;
        }
        // A button pressed again and again with nothing to show for it (an advert that is not
        // ready, say) gives way to the others, as a person would try the way out.
        if (const auto it = fruitlessPresses_.find(b.name); it != fruitlessPresses_.end() && it->second >= 3)
            priority = std::min(priority, 1);
        if (priority > bestPriority) {
            bestPriority = priority;
            best.clear();
        }
        if (priority == bestPriority) best.push_back(&b);
    }
    if (best.empty() || bestPriority <= 0) return nullptr;
    // Of things with a price, the cheapest.
    const auto cheapest = std::min_element(best.begin(), best.end(), [](const Pressable* a, const Pressable* b) {
        return (a->price > 0 ? a->price : INT_MAX) < (b->price > 0 ? b->price : INT_MAX);
    });
    if ((*cheapest)->price > 0) return *cheapest;
    return best[static_cast<std::size_t>(random_.Range(0, static_cast<int>(best.size())))];
}

void AutoPlayer::Decide(GameLogic& logic) {
    if (holding_) {
        HandleBlending(logic);
        return;
    }
    waitTime_ -= engine::Time::unscaledDeltaTime();
    if (waitTime_ > 0 || !input_->Idle()) return;
    const std::vector<Pressable> buttons = FindPressables();
    if (ReadyToBlend(logic, buttons)) {
        Vector2 spot;
        if (FreeSpot(spot)) {
            input_->Press(spot);
            holding_ = true;
            holdTime_ = 0;
            blendedAtPress_ = logic.blendedCount;
            holdIntoFinger_ = random_.Value() < settings_.failShare;
            lastTried_ = holdIntoFinger_ ? "held into the finger" : "held to blend";
            return;
        }
    }
    if (const Pressable* choice = Choose(buttons, logic)) {
        // A decoration is placed where the timing bar's pointer stands when it is chosen.
        const SelectUIElement* element = choice->control ? ChoiceOf(*choice->control) : nullptr;
        if (element && dynamic_cast<const DecorationSelectUIElement*>(element)) {
            if (aimDecoration_ < 0) aimDecoration_ = random_.Value() < 0.85 ? 1 : 0;
            if (aimDecoration_ == 1 && !PointerInPerfectZone()) return;  // look again next frame
            aimDecoration_ = -1;
        }
        // A button that did nothing the last times is pressed again only after a while, longer
        // each time: the screen may be waiting for something (an advert, a delayed way out that
        // each failed try puts off again).
        const auto tried = fruitlessPresses_.find(choice->name);
        const int fruitless = tried == fruitlessPresses_.end() ? 0 : tried->second;
        PressButton(*choice);
        const float pause = fruitless < 3 ? 0.15f : 4.0f * static_cast<float>(1 << std::min(fruitless - 3, 2));
        waitTime_ = pause + 0.35f * static_cast<float>(random_.Value());
        return;
    }
    // On the level-complete page a tap anywhere hurries the rating along.
    if (logic.currentGameState == GameState::LevelComplete && random_.Value() < 0.5) {
        Vector2 spot;
        if (FreeSpot(spot)) {
            input_->Press(spot);
            input_->Release();
            lastTried_ = "tapped to hurry";
        }
    }
    waitTime_ = 0.1f;
}

}  // namespace app::autoplay
