// The parsed and checked content set: plain descriptions of every authored asset and template,
// read from assets/*.json before anything is built.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LuckyWheelContent.h"
#include "data/IUnlockable.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"

namespace engine {
class Sound;
}

namespace content {

/// A material of the content's material library.
struct MaterialDef {
    std::string name;
    std::string shader = "Standard";
    int renderQueue = 2000;
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, engine::Color> colors;
};

/// A drawn part of a template: a primitive mesh with a material of the library.
struct ModelDef {
    std::string mesh = "Cube";
    engine::Vector3 size{1, 1, 1};
    engine::Vector3 position{};
    std::string material;
};

/// A particle effect template (the catalogue's effects).
struct EffectDef {
    std::string name;
    float lifetime = 1;
    bool loop = false;
    engine::Color color = engine::Color::white();
    bool stream = false;        ///< A stream with a floor where it lands.
    engine::Vector3 floor{};    ///< The floor's local position (streams).
};

/// A sound group with its clips.
struct SoundGroupDef {
    int type = 0;
    float volume = 1, pitch = 1, minVelocity = 0, maxVelocity = 0;
    std::vector<std::string> clips;  ///< Clip names (each the name of a sound of sounds.json).
};

struct VoiceGroupDef {
    float minPitch = 1, maxPitch = 1;
    std::map<std::string, SoundGroupDef> groups;  ///< greetVoice, sadVoice, ...
};

/// A reference by unlockable type and name.
struct TypedName {
    UnlockableType type = UnlockableType::None;
    std::string name;
};

/// What every skin template carries.
struct SkinDef {
    std::string name;
    bool isUnlockedFromStart = false;
    float luckyWheelWeight = 1;
    int unlockablePrice = 0;
    bool isProgressionUnlockOnly = false;
    std::string luckyWheelSprite, luckyWheelPrizeSprite, rewardDisplayName;
    std::optional<engine::Vector3> luckyWheelPosition, luckyWheelRotation, luckyWheelScale, luckyWheelPrizeScale,
        progressionRewardScale, rewardScreenPosition, rewardScreenRotation, rewardScreenScale;
    std::vector<ModelDef> models;
    /// The reward fill: a renderer between two points.
    bool hasFill = false;
    engine::Vector3 fillBottom{}, fillTop{}, percentPoint{};
    std::string fillMaterial;
    std::optional<ModelDef> shadow;
};

struct BlendableSkinDef : SkinDef {
    float height = 1;
    bool usePerfectLine = false;
    float perfectPoint = -0.2f;
    float perfectAreaHeight = 0.2f;
    engine::Color perfectColor{1, 1, 1, 0.6f};
    bool rotten = false;  ///< Carries the rot particles.
    engine::Color rotColor{0.4f, 0.6f, 0.2f, 1};
};

struct BlenderSkinDef : SkinDef {
    int category = 0;
    bool showInInventory = true;
    engine::Vector3 top{}, blade{}, lowest{}, stream{};
};

struct HandSkinDef : SkinDef {
    int category = 0;
    bool showInInventory = true;
    engine::Vector3 top{}, bottom{};
    engine::Color bloodColor{1, 0, 0, 1};
    engine::Color friendlyBloodColor = engine::Color::yellow();
    engine::Color handBloodyInsideColor = engine::Color::yellow();
    engine::Color handFriendlyInsideColor = engine::Color::yellow();
};

struct TableSkinDef : SkinDef {
    engine::Vector3 glassPoint{};
    std::vector<int> palettes;  ///< Palette types present, in order.
    int activeObjectCount = 1;
    int backgroundVariations = 0;
};

struct GlassDef : SkinDef {
    int glassType = 0;
    int category = 0;
    bool showInInventory = true;
    engine::Vector3 bottom{}, top{};
    std::string uiElement;
    bool drinkingStraw = false;
};

struct DecorDef {
    std::string name;
    UnlockableType type = UnlockableType::None;
    int price = 0;
    bool isUnlockedFromStart = false;
    bool isProgressionUnlockOnly = false;
    bool isSpecial = false;
    bool showInInventory = true;
    int category = 0;
    float luckyWheelWeight = 1;
    std::string luckyWheelSprite, luckyWheelPrizeSprite, whiteIcon, picture;
    ModelDef model;
};

struct CocktailEffectDef {
    std::string name;
    std::string stageBackground, uiIcon, whiteIcon;
    bool isUnlockedFromStart = false;
    int unlockablePrice = 0;
    bool isProgressionUnlockOnly = false;
    float luckyWheelWeight = 1;
    engine::Color color = engine::Color::white();
    std::string appearSound;  ///< Name of one of the catalogue's sound groups; empty for none.
};

struct VegetableDef {
    std::string name;
    std::string skin, rottenSkin;
    int category = 0;
    bool alwaysUnlocked = false, isSpecial = false, isProgressionUnlockOnly = false, showInInventory = true;
    float price = 0;
    engine::Color color = engine::Color::yellow(), rottenColor = engine::Color::yellow(),
                  effectsColor = engine::Color::yellow();
    std::string uiIcon, rottenUiIcon, luckyWheelUiIcon;
    bool useDefaultCurve = true;
    engine::AnimationCurve blendingCurve;
    float blendTimeMultiplier = 1, rottenBlendTimeMultiplier = 1;
    std::pair<float, float> handOffsetRange{0, 0.2f};
};

struct MoneyDef {
    std::string name;
    int amount = 0;
    float luckyWheelWeight = 1;
    std::string luckyWheelSprite, luckyWheelPrizeSprite, whiteIcon;
    bool isSingleOnNormalLuckyWheel = false, isSingleOnMegaLuckyWheel = false;
};

struct FreeSpinDef {
    std::string name;
    int spinCount = 1;
    std::string luckyWheelBgSprite, luckyWheelPrizeSprite;
};

struct EnvironmentDef {
    std::string name, blender, hand, table;
    std::string blenderOverrideMaterial, handOverrideMaterial, tableOverrideMaterial;
};

/// A family of customer looks: a body, alternative heads (each with its hair and the mouth point
/// of the puke stream), tops and trousers.
struct CustomerLooksDef {
    struct Head {
        ModelDef model;
        std::optional<engine::Vector3> mouth;
        std::vector<ModelDef> hair;
    };
    ModelDef body;
    std::vector<Head> heads;
    std::vector<ModelDef> tops, pants;
};

struct CustomerDef {
    std::string name;
    int type = 0;
    int voice = 0;
    float walkSpeed = 8;
    int lineIdleIndex = 0;
    /// Name of the look set; empty for none (no head, top or trousers).
    std::string looks;
    bool barCharacter = false;
    bool sittingCharacter = false;
    /// Offers the lucky box after a good drink, with its chest's colours.
    bool luckyBox = false;
    engine::Color chestBackgroundColor = engine::Color::white();
    engine::Color chestShadowColor = engine::Color::white();
};

struct StageDef {
    std::string title;
    int maxReward = 50;
    std::vector<std::pair<std::string, int>> tasks;
    std::string glass, effect;
    std::vector<std::string> customers, decorations;
    bool randomPosition = true;
    int decorationPosition = 0;
    bool randomSpawn = false;
    std::pair<int, int> randomTaskCount{1, 1};
};

struct LevelDef {
    std::string name;
    std::string environment;
    std::vector<StageDef> stages;
};

struct CocktailDef {
    std::string name;
    bool isGenerator = false;
    int generatorFromLevel = 0;
    std::string environment, title;
    int price = 10;
    std::string glass, effect;
    std::vector<std::string> customers, decorations, vegetables, randomCocktails;
    bool randomPosition = true;
    int decorationPosition = 0;
};

struct UpgradeLevelDef {
    float incomeModifier = 0;
    int price = 0;
    std::string levelModel, backgroundPattern;
};

struct FixtureDef {
    std::string name;
    std::string role;  ///< "bar", "roof", "table" or "other".
    int incomeType = 0;
    float baseIncome = 1;
    engine::Vector3 position{};
    bool upgradeEffect = false;  ///< Shows the catalogue's bar upgrade effect when upgraded.
    std::vector<UpgradeLevelDef> levels;
};

/// The model of one fixture level.
struct BarModelDef {
    std::vector<ModelDef> parts, highlight, hideInGame, clouds;
};

/// A background pattern: its colour and the meshes drawn with its material.
struct BackgroundPatternDef {
    engine::Color color = engine::Color::white();
    std::vector<ModelDef> parts;
};

/// A patron at a table: a copy of a customer template.
struct PatronDef {
    std::string table, customer;
    bool sitting = true;
    engine::Vector3 position{}, endWalkPosition{};
};

struct BarDef {
    std::string name = "Bar";
    std::vector<engine::Vector3> gameViewPoints, barViewPoints;
    engine::Vector3 randomOfferSpawnPoint{}, day2Customer1StartPoint{}, day2Customer2StartPoint{};
    std::vector<FixtureDef> fixtures;
    std::map<std::string, BarModelDef> models;
    std::map<std::string, BackgroundPatternDef> patterns;
    std::vector<ModelDef> hideInGameMode;
    std::vector<PatronDef> patrons;
};

/// A camera pose of one game state.
struct CameraPoseDef {
    engine::Vector3 offset{0, 0, 0}, rotation{51, 0, 0};
    float distance = 8, fieldOfView = 41;
};

/// Everything the content files hold, checked: every name resolves.
struct ContentSet {
    std::string folder;
    std::map<std::string, MaterialDef> materials;
    std::map<std::string, std::string> sprites;               ///< Catalogue field -> sprite name.
    std::map<std::string, std::string> catalogueMaterials;    ///< Catalogue field -> library material.
    std::map<std::string, engine::AnimationCurve> curves;
    std::map<std::string, engine::Color> colors;
    std::map<std::string, std::vector<std::string>> phrases;
    std::map<int, std::string> vegetableCategoryNames, juiceGlassCategoryNames, decorationCategoryNames;
    std::map<std::string, std::shared_ptr<const engine::Sound>> sounds;  ///< Clip name -> its sound (sounds.json).
    std::map<std::string, std::string> soundClips;                     ///< Field -> clip name.
    std::map<std::string, SoundGroupDef> soundGroups;                  ///< Field -> group.
    std::map<std::string, VoiceGroupDef> voiceGroups;
    float bleepCooldown = 0.1f;
    std::map<std::string, EffectDef> effects;  ///< Catalogue field -> effect template.
    std::string uiCoin, glassChangeEffect;
    std::vector<engine::Color> orderCardTints;  ///< Backgrounds of the normal order cards.
    std::vector<std::string> uiTemplates;      ///< Templates only named here (the UI builds them).
    BarDef bar;
    std::map<int, CameraPoseDef> cameraPoses;  ///< By game-state value.

    std::vector<BlenderSkinDef> blenders;
    std::vector<HandSkinDef> hands;
    std::vector<TableSkinDef> tables;
    std::vector<GlassDef> glasses;
    std::vector<BlendableSkinDef> blendableSkins;
    std::vector<VegetableDef> vegetables;
    std::vector<DecorDef> decorations;
    std::vector<CocktailEffectDef> cocktailEffects;
    std::map<std::string, CocktailEffectDef> specialEffects;  ///< rottenCocktailEffect, yeti..., ...
    std::vector<MoneyDef> money;
    std::vector<FreeSpinDef> freeSpins;
    std::vector<EnvironmentDef> environments;
    std::map<std::string, CustomerLooksDef> customerLooks;
    std::vector<CustomerDef> customers;
    std::vector<LevelDef> tutorialLevels, levels;
    std::vector<CocktailDef> cocktails;
    std::vector<std::vector<TypedName>> luckyWheelPath;
    std::vector<TypedName> levelProgressionPath;
    std::string normalMoney, bigMoney;
    std::vector<TypedName> chestBoxSkins, randomOfferRewards;
    std::vector<std::string> bonusLevelVegetables;
    std::vector<LuckyWheelDef> luckyWheels;
};

}  // namespace content
