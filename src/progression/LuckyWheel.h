// The six-piece prize wheel of the lucky-wheel page: which prize each piece shows (seeded by the
// saved level and the spins so far, walking the wheel's unlock path), the spin with its ticks,
// the claim that brings the prize to the centre, and the free-spin chain and mega wheel that
// follow a landing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "data/ResourceManager.h"
#include "data/Unlockables.h"
#include "gameplay/Customer.h"
#include "gameplay/LuckyWheelStyle.h"
#include "platform/AnimationCurve.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class AudioGroup;
class RewardLuckyWheelScreen;

/// One piece of the wheel: its background, the prize picture with a four-copy outline, and a
/// small canvas with the money amount or the free-spin picture.
class UILuckyWheelPiece : public engine::Component {
public:
    static constexpr float OUTLINE_THICCNESS = 0.02f;

    engine::Ref<engine::SpriteRenderer> bgSprite;
    engine::Ref<engine::SpriteRenderer> prizeSprite;
    std::array<engine::Ref<engine::SpriteRenderer>, 4> outlineSprites;
    engine::Ref<engine::SceneObject> outlineHolder;
    engine::Ref<engine::Canvas> worldCanvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Image> freeSpinTextImg;

    /// Poses and dresses the prize picture and its outline for `unlockable`.
    void SetupPieceGraphics(const IUnlockable& unlockable, float spriteAlpha, float outlineAlpha);
    /// Background alpha `alpha`, then SetPrizeGraphicsAlpha(alpha).
    void SetAlphaForEverything(float alpha);
    /// Prize alpha ease-in(`alpha`), outline alpha `alpha`.
    void SetPrizeGraphicsAlpha(float alpha);
    /// Every outline copy's alpha.
    void SetOutlineAlpha(float alpha);
};

class LuckyWheel : public engine::Component {
public:
    /// The looks of the wheel (the same values the level-complete page and the game controller use).
    using LuckyWheelStyle = ::LuckyWheelStyle;
    /// What the wheel is for; this game only has reward wheels.
    enum class LuckyWheelType { Reward = 0, BlendObject = 1 };

    static constexpr int TOTAL_WHEEL_PIECES = 6;
    /// How far from the wheel's centre each piece is placed.
    static constexpr float PIECE_RADIUS = 1.02f;
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;

    // ---- template data ----
    CustomerType wheelCustomerType = CustomerType::Normal;
    std::vector<std::shared_ptr<MoneyUnlockable>> normalMoney;
    std::vector<std::shared_ptr<MoneyUnlockable>> megaMoney;
    std::shared_ptr<FreeSpinUnlockable> freeSpinX3;
    engine::Color normalBackgroundColor = engine::Color::white();
    engine::Color megaBackgroundColor{0.5f, 0.5f, 0.5f, 1};
    engine::Transform* wheelTr = nullptr;         ///< The rotating wheel (own tree); its local z is the spin angle.
    engine::Transform* centerPosition = nullptr;  ///< Where a won prize flies to (own tree).
    std::vector<engine::Ref<UILuckyWheelPiece>> pieces;
    std::vector<engine::Ref<engine::ParticleSystem>> spinEffects;
    std::optional<engine::AnimationCurve> spinCurve;  ///< Spin progress; the shared ease-out when unset.
    engine::Ref<engine::ParticleSystem> saluteParticles;
    engine::Ref<engine::Animator> glowAnimator;
    engine::Ref<engine::SceneObject> centerPointCanvasObj;
    engine::Ref<engine::Text> moneyEarnedText;
    engine::Ref<engine::Animator> moneyEarnedAnimator;
    engine::Ref<engine::Text> vegetableUnlockedText;
    engine::Ref<engine::Animator> vegetableUnlockedAnimator;
    engine::Ref<engine::Text> vegetableUnlockedItselfText;
    std::vector<engine::Ref<engine::SceneObject>> luckyWheelVisualObjects_Normal1;
    std::vector<engine::Ref<engine::SceneObject>> luckyWheelVisualObjects_Normal2;
    std::vector<engine::Ref<engine::SceneObject>> luckyWheelVisualObjects_Mega;

    // ---- state of this wheel ----
    bool isWheelInNormalState = true;
    int totalSpinTimes = 0;
    int normalSpinTimes = 0;
    int megaSpinTimes = 0;
    int remainingFreeSpins = 0;  ///< Free spins still to come.
    int localFreeSpins = 0;      ///< Free spins of the latest grant.
    int totalFreeSpins = 0;      ///< Every free spin granted on this wheel.
    bool isInFreeSpinMode = false;
    LuckyWheelType type = LuckyWheelType::Reward;
    LuckyWheelStyle style = LuckyWheelStyle::Normal1;
    /// The prize of piece 0 to 5 (owned by the catalogue, the path or this wheel).
    std::vector<IUnlockable*> randomUnlockables;
    /// The prize the next spin lands on; none on the mega wheel.
    IUnlockable* predefinedUnlockedItem = nullptr;
    /// The spin sequence this wheel walks, cut to its spin budget (made by the first layout).
    std::vector<IUnlockable*> selectedSpinSequence;
    /// Every new item of every path sequence, in path order (made by the first layout).
    std::vector<IUnlockable*> allNormalWheelItems;
    int unlockedItemIndex = -1;
    IUnlockable* unlockedItem = nullptr;
    engine::Ref<RewardLuckyWheelScreen> ownerScreen;

    /// The layout seed: overallLevel + 27 x spins so far, wrapping around in 32 bits.
    static int LayoutSeed(int overallLevel, int spinTimes);
    /// The end angle of a spin: turns + 60 x (piece + 1) + 90 + 60 x u.
    static float TargetAngle(float turns, int pieceIndex, float u);
    /// The landing offset's fraction: band `c` in [0, 5) picks [0.05, 0.3], [0.3, 0.6] or [0.6, 0.95].
    static std::pair<float, float> OffsetBand(int c);

    /// Set-up right after the wheel is made: lays out, dresses and places the pieces, picks the look.
    void Setup(LuckyWheelType newType, RewardLuckyWheelScreen* owner, LuckyWheelStyle newStyle);
    /// Lays the six prizes out for the coming spin (seeded; see the source for the order of draws).
    void SetupItems_Reward();
    /// The layout before a free spin or a further mega spin.
    void SetupItems_Auto() { SetupItems_Reward(); }
    /// Dresses every piece for its prize.
    void ResetAllItems();
    /// Starts one spin.
    void Spin();
    /// Stops every spin effect.
    void StopSpinEffects();
    void PlayShowRewardSound(UnlockableType itemType);
    /// Plays one of the catalogue's sound groups at volume 1, without delay.
    static void PlayWheelSound(std::shared_ptr<AudioGroup> ResourceManager::Sounds::*group, float pitch = 1);
    void ShowMoneyEarnedText(int amount);
    void ShowVegetableUnlockedText(const std::string& text, bool showUnlockedText);
    /// After the player claims a landed prize: pays money, then chains a free spin, opens the
    /// mega wheel, offers the next mega spin or closes.
    void ClaimToRespin();
    /// True on the normal wheel; on the mega wheel while tuned mega spins remain.
    bool CanSpinMore() const;
    void SetMegaWheelVisualObjectsActive(bool isActive);
    /// The first mega layout, dressed at once.
    void ShowFirstMegaWheelItems();

    engine::Sequence SpinWheelSequence();
    engine::Sequence ClaimSequence();
    engine::Sequence DisplayUnlockedItem(float targetAlpha);
    engine::Sequence WheelStoppedSequence();
    engine::Sequence ShowItemsForRespinSequence();
    engine::Sequence ShowNewMegaWheelItemsTransition(bool autoRespin);

private:
    /// A money prize from `candidates` for money slot `slot` (-1: no slot), or the free-spin piece.
    IUnlockable* RandomMoney(std::vector<MoneyUnlockable*>& candidates, int slot, int indexOfFreeSpin) const;
    void SetupNormalItems(std::vector<MoneyUnlockable*>& money, int& indexOfFreeSpin, std::vector<IUnlockable*>& items);
    void SetupMegaItems(std::vector<MoneyUnlockable*>& money, std::vector<IUnlockable*>& items);
    void SelectSpinSequence(std::vector<MoneyUnlockable*>& money);
    int ChooseLandingPiece() const;
    void SetVisualSet(const std::vector<engine::Ref<engine::SceneObject>>& set, bool active);

    engine::Coroutine spinCoroutine_;
    engine::SequenceSlot respinCoroutine_{*this};
};
