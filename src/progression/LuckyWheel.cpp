/*
 * Runs the prize wheel: dresses the pieces for the prizes in randomUnlockables, turns the wheel to
 * a chosen piece and presents what was won. Spin() starts SpinWheelSequence(), which picks the
 * landing before any movement and then runs ClaimSequence() and WheelStoppedSequence() in turn. A
 * free-spin landing can chain straight into ShowItemsForRespinSequence(); otherwise the owner
 * screen is told, and ClaimToRespin() leads to the same sequence. unlockedItemIndex, the spin
 * counters and isWheelInNormalState carry the state between these steps, so Setup() comes before
 * the first spin.
 */
#include "progression/LuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/CollectionExt.h"
#include "foundation/QuorvelMath.h"
#include "foundation/RandomExt.h"
#include "foundation/ShowObject.h"
#include "foundation/Vibration.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"
#include "ui/RewardLuckyWheelScreen.h"

using Quorvel::Math::Curves;

// The glow, money and unlock-text animators are all driven through these two hashes, so each of
// their controllers needs triggers with these names.
const int LuckyWheel::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int LuckyWheel::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");

namespace {

constexpr float NORMAL_SPIN_TIME = 8;
// Degrees: eight whole turns here and two for a free spin. Both must stay multiples of 360, or
// TargetAngle() would stop on a different piece from the chosen one.
constexpr float NORMAL_SPIN_TURNS = 2880;
constexpr float FREE_SPIN_TIME = 1.5f;
constexpr float FREE_SPIN_TURNS = 720;
constexpr float TICK_STEP = 0.025f;
constexpr int MAX_COINS = 40;

void SetAlpha(engine::SpriteRenderer* sprite, float alpha) {
    if (sprite) sprite->color.a = alpha;
}

bool IsType(const IUnlockable* u, UnlockableType type) { return u && u->GetTypeOfUnlockable() == type; }

void Trigger(engine::Animator* animator, int trigger) {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace

void LuckyWheel::PlayWheelSound(ResourceManager::SoundGroup ResourceManager::Sounds::*group, float pitch) {
    if (const ResourceManager* resources = The::resources.Get())
        Audio::PlayClip((resources->sounds.*group).get(), 1, pitch, false);
}

// ---- the piece -------------------------------------------------------------------------------

void UILuckyWheelPiece::SetupPieceGraphics(const IUnlockable& unlockable, float spriteAlpha, float outlineAlpha) {
    // The transform is set before the outline, whose offsets depend on the new scale. Together
    // with the sorting order this also brings back a prize that DisplayUnlockedItem() moved to the
    // centre and raised.
    if (!prizeSprite) return;
    engine::Transform& prize = prizeSprite->transform();
    prize.SetLocalPosition(unlockable.GetLuckyWheelPosition());
    prize.SetLocalEulerAngles(unlockable.GetLuckyWheelRotation());
    prize.SetLocalScale(unlockable.GetLuckyWheelScale());
    prizeSprite->sprite = unlockable.GetLuckyWheelPrizeSprite();
    prizeSprite->sortingOrder = 3;
    SetAlpha(prizeSprite.Get(), spriteAlpha);

    const bool isFreeSpin = unlockable.GetTypeOfUnlockable() == UnlockableType::FreeSpin;
    // Set both ways, since the same piece may hold a free spin now and an outlined prize after the
    // next change of items.
    if (outlineHolder) outlineHolder->SetActive(!isFreeSpin);
    if (isFreeSpin) return;
    static const engine::Vector3 OFFSETS[4] = {
        {-OUTLINE_THICCNESS, 0, 0}, {OUTLINE_THICCNESS, 0, 0}, {0, OUTLINE_THICCNESS, 0}, {0, -OUTLINE_THICCNESS, 0}};
    // The outline keeps its width whatever the prize's scale.
    const float scaleX = prize.localScale().x;
    for (std::size_t i = 0; i < outlineSprites.size(); ++i) {
        engine::SpriteRenderer* outline = outlineSprites[i].Get();
        if (!outline) continue;
        outline->sprite = prizeSprite->sprite;
        outline->sortingOrder = 2;
        SetAlpha(outline, outlineAlpha);
        // Dividing cancels the prize's own scale: at scale 0.5 the local offset is doubled. A
        // scale of 0 cannot be divided by, so the plain offset is used.
        outline->transform().SetLocalPosition(scaleX != 0 ? OFFSETS[i] / scaleX : OFFSETS[i]);
    }
}

void UILuckyWheelPiece::SetAlphaForEverything(float alpha) {
    SetAlpha(bgSprite.Get(), alpha);
    SetPrizeGraphicsAlpha(alpha);
}

void UILuckyWheelPiece::SetPrizeGraphicsAlpha(float alpha) {
    // The prize follows the eased value and the outline the plain one, so their alphas can differ
    // in the middle of a fade.
    SetAlpha(prizeSprite.Get(), Curves::easeIn.Evaluate(alpha));
    SetOutlineAlpha(alpha);
}

void UILuckyWheelPiece::SetOutlineAlpha(float alpha) {
    for (const auto& outline : outlineSprites) SetAlpha(outline.Get(), alpha);
}

// ---- set-up and dressing ---------------------------------------------------------------------

float LuckyWheel::TargetAngle(float turns, int pieceIndex, float u) {
    // Each piece spans 60 degrees, which ties this formula to a wheel of six. For 720 degrees of
    // turns, piece 2 and u = 0.5 it gives 720 + 180 + 90 + 30 = 1020, which is two turns and 300
    // degrees.
    return turns + 60.0f * static_cast<float>(pieceIndex + 1) + 90.0f + engine::Mathf::Lerp(0, 60, u);
}

std::pair<float, float> LuckyWheel::OffsetBand(int c) {
    // SpinWheelSequence() passes 0 to 4, so two values in five stop early in the piece, one near
    // the middle and two late. The bands keep within 0.05 to 0.95, at least 3 degrees from either
    // edge, so the stop clearly belongs to one piece.
    if (c <= 1) return {0.05f, 0.3f};
    if (c == 2) return {0.3f, 0.6f};
    return {0.6f, 0.95f};
}

void LuckyWheel::Setup(LuckyWheelType newType, RewardLuckyWheelScreen* owner, LuckyWheelStyle newStyle) {
    ownerScreen = owner;
    type = newType;
    style = newStyle;
    // Comes before ResetAllItems(), which dresses the pieces from whatever randomUnlockables holds
    // at that moment.
    SetupItems_Reward();
    objects::Show(saluteParticles, false);
    objects::Show(glowAnimator, false);
    ResetAllItems();
    const float count = static_cast<float>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        UILuckyWheelPiece* piece = pieces[i].Get();
        if (!piece) continue;
        piece->gameObject().SetActive(true);
        const float index = static_cast<float>(i);
        // Piece 0 sits straight below the centre and the others follow at equal angles. The
        // position divides the circle by TOTAL_WHEEL_PIECES and the rotation by the list's size,
        // so the two agree only when the list holds that many pieces.
        const float angle = index * (360.0f / TOTAL_WHEEL_PIECES) * engine::Mathf::Deg2Rad;
        piece->transform().SetLocalPosition({-PIECE_RADIUS * std::sin(angle), -PIECE_RADIUS * std::cos(angle), 0});
        piece->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 180 - index * 360 / count) *
                                            engine::Quaternion::Euler(0, 180, 0));
    }
    if (centerPointCanvasObj) centerPointCanvasObj->SetActive(false);
    SetMegaWheelVisualObjectsActive(false);
    SetVisualSet(luckyWheelVisualObjects_Normal1, style == LuckyWheelStyle::Normal1);
    SetVisualSet(luckyWheelVisualObjects_Normal2, style == LuckyWheelStyle::Normal2);
}

void LuckyWheel::SetVisualSet(const std::vector<engine::Ref<engine::SceneObject>>& set, bool active) {
    for (const auto& object : set)
        if (object) object->SetActive(active);
}

void LuckyWheel::SetMegaWheelVisualObjectsActive(bool isActive) { SetVisualSet(luckyWheelVisualObjects_Mega, isActive); }

namespace {
// Background, canvas, money text and free-spin picture of a piece for its prize; the canvas
// fades from `canvasAlpha`.
void DressPiece(UILuckyWheelPiece& piece, const IUnlockable& prize, float canvasAlpha) {
    if (piece.bgSprite) {
        piece.bgSprite->sprite = prize.GetLuckyWheelBgSprite();
        // Scale and order undo what DisplayUnlockedItem() did to the winning piece. The
        // background's alpha is not touched here, so a caller that needs it visible must set it.
        piece.bgSprite->transform().SetLocalScale({1, 1, 1});
        piece.bgSprite->sortingOrder = 0;
    }
    const bool money = IsType(&prize, UnlockableType::Money);
    const bool freeSpin = IsType(&prize, UnlockableType::FreeSpin);
    // The canvas carries both the amount and the free-spin picture, so it is off for other prizes,
    // and their canvas alpha is left as it was.
    if (piece.worldCanvas) piece.worldCanvas->gameObject().SetActive(money || freeSpin);
    if ((money || freeSpin) && piece.canvasGroup) piece.canvasGroup->SetAlpha(canvasAlpha);
    if (piece.moneyText) {
        piece.moneyText->SetEnabled(money);
        if (money) piece.moneyText->text = StringExt::ToStringSpaceThousands(prize.GetUnlockablePrice());
    }
    if (piece.freeSpinTextImg) piece.freeSpinTextImg->SetEnabled(freeSpin);
}
}  // namespace

void LuckyWheel::ResetAllItems() {
    // Stops at the shorter of the two lists; a piece without a prize keeps its present look.
    for (std::size_t i = 0; i < pieces.size() && i < randomUnlockables.size(); ++i) {
        UILuckyWheelPiece* piece = pieces[i].Get();
        const IUnlockable* prize = randomUnlockables[i];
        if (!piece || !prize) continue;
        DressPiece(*piece, *prize, 1);
        piece->SetupPieceGraphics(*prize, 1, 1);
    }
}

// ---- the spin --------------------------------------------------------------------------------

void LuckyWheel::Spin() {
    for (const auto& effect : spinEffects)
        if (effect) effect->Play();
    // Counted before the landing, so in WheelStoppedSequence() normalSpinTimes already includes
    // this spin and remainingFreeSpins no longer does.
    ++totalSpinTimes;
    if (isWheelInNormalState) ++normalSpinTimes;
    else ++megaSpinTimes;
    if (remainingFreeSpins > 0) --remainingFreeSpins;
    if (moneyEarnedText) moneyEarnedText->gameObject().SetActive(false);
    if (vegetableUnlockedText) vegetableUnlockedText->gameObject().SetActive(false);
    // A free spin is started from the end of the previous spin's own sequence, so that one is
    // left to finish rather than stopped.
    spinCoroutine_ = StartCoroutine(SpinWheelSequence());
}

void LuckyWheel::StopSpinEffects() {
    for (const auto& effect : spinEffects)
        if (effect) effect->Stop();
}

// A predefined prize comes first, then a weighted draw, then a uniform one. The result is -1 only
// when the wheel holds no prizes at all.
int LuckyWheel::ChooseLandingPiece() const {
    const int count = static_cast<int>(randomUnlockables.size());
    int index = -1;
    if (IUnlockable* predefined = predefinedUnlockedItem) {
        // A predefined money prize stands for money in general: any money piece on the wheel may
        // be chosen by weight, so the amount won can differ from the predefined one.
        if (IsType(predefined, UnlockableType::Money)) {
            std::vector<IUnlockable*> moneyPieces;
            for (IUnlockable* prize : randomUnlockables)
                if (IsType(prize, UnlockableType::Money)) moneyPieces.push_back(prize);
            IUnlockable* chosen = CollectionExt::GetRandomWeightedOrDefault(
                moneyPieces, [](const IUnlockable* u) { return u->GetLuckyWheelWeight(); });
            if (chosen) index = static_cast<int>(std::find(randomUnlockables.begin(), randomUnlockables.end(), chosen) -
                                                 randomUnlockables.begin());
        } else if (IsType(predefined, UnlockableType::FreeSpin)) {
            for (int i = 0; i < count && index < 0; ++i)
                if (IsType(randomUnlockables[static_cast<std::size_t>(i)], UnlockableType::FreeSpin)) index = i;
        } else {
            // Compared by address, so the predefined item must be the very object on the wheel; if
            // it is not there, the weighted draw below decides.
            auto found = std::find(randomUnlockables.begin(), randomUnlockables.end(), predefined);
            if (found != randomUnlockables.end()) index = static_cast<int>(found - randomUnlockables.begin());
        }
    }
    if (index < 0) {
        index = CollectionExt::GetRandomWeightedIndex(randomUnlockables, [](const IUnlockable* u) {
            return u ? u->GetLuckyWheelWeight() : 0.0f;
        });
    }
    if (index < 0 && count > 0) {
        // Nothing on the wheel has a weight: any piece is as good as another.
        engine::Debug::LogWarning("Every lucky wheel piece has a weight of 0; landing on a piece chosen uniformly");
        index = engine::Random::Range(0, count);
    }
    return index;
}

engine::Sequence LuckyWheel::SpinWheelSequence() {
    RandomExt::InitStateToTime();
    unlockedItemIndex = -1;
    unlockedItemIndex = ChooseLandingPiece();
    if (unlockedItemIndex < 0) co_return;
    unlockedItem = randomUnlockables[static_cast<std::size_t>(unlockedItemIndex)];

    const engine::AnimationCurve& curve = spinCurve ? *spinCurve : Curves::easeOut;
    // Free spins are short only on the normal wheel; a mega spin takes the full eight seconds even
    // if isInFreeSpinMode is still set.
    const bool shortSpin = isWheelInNormalState && isInFreeSpinMode;
    const float duration = shortSpin ? FREE_SPIN_TIME : NORMAL_SPIN_TIME;
    const float turns = shortSpin ? FREE_SPIN_TURNS : NORMAL_SPIN_TURNS;
    const int band = engine::Random::Range(0, 5);
    const auto [low, high] = OffsetBand(band);
    const float target = TargetAngle(turns, unlockedItemIndex, engine::Random::Range(low, high));

    // The target is absolute, so the distance depends on where the wheel stands: from 300 degrees
    // to a target of 1020 it travels 720. The final angle is the same from any start.
    const float initial = wheelTr ? wheelTr->localEulerAngles().z : 0;
    const float travel = target - initial;
    float t = 0;
    float nextTick = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / duration;
        const float v = curve.Evaluate(t);
        // One click at most per frame. When a fast stretch passes several steps at once, nextTick
        // lags behind and the missed clicks sound on the following frames.
        if (v > nextTick) {
            nextTick += TICK_STEP;
            Vibration::Vibrate(HapticTypes::LightImpact);
            // The higher pitch needs a first mega object that exists and is switched off; with an
            // empty mega set the click stays at pitch 1.
            const bool megaLookOff = !luckyWheelVisualObjects_Mega.empty() && luckyWheelVisualObjects_Mega.front() &&
                                     !luckyWheelVisualObjects_Mega.front()->activeSelf();
            PlayWheelSound(&ResourceManager::Sounds::wheelSpinClick, isInFreeSpinMode && megaLookOff ? 1.25f : 1.0f);
        }
        if (wheelTr) wheelTr->SetLocalEulerAngles({0, 0, initial + v * travel});
        co_yield nullptr;
    }
    PlayWheelSound(&ResourceManager::Sounds::wheelSpinStop);
    // The claim has to finish first, because WheelStoppedSequence() can start another spin, which
    // overwrites unlockedItem and unlockedItemIndex.
    co_yield ClaimSequence();
    co_yield WheelStoppedSequence();
}

// ---- the claim -------------------------------------------------------------------------------

engine::Sequence LuckyWheel::ClaimSequence() {
    Vibration::Vibrate(HapticTypes::Success);
    IUnlockable* prize = unlockedItem;
    const UnlockableType prizeType = prize ? prize->GetTypeOfUnlockable() : UnlockableType::None;
    // Money and free spins are left out of the save here: money is handled in
    // ShowItemsForRespinSequence() and free spins are granted in WheelStoppedSequence().
    if (prize && prizeType != UnlockableType::Money && prizeType != UnlockableType::FreeSpin) {
        Var::GameSaveData& save = Var::gameSaveData;
        save.ClaimUnlockable(*prize);
        const Var::GameSaveData::SavedUnlockable entry(*prize, false, false);
        // An equal entry already in the inventory list is not added again, so winning the same
        // item twice lists it once.
        if (std::find(save.unlockedSkinsForInventory.begin(), save.unlockedSkinsForInventory.end(), entry) ==
            save.unlockedSkinsForInventory.end())
            save.unlockedSkinsForInventory.push_back(entry);
        // Kept at once: the page ends in a scene reload, and a stop before the next level's save
        // must not lose the prize or the skin it selected.
        save.Save();
    }
    PlayShowRewardSound(prizeType);
    // Landing on the last prize of the planned sequence, compared by address, ends the free-spin
    // run, so its counter is hidden.
    if (isWheelInNormalState && isInFreeSpinMode && !selectedSpinSequence.empty() && prize == selectedSpinSequence.back())
        if (ownerScreen) ownerScreen->SetVisible_FreeSpinText(false, true);
    co_yield DisplayUnlockedItem(0);
    // Setup() switched these objects off, so they are shown before they are played or triggered.
    objects::Show(saluteParticles, true);
    if (saluteParticles) saluteParticles->Play();
    objects::Show(glowAnimator, true);
    Trigger(glowAnimator.Get(), SHOW_TRIGGER);
}

void LuckyWheel::PlayShowRewardSound(UnlockableType itemType) {
    if (itemType == UnlockableType::Money) PlayWheelSound(&ResourceManager::Sounds::luckyBoxPresentCash);
    else if (itemType == UnlockableType::FreeSpin) PlayWheelSound(&ResourceManager::Sounds::wheelSpinPresentReward3x);
    else PlayWheelSound(&ResourceManager::Sounds::wheelSpinPresentRewardObject);
}

// The two centre texts share one canvas, and each of the two Show methods hides the other's text,
// so a prize never appears beside the text of the one before.
void LuckyWheel::ShowMoneyEarnedText(int amount) {
    if (centerPointCanvasObj) centerPointCanvasObj->SetActive(true);
    if (moneyEarnedText) {
        moneyEarnedText->gameObject().SetActive(true);
        moneyEarnedText->text = "+" + std::to_string(amount);
    }
    if (vegetableUnlockedText) vegetableUnlockedText->gameObject().SetActive(false);
    Trigger(moneyEarnedAnimator.Get(), SHOW_TRIGGER);
}

void LuckyWheel::ShowVegetableUnlockedText(const std::string& text, bool showUnlockedText) {
    if (centerPointCanvasObj) centerPointCanvasObj->SetActive(true);
    if (vegetableUnlockedItselfText) vegetableUnlockedItselfText->SetEnabled(showUnlockedText);
    if (vegetableUnlockedText) {
        vegetableUnlockedText->gameObject().SetActive(true);
        vegetableUnlockedText->text = text;
    }
    if (moneyEarnedText) moneyEarnedText->gameObject().SetActive(false);
    Trigger(vegetableUnlockedAnimator.Get(), SHOW_TRIGGER);
}

engine::Sequence LuckyWheel::DisplayUnlockedItem(float targetAlpha) {
    if (unlockedItemIndex < 0 || static_cast<std::size_t>(unlockedItemIndex) >= pieces.size()) co_return;
    UILuckyWheelPiece* won = pieces[static_cast<std::size_t>(unlockedItemIndex)].Get();
    if (!won || !won->bgSprite || !won->prizeSprite) co_return;
    // The first piece's background stands for the whole wheel as the starting alpha of the fade.
    const float initialAlpha = pieces[0] && pieces[0]->bgSprite ? pieces[0]->bgSprite->color.a : 1;
    // Ordinary pieces use 0 for the background, 2 for the outline and 3 for the prize. At 4 the
    // winning background covers its neighbours' prizes, and 19 and 20 keep its own outline just
    // behind its prize.
    won->bgSprite->sortingOrder = 4;
    won->prizeSprite->sortingOrder = 20;
    for (const auto& outline : won->outlineSprites)
        if (outline) outline->sortingOrder = 19;

    engine::Transform& bg = won->bgSprite->transform();
    engine::Transform& prize = won->prizeSprite->transform();
    const engine::Vector3 bgStart = bg.localScale();
    const engine::Vector3 bgEnd{3, 3, 3};
    const engine::Vector3 prizeStart = prize.localScale();
    const engine::Vector3 prizeEnd = unlockedItem ? unlockedItem->GetLuckyWheelPrizeScale() : prizeStart;
    // World-space values, since the prize and centerPosition need not share a parent.
    const engine::Vector3 startPosition = prize.position();
    const engine::Quaternion startRotation = prize.rotation();

    if (IsType(unlockedItem, UnlockableType::Money)) {
        ShowMoneyEarnedText(unlockedItem->GetUnlockablePrice());
    } else if (auto* vegetable = dynamic_cast<Vegetable*>(unlockedItem)) {
        std::string name = vegetable->displayName;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        ShowVegetableUnlockedText(name, true);
    } else if (IsType(unlockedItem, UnlockableType::FreeSpin)) {
        ShowVegetableUnlockedText("FREE SPINS", false);
    }

    std::vector<engine::CanvasGroup*> groups;
    for (const auto& piece : pieces)
        if (piece && piece->canvasGroup && piece->canvasGroup->gameObject().activeInHierarchy())
            groups.push_back(piece->canvasGroup.Get());

    float t = 0;
    while (t < 1) {
        // t moves on before it is used, so the last pass runs with t at 1 or above and sets the
        // end state.
        t += engine::Time::deltaTime() / 0.3f;
        const float a = engine::Mathf::Lerp(initialAlpha, targetAlpha, Curves::easeIn.Evaluate(t));
        // The winner is left out because its prize has to stay visible; only its background fades,
        // further down.
        for (const auto& piece : pieces)
            if (piece && piece.Get() != won) piece->SetAlphaForEverything(a);
        // With 2 * t the canvases run through the fade twice as fast, so the amounts are gone
        // about halfway through the prize's flight.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            (*it)->SetAlpha(engine::Mathf::Lerp(initialAlpha, targetAlpha, Curves::easeIn.Evaluate(2 * t)));
        const float s = Curves::smooth.Evaluate(t);
        if (centerPosition) {
            prize.SetPosition(engine::Vector3::Lerp(startPosition, centerPosition->position(), s));
            prize.SetRotation(engine::Quaternion::Slerp(startRotation, centerPosition->rotation(), s));
            // Keeps only the turn about z, so the prize lies flat to the view while it moves; the
            // pieces themselves are turned by 180 degrees about y.
            prize.SetLocalEulerAngles({0, 0, prize.localEulerAngles().z});
        }
        bg.SetLocalScale(engine::Vector3::Lerp(bgStart, bgEnd, s));
        prize.SetLocalScale(engine::Vector3::Lerp(prizeStart, prizeEnd, s));
        SetAlpha(won->bgSprite.Get(), a);
        co_yield nullptr;
    }
}

// ---- after the stop: the free-spin chain and the mega wheel -----------------------------------

engine::Sequence LuckyWheel::WheelStoppedSequence() {
    IUnlockable* landed = unlockedItemIndex >= 0 ? randomUnlockables[static_cast<std::size_t>(unlockedItemIndex)] : nullptr;
    const int sequenceLength = static_cast<int>(selectedSpinSequence.size());
    if (auto* freeSpin = dynamic_cast<FreeSpinUnlockable*>(landed)) {
        // A new grant replaces the free spins still to come; the total keeps growing.
        remainingFreeSpins = std::min(freeSpin->spinCount, sequenceLength - normalSpinTimes);
        // Kept as the size of this grant: as long as it equals remainingFreeSpins, none of the
        // grant's spins has been used.
        localFreeSpins = remainingFreeSpins;
        totalFreeSpins += localFreeSpins;
        if (normalSpinTimes < sequenceLength) {
            isInFreeSpinMode = true;
            // Goes on without LuckyWheelStopped(), so the player does not have to claim a
            // free-spin landing. Once the sequence is used up, the screen is told as for any other
            // prize.
            co_yield ShowItemsForRespinSequence();
            co_return;
        }
    }
    if (ownerScreen) ownerScreen->LuckyWheelStopped();
}

void LuckyWheel::ClaimToRespin() { respinCoroutine_.Run(ShowItemsForRespinSequence()); }

bool LuckyWheel::CanSpinMore() const {
    if (isWheelInNormalState) return true;
    // The configured count is raised to at least 1, so the mega wheel can be spun once even with a
    // setting of 0.
    return megaSpinTimes < std::max(PelmoraGameConfig::Current().megaLuckyWheelSpinCount, 1);
}

// Settles the landed money first, then takes one of three ways: the next free spin, the change
// from the normal to the mega wheel, or another mega spin, with the screen closed when none is
// left.
engine::Sequence LuckyWheel::ShowItemsForRespinSequence() {
    IUnlockable* landed = unlockedItemIndex >= 0 ? randomUnlockables[static_cast<std::size_t>(unlockedItemIndex)] : nullptr;
    if (IsType(landed, UnlockableType::Money)) {
        const int amount = landed->GetUnlockablePrice();
        GameUI* ui = The::gameUI.Get();
        if (ui && ui->currency) {
            engine::Transform* source =
                ownerScreen && ownerScreen->moneySourcePoint ? &ownerScreen->moneySourcePoint->transform() : nullptr;
            ui->currency->PlayCurrencyAnimation(Var::CurrencyType::Dollars, amount, source, false, MAX_COINS, 0, true);
        } else {
            // No counter to fly the coins to: the prize is still paid and kept.
            Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, amount);
            Var::gameSaveData.Save();
        }
        // Waits 0.035 s per coin, with the coins capped at 40: an amount of 10 waits 0.35 s, and
        // 150 waits 1.4 s. The clamp also keeps a negative amount from giving a negative wait.
        co_yield engine::WaitForSeconds{static_cast<float>(std::clamp(amount, 0, MAX_COINS)) * 0.035f};
    }

    if (isWheelInNormalState) {
        if (remainingFreeSpins != 0 && isInFreeSpinMode && normalSpinTimes < static_cast<int>(selectedSpinSequence.size())) {
            co_yield engine::WaitForSeconds{0.3f};
            // Numbers the spin about to start: with 3 granted and 3 remaining it reads "1 of 3",
            // and after that spin 3 - 2 + 1 gives "2 of 3".
            const std::string counter = std::to_string(totalFreeSpins - remainingFreeSpins + 1) + " of " +
                                        std::to_string(totalFreeSpins);
            // The first spin of a grant fades the counter in, and this sequence calls Spin()
            // itself. Later ones only pop the counter and go through the screen's SpinWheel().
            if (localFreeSpins == remainingFreeSpins) {
                co_yield engine::WaitForSeconds{0.9f};
                if (ownerScreen) {
                    ownerScreen->SetText_FreeSpinNumber(counter);
                    ownerScreen->SetVisible_FreeSpinText(true, true);
                }
                co_yield engine::WaitForSeconds{0.3f};
                co_yield ShowNewMegaWheelItemsTransition(true);
                Spin();
            } else {
                if (ownerScreen) {
                    ownerScreen->SetText_FreeSpinNumber(counter);
                    ownerScreen->FreeSpinText_PlayPop();
                }
                co_yield ShowNewMegaWheelItemsTransition(true);
                if (ownerScreen) ownerScreen->SpinWheel(true);
            }
        } else {
            // From here on Spin() counts mega spins, and CanSpinMore() applies the configured
            // limit.
            isWheelInNormalState = false;
            if (ownerScreen) ownerScreen->LuckyWheelClaimed(false);
        }
    } else if (CanSpinMore()) {
        co_yield ShowNewMegaWheelItemsTransition(false);
    } else if (ownerScreen) {
        ownerScreen->Close();
    }
}

void LuckyWheel::ShowFirstMegaWheelItems() {
    if (centerPointCanvasObj) centerPointCanvasObj->SetActive(false);
    objects::Show(glowAnimator, false);
    SetupItems_Reward();
    ResetAllItems();
    // DisplayUnlockedItem() faded the backgrounds out and ResetAllItems() does not restore their
    // alpha, so it is set here.
    for (const auto& piece : pieces)
        if (piece && piece->bgSprite) SetAlpha(piece->bgSprite.Get(), 1);
}

engine::Sequence LuckyWheel::ShowNewMegaWheelItemsTransition(bool autoRespin) {
    if (moneyEarnedText && moneyEarnedText->gameObject().activeSelf()) Trigger(moneyEarnedAnimator.Get(), HIDE_TRIGGER);
    if (vegetableUnlockedText && vegetableUnlockedText->gameObject().activeSelf())
        Trigger(vegetableUnlockedAnimator.Get(), HIDE_TRIGGER);
    Trigger(glowAnimator.Get(), HIDE_TRIGGER);

    // Only the prizes change at this point. unlockedItemIndex still names the previous landing,
    // which the shrink below relies on.
    SetupItems_Auto();
    for (std::size_t i = 0; i < pieces.size() && i < randomUnlockables.size(); ++i) {
        UILuckyWheelPiece* piece = pieces[i].Get();
        const IUnlockable* prize = randomUnlockables[i];
        // Canvas alpha starts at 0, so the new amounts stay unseen until the fade at the end.
        if (piece && prize) DressPiece(*piece, *prize, 0);
    }

    // The prize of the previous landing shrinks away first.
    UILuckyWheelPiece* previous = unlockedItemIndex >= 0 && static_cast<std::size_t>(unlockedItemIndex) < pieces.size()
                                      ? pieces[static_cast<std::size_t>(unlockedItemIndex)].Get()
                                      : nullptr;
    // The old prize still has its sprite at the centre, because DressPiece() leaves the prize
    // sprite alone. It must shrink before SetupPieceGraphics() puts the new picture and place on
    // it.
    if (previous && previous->prizeSprite) {
        engine::Transform& prize = previous->prizeSprite->transform();
        const engine::Vector3 start = prize.localScale();
        float t = 0;
        while (t < 1) {
            t += engine::Time::deltaTime() / 0.2f;
            const float e = Curves::easeIn.Evaluate(t);
            prize.SetLocalScale(engine::Vector3::Lerp(start, {0, 0, 0}, e));
            previous->SetPrizeGraphicsAlpha(engine::Mathf::Lerp(1, 0, e));
            co_yield nullptr;
        }
    }

    // Each prize keeps its present alpha while its picture is swapped, and the outline starts at
    // 0, so nothing flashes up before the fade.
    for (std::size_t i = 0; i < pieces.size() && i < randomUnlockables.size(); ++i)
        if (pieces[i] && pieces[i]->prizeSprite && randomUnlockables[i])
            pieces[i]->SetupPieceGraphics(*randomUnlockables[i], pieces[i]->prizeSprite->color.a, 0);
    co_yield engine::WaitForSeconds{0.1f};

    std::vector<float> recorded;
    // Missing pieces record 0 as well, which keeps the indices in step with pieces.
    for (const auto& piece : pieces) recorded.push_back(piece && piece->prizeSprite ? piece->prizeSprite->color.a : 0);
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / 0.3f;
        const float e = Curves::easeIn.Evaluate(t);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            UILuckyWheelPiece* piece = pieces[i].Get();
            if (!piece) continue;
            // Fades from the recorded alpha and not from 0, so a prize that is still partly
            // visible does not jump.
            SetAlpha(piece->prizeSprite.Get(), engine::Mathf::Lerp(recorded[i], 1, e));
            SetAlpha(piece->bgSprite.Get(), e);
            piece->SetOutlineAlpha(e);
            if (piece->canvasGroup) piece->canvasGroup->SetAlpha(e);
        }
        co_yield nullptr;
    }
    // With autoRespin the caller starts the next spin itself; otherwise the screen is told that
    // the new items are in place.
    if (!autoRespin && ownerScreen) ownerScreen->LuckyWheelClaimed(true);
}
