// The catalogue: every authored skin, glass, blendable, decoration, effect, sound, sprite, curve,
// colour, phrase and level the game picks from, with its lookups and per-stage picks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "data/Environment.h"
#include "data/IUnlockable.h"
#include "data/Unlockables.h"
#include "data/Vegetable.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/Customer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLevel.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/TableSkin.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "progression/LuckyWheelUnlockPath.h"

class AudioGroup;
class BarController;
class GameEffect;
class LuckyWheel;
class StreamEffect;
namespace engine {
class AudioClip;
class Material;
}  // namespace engine

namespace catalogue_detail {
/// True when the unlock list holds an entry with the item's name and type.
bool HasEntry(const IUnlockable& item);
/// Owned from the start, or has an entry.
inline bool IsOwned(const IUnlockable& item) { return item.GetIsUnlockedFromStart() || HasEntry(item); }

/// A lazy, re-walkable selection of a list: the test runs on each item while the view is walked,
/// so it reflects the unlock list at that moment. Holds the list itself or points at a
/// catalogue list.
template <class List, class Test>
class FilterView {
public:
    using Item = typename std::remove_pointer_t<List>::value_type;

    FilterView(List list, Test test) : list_(std::move(list)), test_(std::move(test)) {}

    class Iterator {
    public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = const Item&;
        Iterator() = default;
        Iterator(const FilterView* view, typename std::vector<Item>::const_iterator at) : view_(view), at_(at) { Skip(); }
        reference operator*() const { return *at_; }
        const Item* operator->() const { return &*at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void Skip() {
            while (at_ != view_->Items().end() && !view_->test_(*at_)) ++at_;
        }
        const FilterView* view_ = nullptr;
        typename std::vector<Item>::const_iterator at_{};
    };

    Iterator begin() const { return Iterator(this, Items().begin()); }
    Iterator end() const { return Iterator(this, Items().end()); }
    /// The selected items, as a list, at this moment.
    std::vector<Item> ToList() const { return std::vector<Item>(begin(), end()); }

private:
    const std::vector<Item>& Items() const {
        if constexpr (std::is_pointer_v<List>) return *list_;
        else return list_;
    }
    List list_;
    Test test_;
};

template <class List>
auto FilterOwned(const List& list, bool unlocked) {
    auto test = [unlocked](const auto& item) { return item && IsOwned(*item) == unlocked; };
    return FilterView<const List*, decltype(test)>(&list, test);
}
template <class List>
auto FilterEntries(List list, bool unlocked) {
    auto test = [unlocked](const auto& item) { return item && HasEntry(*item) == unlocked; };
    return FilterView<List, decltype(test)>(std::move(list), test);
}
}  // namespace catalogue_detail

/// The catalogue component, reached as The::resources. Its lists are authored content and only
/// read at run time; names compare exactly (ordinal, case-sensitive).
class ResourceManager : public engine::Component {
public:
    /// Scene templates: customers, the flying coin, the decoration sets and the lucky wheels.
    struct Templates {
        std::vector<engine::Ref<Customer>> customers;
        std::vector<engine::Ref<Customer>> normalCustomers;
        /// Template name of the flying coin.
        std::string UICoin;
        engine::Ref<Decorations3D> decorations3D;
        engine::Ref<Decorations2D> decorations2D;
        std::vector<engine::Ref<LuckyWheel>> luckyWheels;
    };

    /// Effect templates and the cocktail effects.
    struct Effects {
        engine::Ref<GameEffect> coinCollect;
        engine::Ref<GameEffect> barUpgradeEffect;
        engine::Ref<GameEffect> confettiEffect;
        engine::Ref<GameEffect> rewardUnlockedEffect;
        engine::Ref<GameEffect> rewardDueDropsEffect;
        engine::Ref<StreamEffect> blenderStream;
        engine::Ref<GameEffect> blenderVegetableTop;
        engine::Ref<GameEffect> drippingJuice;
        engine::Ref<GameEffect> lightGoreFriendly;
        engine::Ref<GameEffect> lightGore;
        engine::Ref<GameEffect> heavyGore;
        engine::Ref<GameEffect> heavyGoreFriendly;
        engine::Ref<GameEffect> drippingBlood;
        /// Template name of the glass-change effect.
        std::string glassChangeEffect;
        std::vector<engine::Ref<CocktailEffect>> cocktailEffects;
        engine::Ref<CocktailEffect> rottenCocktailEffect;
        engine::Ref<CocktailEffect> yetiCocktailEffect;
        engine::Ref<CocktailEffect> robotCocktailEffect;
        engine::Ref<CocktailEffect> witchCocktailEffect;
        engine::Ref<CocktailEffect> mexicanCocktailEffect;
        engine::Ref<StreamEffect> puke;
    };

    using SoundGroup = std::shared_ptr<AudioGroup>;

    /// The sound groups of one kind of customer voice.
    struct VoiceGroup {
        float minPitch = 1;
        float maxPitch = 1;
        SoundGroup greetVoice, sadVoice, pukeGroup, happyGroup, drinkSoundGroup, offerVoice;
    };

    /// Sound clips and groups, each played by name by the part that needs it.
    struct Sounds {
        std::shared_ptr<engine::AudioClip> blenderIdleLoop;
        std::shared_ptr<engine::AudioClip> blenderBlendLoop;
        SoundGroup auch, cutFinger, cutHand, goodBlend, greatBlend, perfectBlend, rottenBlend, rottenBlendBanner,
            greatBlendBanner, finishTransition, glassDecorationAppear, fruitUnlocked, goodGlassChoice,
            badGlassChoice, mainSceneAppear, cocktailEffectAppear, click, openUpgrade, curtainsTransition,
            coinExplosion, confettiExplosion, moveOnProgressLine, UiElementAppear, UiElementAppearSmall,
            moveOnDecorationBar, fruitUnlockedIdleLoop, NotEnoughCash, CashCollect, levelCompleteGlassFill,
            luckyBoxAppear, luckyBoxOpen, luckyBoxPresentCash, luckyBoxPresentPrize, wheelSpinClick,
            wheelSpinPresentRewardObject, wheelSpinPresentRewardCash, wheelSpinPresentReward3x,
            wheelSpinClaimReward, wheelSpinStart, wheelSpinStop;
        VoiceGroup maleVoiceGroup, femaleVoiceGroup, robotVoiceGroup, monsterVoiceGroup;
        SoundGroup ratingBleep, starGained;
        /// Seconds between two rating bleeps.
        float bleepCooldown = 0;
    };

    /// Sprite names.
    struct Sprites {
        SpriteName settingsButtonEnabled, settingsButtonDisabled, activeUpgradeButton, inactiveUpgradeButton,
            adUpgradeButton, coinIcon, inactiveCoinIcon, moneyIcon, wheelIcon, luckyWheelMoneyIcon,
            luckyWheelPrizeMoneyIcon, levelProgressionMoneyIcon, emptyItem;
    };

    struct Materials {
        std::shared_ptr<engine::Material> levelRewardGlassMaterial, bloodyBlade, jarBlood, jarBloodFriendly,
            envDayMaterial, envDuskMaterial, cloudDayMaterial, cloudDuskMaterial;
    };

    struct Curves {
        engine::AnimationCurve blending, blending2, blending3, blending4, juiceSplatterX, juiceSplatterY,
            luckyWheelCharComeInRotation;
    };

    struct Colors {
        engine::Color blood{1, 0, 0, 1};
        engine::Color rewardFill = engine::Color::yellow();
        engine::Color handFriendlyInside = engine::Color::yellow();
        engine::Color handBloodyInside = engine::Color::yellow();
    };

    /// Money prizes and the skins the lucky-box chests may hold.
    struct Unlockables {
        std::shared_ptr<MoneyUnlockable> normalMoney;
        std::shared_ptr<MoneyUnlockable> bigMoney;
        std::vector<engine::Ref<Skin>> chestBoxSkins;
    };

    struct TextPhrases {
        std::vector<std::string> fingerCutPhrases, gameOverPhrases, perfectPhrases, greatPhrases, goodPhrases,
            badPhrases, yuckPhrases, luckyWheelPhrases, normalHeaders, rottenHeaders, rottenBlendables,
            frankRottenBlendables;
    };

    /// Category display names.
    struct Strings {
        std::map<Vegetable::Category, std::string> vegetableCategoryNames;
        std::map<JuiceGlass::Category, std::string> juiceGlassCategoryNames;
        std::map<UnlockableTag::Category, std::string> decorationCategoryNames;
    };

    /// One decoration offer: a decoration's kind, name and price, and whether it is owned.
    struct Decor {
        DecorationCollection::DecorType type = DecorationCollection::DecorType::None;
        std::string name;
        int price = -1;
        bool isUnlocked = true;
        GameStage::DecorationPosition position = GameStage::DecorationPosition::Left;
        engine::Ref<UnlockableTag> unlockableTag;

        Decor() = default;
        /// Made from a tag and a side: its kind, unlockable name and price; unlocked.
        Decor(UnlockableTag& tag, GameStage::DecorationPosition position);
        /// Equal kinds and names.
        friend bool operator==(const Decor& a, const Decor& b) { return a.type == b.type && a.name == b.name; }
    };

    Templates templates;
    Effects effects;
    Sounds sounds;
    Sprites sprites;
    Materials materials;
    Curves curves;
    Colors colors;
    Unlockables unlockables;
    std::vector<std::shared_ptr<Environment>> environments;
    engine::Ref<BarController> bar;
    std::vector<std::shared_ptr<GameCocktail>> cocktails;
    std::vector<std::shared_ptr<GameLevel>> tutorialLevels;
    std::vector<std::shared_ptr<GameLevel>> levels;
    std::vector<engine::Ref<HandSkin>> handSkins;
    std::vector<engine::Ref<BlenderSkin>> blenderSkins;
    std::vector<engine::Ref<BlendableSkin>> blendableSkins;
    std::vector<engine::Ref<TableSkin>> tableSkins;
    std::vector<engine::Ref<JuiceGlass>> juiceGlasses;
    std::vector<std::shared_ptr<Vegetable>> vegetables;
    std::vector<engine::Ref<Skin>> randomOfferRewards;
    std::shared_ptr<LuckyWheelUnlockPath> luckyWheelUnlockPath;
    std::shared_ptr<LevelProgressionUnlockPath> levelProgressionUnlockPath;
    std::vector<std::shared_ptr<Vegetable>> bonusLevelVegetables;
    TextPhrases phrases;
    Strings strings;

    /// Creation: registers the catalogue as The::resources and turns the cocktails into levels.
    void Awake() override;

    // Lookups by exact object name; null when nothing matches.
    BlenderSkin* GetBlenderByName(const std::string& blenderName) const;
    JuiceGlass* GetJuiceGlassByName(const std::string& glassName) const;
    HandSkin* GetHandByName(const std::string& handName) const;
    BlendableSkin* GetBlendableByName(const std::string& blendableName) const;
    /// Umbrella tags for DecorUmbrella, slice tags for DecorSlice, else slices then umbrellas.
    /// Straw tags are never searched.
    IUnlockable* GetDecorationByName(const std::string& decorationName, UnlockableType decorType) const;
    /// Dispatches by type to the lookups above; null for the types without a lookup.
    IUnlockable* GetUnlockableByName(const std::string& unlockableName, UnlockableType unlockableType) const;

    /// True when the unlock list holds an entry with the item's name and type.
    static bool HasEntry(const IUnlockable& item) { return catalogue_detail::HasEntry(item); }
    /// Owned from the start, or has an entry.
    static bool IsOwned(const IUnlockable& item) { return catalogue_detail::IsOwned(item); }

    // Owned (true) and not-owned (false) filters: lazy views in catalogue order, evaluated against
    // the unlock list when they are walked.
    auto GetFilteredJuiceGlasses(bool unlocked) const { return catalogue_detail::FilterOwned(juiceGlasses, unlocked); }
    auto GetFilteredHandSkins(bool unlocked) const { return catalogue_detail::FilterOwned(handSkins, unlocked); }
    auto GetFilteredBlenderSkins(bool unlocked) const { return catalogue_detail::FilterOwned(blenderSkins, unlocked); }
    auto GetFilteredBlendableSkins(bool unlocked) const { return catalogue_detail::FilterOwned(vegetables, unlocked); }
    /// Slice tags followed by umbrella tags, owned from the start or with an entry.
    auto GetFilteredDecorationSkins(bool unlocked) const {
        auto test = [unlocked](const engine::Ref<UnlockableTag>& tag) { return tag && IsOwned(*tag) == unlocked; };
        return catalogue_detail::FilterView<std::vector<engine::Ref<UnlockableTag>>, decltype(test)>(SlicesThenUmbrellas(), test);
    }
    /// Slice tags followed by umbrella tags with (true) or without (false) an entry.
    auto GetFilteredDecorations(bool unlocked) const { return catalogue_detail::FilterEntries(SlicesThenUmbrellas(), unlocked); }
    auto GetFilteredSlicesDecorations(bool unlocked) const { return catalogue_detail::FilterEntries(SliceTags(), unlocked); }
    auto GetFilteredUmbrellaDecorations(bool unlocked) const { return catalogue_detail::FilterEntries(UmbrellaTags(), unlocked); }

    /// The skin being unlocked a little at a time, or null.
    Skin* GetCurrentUnlockingSkin() const;
    /// The selected blender: by saved name, else the first owned from the start, else the first.
    BlenderSkin* GetLastUnlockedBlenderSkin() const;
    /// The selected hand: by saved name, else the first owned from the start, else the first.
    HandSkin* GetCurentHandSkin() const;
    /// `defaultPrice` when the glass has an entry, else its price.
    int GetJuiceGlassPriceOrDefaultIfUnlocked(const JuiceGlass& juiceGlass, int defaultPrice) const;
    /// `defaultPrice` when the effect has an entry, else its price.
    int GetCocktailEffectPriceOrDefaultIfUnlocked(const CocktailEffect& cocktailEffect, int defaultPrice) const;
    /// Slice then umbrella decorations without an entry, as records on the right, not unlocked.
    std::vector<Decor> GetLockedDecorations() const;
    /// Slice then umbrella decorations with an entry, as records on the right, unlocked.
    std::vector<Decor> GetAllUnlockedDecorations() const;
    /// The picture of a decoration in the 2D decoration set; empty when there is none.
    SpriteName GetSpriteForDecoration(DecorationCollection::DecorType decorType, const std::string& name) const;
    /// The voice group of a kind of voice (the male group for anything unknown).
    const VoiceGroup& GetVoiceGroup(CustomerVoiceType voiceType) const;
    /// The sound group of the sound table with that field name ("UiElementAppearSmall"); null when
    /// there is none.
    SoundGroup FindSoundGroup(const std::string& name) const;
    /// The slot of the sound table with that field name; null when there is none.
    SoundGroup* SoundGroupSlot(const std::string& name);
    /// The field names of the sound table's groups, in declaration order.
    static const std::vector<std::string>& SoundGroupNames();

    /// The first blendable that is not always owned and has no entry; null when all are owned.
    std::shared_ptr<Vegetable> GetClosestVegetableToUnlock() const;

    // Stage content picks: the same saved level gives every caller the same answer.

    /// The playable levels: the remote set when there is one, else the authored levels, without
    /// generator entries.
    std::vector<std::shared_ptr<GameLevel>> GetLevels() const;
    /// The glass of the current stage (when owned) or one drawn with the level as seed.
    JuiceGlass* GetStageGlass(bool fromStage, bool levelComplete) const;
    /// The decoration of the current stage, or one of the owned decorations drawn with the level
    /// as seed; none (an unset name) when no decoration is owned.
    std::optional<Decor> GetStageDecor(bool levelComplete) const;
    /// The rotten effect for a Frank customer, else the stage's effect (the current stage when
    /// none is given).
    CocktailEffect* GetStageCocktailEffect(const GameStage* gameStage) const;
    /// The first progression skin not owned and not skipped, else a money prize.
    std::shared_ptr<IUnlockable> GetLevelProgressionUnlockable() const;
    /// A uniformly drawn random-offer skin that has no entry, or null.
    Skin* GetRandomOfferReward() const;

    /// The picks as functions of explicit inputs (the visit and the level), so they can be asked
    /// without a scene.
    JuiceGlass* PickStageGlass(const GameStage* stage, int level, bool fromStage, bool levelComplete) const;
    std::optional<Decor> PickStageDecor(const GameLevel* level, GameStage* stage, int overallLevel,
                                        bool levelComplete) const;
    CocktailEffect* PickStageCocktailEffect(const GameStage* stage, const Customer* customer) const;

    /// The current catalogue's display name for a category, else `fallback`.
    template <class Key>
    static std::string CategoryName(std::map<Key, std::string> Strings::*table, Key key, std::string fallback) {
        if (const Strings* strings = CurrentStrings()) {
            auto found = (strings->*table).find(key);
            if (found != (strings->*table).end()) return found->second;
        }
        return fallback;
    }

private:
    static const Strings* CurrentStrings();
    void CocktailsToLevels();

    std::vector<engine::Ref<UnlockableTag>> SliceTags() const;
    std::vector<engine::Ref<UnlockableTag>> UmbrellaTags() const;
    std::vector<engine::Ref<UnlockableTag>> SlicesThenUmbrellas() const;
    std::vector<Decor> DecorationRecords(bool withEntry) const;

};
