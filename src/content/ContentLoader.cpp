// Reading assets/*.json into a checked ContentSet.
//
// Why the shipped numbers blend the way they do (default tuning: blend time 5 s, good score 0.95,
// perfect point at 0.95 of a blendable without a band, descent 6 u/s before the blade reaches the
// blendable and 1.5 u/s after it is gone):
// - The blender's top point stands at y 3 and its blade at y 0.5; the hand rests at the top point
//   (lowest point 0.3 + at most 1.2 + 0.2 of blendable stays below 3), and a blendable of height
//   0.6..1.2 hangs 0..0.2 below the hand, so a press reaches the blendable's bottom within about
//   0.3 s at 6 u/s.
// - From there the cut follows the blending curve from 0 to 1 over 5 s times the blendable's
//   multiplier. Without a band the score is cut / 0.95, which reaches 0.95 at a cut of 0.9025:
//   releasing in the last tenth of the stroke (about 0.5 s at multiplier 1) counts the blendable.
//   With a band of height 0.2 centred 0.2 below the top of a blendable of height 1, the score
//   reaches 0.95 at a cut of 0.665 and is 1 inside the band (cut 0.7..0.9): a perfect.
// - Holding on, the blade passes the blendable's top with the hand 0..0.2 above it; at 1.5 u/s
//   the blade meets the hand's bottom point (the hand's origin) within 0.13 s and cuts the finger;
//   the hand's top point 1.6 above gives the finger-cut fraction; once the blade is 0.1 into the
//   hand the deep cut speeds the descent to 2 u/s and 2 units in the level is lost.
// The content tests check these numbers against the shipped files.

#include "content/ContentLoader.h"

#include <algorithm>
#include <set>

#include "content/ContentSet.h"
#include "data/ResourceManager.h"
#include "content/SoundContent.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace content {

namespace {

// The lists down to INCOME_TYPES hold names in value order. Field::Enum compares the text exactly
// and returns its position, so "Sweets" is stored as 2 and "sweets" fails the load. Inserting or
// moving a name shifts the number stored for the names after it, so a list has to stay in step
// with the code that reads those numbers. An absent field is not looked up here; it takes the
// fallback given at the call.
const std::vector<std::string> VEGETABLE_CATEGORIES = {"Vegetables", "Fruit", "Sweets", "Meat",
                                                       "Robot",      "Witch", "Yeti",   "Adolfo"};
const std::vector<std::string> BLENDER_CATEGORIES = {"Simple", "Special"};
const std::vector<std::string> HAND_CATEGORIES = {"Normies", "Hipsters", "Jacks", "Aces"};
const std::vector<std::string> GLASS_CATEGORIES = {"Glassware", "Special"};
const std::vector<std::string> GLASS_TYPES = {"Simple", "Cocktail", "Wine"};
const std::vector<std::string> DECOR_CATEGORIES = {"Slices", "Umbrellas", "Specials"};
// "Normal" has to stay first: ParseCustomers recognises a normal customer by the stored value 0,
// which is also what a customer without a "type" receives.
const std::vector<std::string> CUSTOMER_TYPES = {"Normal", "Witch", "Robot", "Yeti", "Frank", "Mexican"};
const std::vector<std::string> VOICE_TYPES = {"Male", "Female", "Robot", "Monster"};
const std::vector<std::string> SOUND_GROUP_TYPES = {"One", "Random", "Sequence", "Velocity", "RandomNotLast"};
const std::vector<std::string> POSITIONS = {"Left", "Right"};
const std::vector<std::string> PALETTES = {"Day", "Dusk", "Night"};
const std::vector<std::string> INCOME_TYPES = {"Add", "Increase"};

// The lists from here on are mostly JSON keys that the parser looks up one by one, not values a
// field may hold. Adding a key makes it compulsory in the content files, because the reading code
// fails on an absent entry; COLOR_FIELDS is the exception. Their order decides only which missing
// key is reported first.
const std::vector<std::string> SPRITE_FIELDS = {
    "settingsButtonEnabled", "settingsButtonDisabled", "activeUpgradeButton", "inactiveUpgradeButton",
    "adUpgradeButton",       "coinIcon",               "inactiveCoinIcon",    "moneyIcon",
    "wheelIcon",             "luckyWheelMoneyIcon",    "luckyWheelPrizeMoneyIcon", "levelProgressionMoneyIcon",
    "emptyItem"};
const std::vector<std::string> MATERIAL_FIELDS = {"levelRewardGlassMaterial", "bloodyBlade",    "jarBlood",
                                                  "jarBloodFriendly",         "envDayMaterial", "envDuskMaterial",
                                                  "cloudDayMaterial",         "cloudDuskMaterial"};
const std::vector<std::string> CURVE_FIELDS = {"blending",       "blending2",      "blending3", "blending4",
                                               "juiceSplatterX", "juiceSplatterY", "luckyWheelCharComeInRotation"};
// These colours are optional. One that is absent or null leaves no entry in the set's colour map,
// so code that reads the map cannot count on finding the key.
const std::vector<std::string> COLOR_FIELDS = {"blood", "rewardFill", "handFriendlyInside", "handBloodyInside"};
const std::vector<std::string> PHRASE_FIELDS = {
    "fingerCutPhrases", "gameOverPhrases", "perfectPhrases", "greatPhrases",      "goodPhrases",
    "badPhrases",       "yuckPhrases",     "luckyWheelPhrases", "normalHeaders", "rottenHeaders",
    "rottenBlendables", "frankRottenBlendables"};
const std::vector<std::string> CLIP_FIELDS = {"blenderIdleLoop",   "blenderBlendLoop",  "ambientLoop",
                                              "mainMenuMusic",     "presentFruitMusic", "luckyWheelMusic",
                                              "ingameMusic",       "ingameMusicSpecial"};
// The position of a state is the key of its camera pose, so "GameOver" is stored under 3.
// ParseCamera demands a pose for each of these states, which means a new state here also needs a
// pose in the catalogue.
const std::vector<std::string> GAME_STATES = {"None",       "MainMenu",           "Gameplay",      "GameOver",
                                              "LevelComplete", "BarUpgrade",     "BarUpgradeTutorial",
                                              "StageComplete", "Decoration",     "RewardLuckyWheel", "RandomOffer"};
const std::vector<std::string> VOICE_FIELDS = {"maleVoiceGroup", "femaleVoiceGroup", "robotVoiceGroup",
                                               "monsterVoiceGroup"};
// Each of the four voices must define all six of these groups, so the catalogue holds 24 voice
// sound groups and a missing one stops the load.
const std::vector<std::string> VOICE_GROUP_FIELDS = {"greetVoice", "sadVoice",        "pukeGroup",
                                                     "happyGroup", "drinkSoundGroup", "offerVoice"};
const std::vector<std::string> EFFECT_FIELDS = {
    "coinCollect", "confettiEffect", "rewardUnlockedEffect", "rewardDueDropsEffect", "blenderStream",
    "blenderVegetableTop", "drippingJuice", "lightGoreFriendly", "lightGore", "heavyGore", "heavyGoreFriendly",
    "drippingBlood", "puke", "barUpgradeEffect"};
const std::vector<std::string> SPECIAL_EFFECT_FIELDS = {"rottenCocktailEffect", "yetiCocktailEffect",
                                                        "robotCocktailEffect", "witchCocktailEffect",
                                                        "mexicanCocktailEffect"};

}  // namespace

namespace {

/// Reads the content files and checks the names between them.
class Parser {
public:
    // The default member initialisers run before this body, so set_ already points to an empty
    // ContentSet here.
    explicit Parser(std::string folder) : folder_(std::move(folder)) { set_->folder = folder_; }

    // Files are read in dependency order: each step fills set_ and the name sets that later steps
    // check their references against. Moving a step ahead of one it depends on would turn good
    // names into "unknown" errors. Any ContentError leaves through here and the half-filled set
    // goes with the parser, so a caller receives a complete set or none.
    std::shared_ptr<const ContentSet> Run() {
        // Sounds come first because ClipName looks up each clip in set_->sounds. Were the
        // catalogue read earlier, every clip would be logged as silent.
        set_->sounds = ParseSounds(ContentFile::Read(folder_, "sounds.json").Root());
        // The catalogue is held in a variable because it is used twice and because the patron
        // fields kept for CheckPatrons point into its document. The other files can be
        // temporaries: a temporary lives until the end of its full statement, which covers the
        // whole parsing call.
        const ContentFile catalogue = ContentFile::Read(folder_, "catalogue.json");
        ParseCatalogueBasics(catalogue.Root());
        ParseSkins(ContentFile::Read(folder_, "skins.json").Root());
        ParseBlendables(ContentFile::Read(folder_, "blendables.json").Root());
        ParseDecorations(ContentFile::Read(folder_, "decorations.json").Root());
        ParseCocktailEffects(ContentFile::Read(folder_, "cocktail_effects.json").Root());
        ParsePrizes(ContentFile::Read(folder_, "prizes.json").Root());
        ParseEnvironments(ContentFile::Read(folder_, "environments.json").Root());
        ParseCustomers(ContentFile::Read(folder_, "customers.json").Root());
        // Patrons sit in the catalogue but name customers from customers.json, so their check has
        // to wait until ParseCustomers has filled customerNames_.
        CheckPatrons();
        ParseLevels(ContentFile::Read(folder_, "levels.json").Root());
        ParseUnlockPaths(ContentFile::Read(folder_, "unlock_paths.json").Root());
        // The second half of the catalogue refers to skins, money prizes and blendables, whose
        // names are known only after their own files have been read.
        ParseCatalogueLists(catalogue.Root());
        // The wheels are parsed by a separate function that receives the filled set and a callback
        // into ClaimTemplateName, so names claimed there are tested against the same registry as
        // those claimed here.
        set_->luckyWheels = ParseLuckyWheels(ContentFile::Read(folder_, "lucky_wheels.json").Root(), *set_,
                                             [this](const Field& field, const std::string& name) { ClaimTemplateName(field, name); });
        return set_;
    }

private:
    // ---- helpers ---------------------------------------------------------------------------------

    /// Template names share one registry, so they must be unique across every kind.
    void ClaimTemplateName(const Field& field, const std::string& name) {
        // insert() reports false in its second member when the name was already in the set, so one
        // call both tests and records the name. Because the set spans files, a glass and a
        // customer with the same name collide even though neither list repeats a name.
        if (!templateNames_.insert(name).second) field.Fail("the template name \"" + name + "\" is used twice");
    }

    // Uniqueness within one list, with the caller's set deciding how far that list reaches. The
    // same call fills the set that MustName later checks references against, so dropping it would
    // also make valid references fail.
    static void Unique(std::set<std::string>& names, const Field& field, const std::string& name) {
        if (!names.insert(name).second) field.Fail("the name \"" + name + "\" is used twice in this list");
    }

    // The check passes only for names already recorded, so the list being referred to must have
    // been read first. `what` completes the message, as in: names an unknown hand skin "X".
    static void MustName(const std::set<std::string>& names, const Field& field, const std::string& name,
                         const std::string& what) {
        if (!names.count(name)) field.Fail("names an unknown " + what + " \"" + name + "\"");
    }

    // Looks in the materials read so far. Models in the catalogue and in skins.json can therefore
    // use catalogue materials only, while customer models can also use those added by
    // customers.json.
    std::string MaterialName(const Field& field) const {
        std::string name = field.RequiredString();
        if (!set_->materials.count(name)) field.Fail("names an unknown material \"" + name + "\"");
        return name;
    }

    // An absent or null field gives an empty string, meaning no material was named. A field that
    // is present still has to name a known material, so an empty string written in the file is
    // refused by RequiredString.
    std::string OptionalMaterialName(const Field& field) const {
        return field.present() ? MaterialName(field) : std::string();
    }

    // Mesh, size and position have defaults but the material does not. Calling this on an absent
    // field therefore fails at its "material" key, which is what makes a model compulsory wherever
    // no present() check comes first.
    ModelDef Model(const Field& field) const {
        ModelDef model;
        model.mesh = field["mesh"].String("Cube");
        model.size = field["size"].Vec3({1, 1, 1});
        model.position = field["position"].Vec3({});
        model.material = MaterialName(field["material"]);
        return model;
    }

    // A clip name; one without a sound is allowed (it plays silent) but said once.
    std::string ClipName(const Field& field) {
        std::string name = field.RequiredString();
        // The order of the two tests matters: only a clip without a sound enters silentClips_, and
        // only its first entry there gives a true result. A silent clip used by five groups is
        // logged once, with the path of its first use.
        if (!set_->sounds.count(name) && silentClips_.insert(name).second)
            engine::Debug::LogWarning(field.file() + ": " + field.path() + ": no sound for the clip \"" + name +
                                      "\" in sounds.json; it plays silent");
        return name;
    }

    SoundGroupDef SoundGroup(const Field& field) {
        // Reports the group itself. Without this an absent group would run through the defaults
        // and be reported at its empty "clips" list, which points the author to the wrong place.
        if (!field.present()) field.Fail("missing");
        SoundGroupDef group;
        // Enum<int> yields the position in SOUND_GROUP_TYPES, so "Sequence" becomes 2 and a group
        // without a type becomes 0, "One".
        group.type = static_cast<int>(field["type"].Enum<int>(SOUND_GROUP_TYPES, 0));
        group.volume = field["volume"].Float(1);
        group.pitch = field["pitch"].Float(1);
        group.minVelocity = field["minVelocity"].Float(0);
        group.maxVelocity = field["maxVelocity"].Float(0);
        for (const Field& clip : field["clips"].Items()) group.clips.push_back(ClipName(clip["name"]));
        if (group.clips.empty()) field["clips"].Fail("a sound group needs at least one clip");
        return group;
    }

    // Fills the part shared by blenders, hands, tables, glasses and blendable skins; the caller
    // then reads the fields of its own kind into the same object. The name is claimed as a
    // template here, so callers must not claim it again or the second claim would fail as a
    // duplicate.
    void Skin(const Field& field, SkinDef& skin) {
        skin.name = field["name"].RequiredString();
        ClaimTemplateName(field["name"], skin.name);
        skin.isUnlockedFromStart = field["isUnlockedFromStart"].Bool(false);
        skin.luckyWheelWeight = field["luckyWheelWeight"].NonNegativeFloat(1);
        skin.unlockablePrice = field["price"].NonNegativeInt(0);
        skin.isProgressionUnlockOnly = field["isProgressionUnlockOnly"].Bool(false);
        skin.luckyWheelSprite = field["luckyWheelSprite"].String();
        skin.luckyWheelPrizeSprite = field["luckyWheelPrizeSprite"].String();
        skin.rewardDisplayName = field["rewardDisplayName"].String();
        // Leaves the optional empty when the key is absent, so "not given" stays distinct from an
        // authored [0, 0, 0]. The empty fallback passed to Vec3 is not reached, since presence has
        // just been tested.
        auto optionalVec = [&](const char* key, std::optional<engine::Vector3>& out) {
            if (field[key].present()) out = field[key].Vec3({});
        };
        optionalVec("luckyWheelPosition", skin.luckyWheelPosition);
        optionalVec("luckyWheelRotation", skin.luckyWheelRotation);
        optionalVec("luckyWheelScale", skin.luckyWheelScale);
        optionalVec("luckyWheelPrizeScale", skin.luckyWheelPrizeScale);
        optionalVec("progressionRewardScale", skin.progressionRewardScale);
        optionalVec("rewardScreenPosition", skin.rewardScreenPosition);
        optionalVec("rewardScreenRotation", skin.rewardScreenRotation);
        optionalVec("rewardScreenScale", skin.rewardScreenScale);
        for (const Field& model : field["models"].Items()) skin.models.push_back(Model(model));
        if (skin.models.empty()) field["models"].Fail("a skin needs at least one model");
        // The presence of a "fill" object is itself the switch for hasFill. Once it is there its
        // material is compulsory, while the points fall back to a column from [0, 0, 0] up to [0,
        // 1, 0].
        if (Field fill = field["fill"]; fill.present()) {
            skin.hasFill = true;
            skin.fillBottom = fill["bottom"].Vec3({});
            skin.fillTop = fill["top"].Vec3({0, 1, 0});
            skin.percentPoint = fill["percentPoint"].Vec3({});
            skin.fillMaterial = MaterialName(fill["material"]);
        }
        if (field["shadow"].present()) skin.shadow = Model(field["shadow"]);
    }

    // Reads a {type, name} pair and checks the name against the list of that type only, so a glass
    // name given with type "Hand" is refused. The blender, hand, table, glass, vegetable, money
    // and free spin names must all have been read before this is called.
    TypedName Typed(const Field& field) const {
        TypedName typed;
        if (!TryParseUnlockableType(field["type"].RequiredString(), typed.type))
            field["type"].Fail("unknown unlockable type \"" + field["type"].String() + "\"");
        typed.name = field["name"].RequiredString();
        const std::set<std::string>* names = nullptr;
        // Picks the name set that belongs to the type. Types without a case, such as the
        // decorations, end in Fail, which does not return, so `names` is set whenever the switch
        // is left.
        switch (typed.type) {
            case UnlockableType::Hand: names = &handNames_; break;
            case UnlockableType::Blender: names = &blenderNames_; break;
            case UnlockableType::Glass: names = &glassNames_; break;
            case UnlockableType::Table: names = &tableNames_; break;
            case UnlockableType::Blendable: names = &vegetableNames_; break;
            case UnlockableType::Money: names = &moneyNames_; break;
            case UnlockableType::FreeSpin: names = &freeSpinNames_; break;
            default: field["type"].Fail("this list cannot hold items of type \"" + field["type"].String() + "\"");
        }
        MustName(*names, field["name"], typed.name, field["type"].String() + " item");
        return typed;
    }

    // Typed runs first, so an unknown name is reported before an unsuitable type. Of the seven
    // types Typed accepts, the three refused here leave Hand, Blender, Table and Glass.
    TypedName TypedSkin(const Field& field) const {
        TypedName typed = Typed(field);
        if (typed.type == UnlockableType::Money || typed.type == UnlockableType::FreeSpin ||
            typed.type == UnlockableType::Blendable)
            field["type"].Fail("expected a skin (Hand, Blender, Table or Glass)");
        return typed;
    }

    // ---- files ------------------------------------------------------------------------------------

    void ParseMaterials(const Field& materials) {
        // The member key is the material's name. This runs for catalogue.json and again for
        // customers.json and adds to the same map, so a customer material cannot replace a
        // catalogue one: the duplicate check below fails instead.
        for (const auto& [name, field] : materials.Members()) {
            MaterialDef material;
            material.name = name;
            material.shader = field["shader"].String("Standard");
            material.renderQueue = field["renderQueue"].Int(2000);
            // The keys inside "floats", "ints" and "colors" are taken as written and not checked
            // against a list. A null value reads as absent and is stored as 0 or as the default
            // colour.
            for (const auto& [key, value] : field["floats"].Members()) material.floats[key] = value.Float(0);
            for (const auto& [key, value] : field["ints"].Members()) material.ints[key] = value.Int(0);
            for (const auto& [key, value] : field["colors"].Members()) material.colors[key] = value.Colour({});
            if (set_->materials.count(name)) field.Fail("the material name \"" + name + "\" is used twice");
            set_->materials[name] = std::move(material);
        }
    }

    // Reads the part of the catalogue that depends on nothing but sounds.json. Materials lead
    // because everything after them that names a material is checked against that map, and the
    // sound groups must be in place before cocktail effects name them.
    void ParseCatalogueBasics(const Field& root) {
        ParseMaterials(root["materials"]);
        // Materials the templates give their fixed parts (blades, splatters, liquids, bones).
        for (const char* name : {"BlenderBlade", "BladeSwirl", "BloodSplatter", "JuiceSplatter", "HandBone", "GlassLiquid",
                                 "GlassLiquidTop"})
            if (!set_->materials.count(name)) root["materials"][name].Fail("missing: the templates need this material");
        for (const std::string& key : SPRITE_FIELDS) set_->sprites[key] = root["sprites"][key].RequiredString();
        for (const std::string& key : MATERIAL_FIELDS)
            set_->catalogueMaterials[key] = MaterialName(root["catalogueMaterials"][key]);
        for (const std::string& key : CURVE_FIELDS) {
            // Checked by hand because Curve would return its fallback for an absent key, and an
            // empty curve would then enter the set without an error.
            Field curve = root["curves"][key];
            if (!curve.present()) curve.Fail("missing");
            set_->curves[key] = curve.Curve({});
        }
        for (const std::string& key : COLOR_FIELDS)
            if (root["colors"][key].present()) set_->colors[key] = root["colors"][key].Colour({});
        {
            const Field tints = root["colors"]["orderCardTints"];
            for (const Field& tint : tints.Items()) set_->orderCardTints.push_back(tint.Colour({}));
            if (set_->orderCardTints.empty()) tints.Fail("needs at least one colour");
        }
        for (const std::string& key : PHRASE_FIELDS) {
            Field list = root["phrases"][key];
            set_->phrases[key] = list.Strings();
            if (set_->phrases[key].empty()) list.Fail("needs at least one phrase");
        }
        // Turns an object keyed by category name into a map keyed by category index: a "Meat"
        // member is stored under 3. Categories left out get no entry, and a key outside the list
        // fails, which catches misspellings that would otherwise be dropped.
        auto categoryNames = [&](const Field& field, const std::vector<std::string>& names, std::map<int, std::string>& out) {
            for (const auto& [key, value] : field.Members()) {
                auto found = std::find(names.begin(), names.end(), key);
                if (found == names.end()) field.Fail("unknown category \"" + key + "\"");
                out[static_cast<int>(found - names.begin())] = value.RequiredString();
            }
        };
        categoryNames(root["strings"]["vegetableCategoryNames"], VEGETABLE_CATEGORIES, set_->vegetableCategoryNames);
        categoryNames(root["strings"]["juiceGlassCategoryNames"], GLASS_CATEGORIES, set_->juiceGlassCategoryNames);
        categoryNames(root["strings"]["decorationCategoryNames"], DECOR_CATEGORIES, set_->decorationCategoryNames);

        const Field sounds = root["sounds"];
        for (const std::string& key : CLIP_FIELDS) set_->soundClips[key] = ClipName(sounds["clips"][key]["name"]);
        // The compulsory group keys come from ResourceManager instead of a list in this parser, so
        // a name added there must also gain a group in the catalogue or loading fails.
        for (const std::string& key : ResourceManager::SoundGroupNames()) set_->soundGroups[key] = SoundGroup(sounds["groups"][key]);
        // minPitch and maxPitch both default to 1, so a voice that gives neither has a pitch range
        // of a single value.
        for (const std::string& key : VOICE_FIELDS) {
            Field voice = sounds["voices"][key];
            VoiceGroupDef group;
            group.minPitch = voice["minPitch"].Float(1);
            group.maxPitch = voice["maxPitch"].Float(1);
            for (const std::string& groupKey : VOICE_GROUP_FIELDS) group.groups[groupKey] = SoundGroup(voice[groupKey]);
            set_->voiceGroups[key] = std::move(group);
        }
        set_->bleepCooldown = sounds["bleepCooldown"].Float(0.1f);

        for (const std::string& key : EFFECT_FIELDS) {
            Field field = root["effects"][key];
            EffectDef effect;
            effect.name = field["name"].RequiredString();
            ClaimTemplateName(field["name"], effect.name);
            effect.lifetime = field["lifetime"].Float(1);
            effect.loop = field["loop"].Bool(false);
            effect.color = field["color"].Colour(engine::Color::white());
            // Decided by the JSON key and not by the effect's authored "name". Renaming the effect
            // in the catalogue keeps its stream flag, while changing the key in EFFECT_FIELDS
            // without changing it here would clear the flag.
            effect.stream = key == "blenderStream" || key == "puke";
            effect.floor = field["floor"].Vec3({0, -1, 0});
            set_->effects[key] = effect;
        }
        // These two are names only and carry no further data, yet they take a place in the
        // template registry, so a skin or an effect cannot reuse them.
        set_->glassChangeEffect = root["templates"]["glassChangeEffect"].RequiredString();
        ClaimTemplateName(root["templates"]["glassChangeEffect"], set_->glassChangeEffect);
        set_->uiCoin = root["templates"]["UICoin"].RequiredString();
        ClaimTemplateName(root["templates"]["UICoin"], set_->uiCoin);
        // The coin and each glass's "uiElement" share this list. The coin goes in first, since the
        // glasses are read later from skins.json.
        set_->uiTemplates.push_back(set_->uiCoin);

        ParseBar(root["bar"]);
        ParseCamera(root["camera"]);
    }

    // The steps follow their references: upgrade levels name models and patterns, and patrons name
    // table fixtures, so models and patterns are read before fixtures and fixtures before patrons.
    void ParseBar(const Field& field) {
        BarDef& bar = set_->bar;
        bar.name = field["name"].String("Bar");
        // The claim also covers the default, so when "name" is left out, "Bar" is taken and no
        // other template can use it.
        ClaimTemplateName(field["name"], bar.name);
        for (const Field& p : field["customerGameViewPoints"].Items()) bar.gameViewPoints.push_back(p.Vec3({}));
        for (const Field& p : field["customerBarViewPoints"].Items()) bar.barViewPoints.push_back(p.Vec3({}));
        if (bar.gameViewPoints.empty()) field["customerGameViewPoints"].Fail("needs at least one point");
        if (bar.barViewPoints.empty()) field["customerBarViewPoints"].Fail("needs at least one point");
        bar.randomOfferSpawnPoint = field["randomOfferSpawnPoint"].Vec3({});
        bar.day2Customer1StartPoint = field["day2Customer1StartPoint"].Vec3({});
        bar.day2Customer2StartPoint = field["day2Customer2StartPoint"].Vec3({});
        auto models = [this](const Field& list) {
            std::vector<ModelDef> out;
            for (const Field& item : list.Items()) out.push_back(Model(item));
            return out;
        };
        // The member key is the model's name and is claimed as a template. The four lists are
        // assigned by position, so their order has to match the order of the struct's members;
        // swapping two of them would still compile, as they share one type.
        for (const auto& [name, model] : field["models"].Members()) {
            ClaimTemplateName(model, name);
            bar.models[name] = {models(model["parts"]), models(model["highlight"]), models(model["hideInGame"]),
                                models(model["clouds"])};
            if (bar.models[name].parts.empty()) model["parts"].Fail("a bar model needs at least one part");
        }
        for (const auto& [name, pattern] : field["patterns"].Members()) {
            ClaimTemplateName(pattern, name);
            BackgroundPatternDef def;
            // Without this test a pattern with no colour would turn white without a message,
            // because the read below falls back to white.
            if (!pattern["color"].present()) pattern["color"].Fail("missing");
            def.color = pattern["color"].Colour(engine::Color::white());
            def.parts = models(pattern["parts"]);
            if (def.parts.empty()) pattern["parts"].Fail("a pattern needs at least one part");
            bar.patterns[name] = std::move(def);
        }
        bar.hideInGameMode = models(field["hideInGameMode"]);
        // Fixture names have their own set and are not claimed as templates, so a fixture may
        // share its name with a model or a skin.
        std::set<std::string> fixtureNames;
        bool hasBar = false;
        for (const Field& f : field["fixtures"].Items()) {
            FixtureDef fixture;
            fixture.name = f["name"].RequiredString();
            Unique(fixtureNames, f["name"], fixture.name);
            fixture.role = f["role"].String("other");
            if (fixture.role != "bar" && fixture.role != "roof" && fixture.role != "table" && fixture.role != "other")
                f["role"].Fail("expected \"bar\", \"roof\", \"table\" or \"other\"");
            // Together with the check after the loop this gives exactly one bar counter: a second
            // is refused here, none at all is refused there. The test must come before hasBar is
            // updated, or the first counter would be refused as well.
            if (fixture.role == "bar" && hasBar) f["role"].Fail("only one fixture can have the role \"bar\"");
            hasBar = hasBar || fixture.role == "bar";
            fixture.incomeType = f["incomeType"].Enum<int>(INCOME_TYPES, 0);
            fixture.baseIncome = f["baseIncome"].Float(1);
            fixture.position = f["position"].Vec3({});
            fixture.upgradeEffect = f["upgradeEffect"].Bool(false);
            for (const Field& level : f["upgradeLevels"].Items()) {
                UpgradeLevelDef def;
                def.incomeModifier = level["incomeModifier"].Float(0);
                def.price = level["price"].NonNegativeInt(0);
                def.levelModel = level["levelModel"].RequiredString();
                // Keys builds a temporary set, which lives until the end of this statement and so
                // outlasts the call that takes it by reference.
                MustName(Keys(bar.models), level["levelModel"], def.levelModel, "bar model");
                def.backgroundPattern = level["backgroundPattern"].String();
                // The cover colour and its fade come from the bar counter's pattern, so every
                // level of the counter needs one.
                if (fixture.role == "bar" && def.backgroundPattern.empty())
                    level["backgroundPattern"].Fail("every level of the bar counter needs a background pattern");
                // For fixtures other than the counter an empty pattern name is allowed and means
                // none. One that is given has to match a pattern read above.
                if (!def.backgroundPattern.empty())
                    MustName(Keys(bar.patterns), level["backgroundPattern"], def.backgroundPattern, "background pattern");
                fixture.levels.push_back(def);
            }
            if (fixture.levels.empty()) f["upgradeLevels"].Fail("a fixture needs at least one level");
            bar.fixtures.push_back(std::move(fixture));
        }
        if (!hasBar) field["fixtures"].Fail("needs one fixture with the role \"bar\"");
        for (const Field& p : field["patrons"].Items()) {
            PatronDef patron;
            patron.table = p["table"].RequiredString();
            patron.customer = p["customer"].RequiredString();
            patron.sitting = p["sitting"].Bool(true);
            patron.position = p["position"].Vec3({});
            // A patron without an "endWalkPosition" gets its own position, so `position` must be
            // read first.
            patron.endWalkPosition = p["endWalkPosition"].Vec3(patron.position);
            // Name and role are both compared: a patron placed at a fixture with the role "other"
            // fails even if the name is right.
            const bool isTable = std::any_of(bar.fixtures.begin(), bar.fixtures.end(), [&](const FixtureDef& f) {
                return f.role == "table" && f.name == patron.table;
            });
            if (!isTable) p["table"].Fail("names no table fixture \"" + patron.table + "\"");
            // Pushed together with the patron so that both lists keep the same index, which
            // CheckPatrons uses to report a bad name at the right place. Skipping one of the two
            // pushes would shift the reported paths or read past the end.
            patronCustomerFields_.push_back(p["customer"]);
            bar.patrons.push_back(std::move(patron));
        }
    }

    template <class V>
    static std::set<std::string> Keys(const std::map<std::string, V>& map) {
        // Copies the map's keys so that MustName, which takes a set, can serve maps too. The copy
        // is made anew for each check, which suits the short lists of a bar.
        std::set<std::string> keys;
        for (const auto& [key, value] : map) keys.insert(key);
        return keys;
    }

    // The patrons name customers, which are read after the catalogue's first part.
    void CheckPatrons() const {
        for (std::size_t i = 0; i < set_->bar.patrons.size(); ++i) {
            const std::string& name = set_->bar.patrons[i].customer;
            if (!customerNames_.count(name)) patronCustomerFields_[i].Fail("names an unknown customer \"" + name + "\"");
        }
    }

    void ParseCamera(const Field& field) {
        // The first loop refuses unknown state names and the second refuses missing ones, so after
        // both the pose map has an entry for each index of GAME_STATES.
        for (const auto& [state, pose] : field["poses"].Members()) {
            const auto found = std::find(GAME_STATES.begin(), GAME_STATES.end(), state);
            if (found == GAME_STATES.end()) pose.Fail("is not a game state");
            CameraPoseDef def;
            // The fresh struct's own values serve as fallbacks, so a pose may give only what
            // differs, and the defaults stay in the definition of CameraPoseDef.
            def.offset = pose["offset"].Vec3(def.offset);
            def.rotation = pose["rotation"].Vec3(def.rotation);
            def.distance = pose["distance"].Float(def.distance);
            def.fieldOfView = pose["fieldOfView"].Float(def.fieldOfView);
            set_->cameraPoses[static_cast<int>(found - GAME_STATES.begin())] = def;
        }
        // Looking up the absent state gives a field whose path includes the missing key, so the
        // message names the exact pose to add.
        for (std::size_t i = 0; i < GAME_STATES.size(); ++i)
            if (!set_->cameraPoses.count(static_cast<int>(i))) field["poses"][GAME_STATES[i]].Fail("missing");
    }

    // Fills the four name sets that environments, levels and unlock lists are checked against.
    // Each skin is recorded before it is moved into the set, because its name must not be read
    // after the move.
    void ParseSkins(const Field& root) {
        for (const Field& field : root["blenders"].Items()) {
            BlenderSkinDef skin;
            Skin(field, skin);
            skin.category = field["category"].Enum<int>(BLENDER_CATEGORIES, 0);
            skin.showInInventory = field["showInInventory"].Bool(true);
            skin.top = field["points"]["top"].Vec3({0, 3, 0});
            skin.blade = field["points"]["blade"].Vec3({0, 0.5f, 0});
            skin.lowest = field["points"]["lowest"].Vec3({0, 0.3f, 0});
            skin.stream = field["points"]["stream"].Vec3({0, 2.5f, 0.4f});
            // A repeated blender name has already failed in Skin through the template registry, so
            // the work of this call is to record the name for later references. The same holds for
            // hands, tables and glasses.
            Unique(blenderNames_, field["name"], skin.name);
            set_->blenders.push_back(std::move(skin));
        }
        if (set_->blenders.empty()) root["blenders"].Fail("the game needs at least one blender skin");
        for (const Field& field : root["hands"].Items()) {
            HandSkinDef skin;
            Skin(field, skin);
            skin.category = field["category"].Enum<int>(HAND_CATEGORIES, 0);
            skin.showInInventory = field["showInInventory"].Bool(true);
            skin.bottom = field["points"]["bottom"].Vec3({});
            skin.top = field["points"]["top"].Vec3({0, 1.6f, 0});
            skin.bloodColor = field["bloodColor"].Colour({1, 0, 0, 1});
            skin.friendlyBloodColor = field["friendlyBloodColor"].Colour(engine::Color::yellow());
            skin.handBloodyInsideColor = field["handBloodyInsideColor"].Colour(engine::Color::yellow());
            skin.handFriendlyInsideColor = field["handFriendlyInsideColor"].Colour(engine::Color::yellow());
            Unique(handNames_, field["name"], skin.name);
            set_->hands.push_back(std::move(skin));
        }
        if (set_->hands.empty()) root["hands"].Fail("the game needs at least one hand skin");
        // There is no check for an empty list here, but one table is still needed in effect:
        // ParseEnvironments demands at least one environment, and each must name a known table.
        for (const Field& field : root["tables"].Items()) {
            TableSkinDef skin;
            Skin(field, skin);
            skin.glassPoint = field["glassPoint"].Vec3({});
            for (const Field& palette : field["palettes"].Items()) skin.palettes.push_back(palette.Enum<int>(PALETTES, 0));
            skin.activeObjectCount = field["activeObjectCount"].Int(1);
            skin.backgroundVariations = field["backgroundVariations"].Int(0);
            Unique(tableNames_, field["name"], skin.name);
            set_->tables.push_back(std::move(skin));
        }
        for (const Field& field : root["glasses"].Items()) {
            GlassDef glass;
            Skin(field, glass);
            glass.glassType = field["glassType"].Enum<int>(GLASS_TYPES, 0);
            glass.category = field["category"].Enum<int>(GLASS_CATEGORIES, 0);
            glass.showInInventory = field["showInInventory"].Bool(true);
            glass.bottom = field["points"]["bottom"].Vec3({0, 0.1f, 0});
            glass.top = field["points"]["top"].Vec3({0, 0.9f, 0});
            glass.uiElement = field["uiElement"].RequiredString();
            glass.drinkingStraw = field["drinkingStraw"].Bool(false);
            // A glass takes two places in the template registry, its own name and that of its
            // "uiElement", so the two must differ from each other and from other templates.
            ClaimTemplateName(field["uiElement"], glass.uiElement);
            set_->uiTemplates.push_back(glass.uiElement);
            Unique(glassNames_, field["name"], glass.name);
            set_->glasses.push_back(std::move(glass));
        }
        if (set_->glasses.empty()) root["glasses"].Fail("the game needs at least one glass");
    }

    // Skins come before vegetables in this one file because each vegetable names a skin and may
    // name a rotten one. Skin names stay local to this method; later files refer to the vegetable
    // names, which are kept in vegetableNames_.
    void ParseBlendables(const Field& root) {
        std::set<std::string> skinNames;
        for (const Field& field : root["skins"].Items()) {
            BlendableSkinDef skin;
            Skin(field, skin);
            skin.height = field["height"].Float(1);
            // Only a height that is written as 0 or less can fail, since an absent one reads as 1.
            if (skin.height <= 0) field["height"].Fail("expected a height above 0");
            // The object's presence turns the perfect band on, and each value inside it may be
            // left out. With the defaults on a height of 1 the band is centred 0.2 below the top
            // and reaches from 0.3 to 0.1 below it.
            if (Field band = field["perfectBand"]; band.present()) {
                skin.usePerfectLine = true;
                skin.perfectPoint = band["center"].Float(-0.2f);
                skin.perfectAreaHeight = band["height"].Float(0.2f);
                skin.perfectColor = band["color"].Colour({1, 1, 1, 0.6f});
            }
            skin.rotten = field["rotten"].Bool(false);
            skin.rotColor = field["rotColor"].Colour({0.4f, 0.6f, 0.2f, 1});
            Unique(skinNames, field["name"], skin.name);
            set_->blendableSkins.push_back(std::move(skin));
        }
        for (const Field& field : root["vegetables"].Items()) {
            VegetableDef v;
            v.name = field["name"].RequiredString();
            // Vegetable names are unique among themselves but are not claimed as templates, so a
            // vegetable may bear the same name as its skin.
            Unique(vegetableNames_, field["name"], v.name);
            v.skin = field["skin"].RequiredString();
            MustName(skinNames, field["skin"], v.skin, "blendable skin");
            // Empty means no separate rotten skin was named, and only a given name is checked.
            // Both skin fields draw on the same list, and the skin's own "rotten" flag is not
            // consulted here.
            v.rottenSkin = field["rottenSkin"].String();
            if (!v.rottenSkin.empty()) MustName(skinNames, field["rottenSkin"], v.rottenSkin, "blendable skin");
            v.category = field["category"].Enum<int>(VEGETABLE_CATEGORIES, 0);
            v.alwaysUnlocked = field["alwaysUnlocked"].Bool(false);
            v.isSpecial = field["isSpecial"].Bool(false);
            v.isProgressionUnlockOnly = field["isProgressionUnlockOnly"].Bool(false);
            v.showInInventory = field["showInInventory"].Bool(true);
            v.price = field["price"].NonNegativeFloat(0);
            v.color = field["color"].Colour(engine::Color::yellow());
            v.rottenColor = field["rottenColor"].Colour(engine::Color::yellow());
            // Falls back to the vegetable's own colour and not to a fixed one, so `color` has to
            // be read before this line.
            v.effectsColor = field["effectsColor"].Colour(v.color);
            v.uiIcon = field["uiIcon"].RequiredString();
            v.rottenUiIcon = field["rottenUiIcon"].String();
            v.luckyWheelUiIcon = field["luckyWheelUiIcon"].String();
            // Records whether the curve was authored, because the next line stores an empty curve
            // when it was not and the curve alone would not show the difference.
            v.useDefaultCurve = !field["blendingCurve"].present();
            v.blendingCurve = field["blendingCurve"].Curve({});
            v.blendTimeMultiplier = field["blendTimeMultiplier"].Float(1);
            v.rottenBlendTimeMultiplier = field["rottenBlendTimeMultiplier"].Float(1);
            v.handOffsetRange = field["handOffsetRange"].FloatPair({0, 0.2f});
            set_->vegetables.push_back(std::move(v));
        }
        if (set_->vegetables.empty()) root["vegetables"].Fail("the game needs at least one blendable");
    }

    void ParseDecorations(const Field& root) {
        // The three lists share one format, so the table pairs each JSON key with the type its
        // items receive. All of them end up in one list, in the order straws, umbrellas, slices.
        const std::pair<const char*, UnlockableType> kinds[] = {
            {"straws", UnlockableType::DecorStraw}, {"umbrellas", UnlockableType::DecorUmbrella}, {"slices", UnlockableType::DecorSlice}};
        for (const auto& [key, type] : kinds) {
            std::set<std::string> names;
            for (const Field& field : root[key].Items()) {
                DecorDef d;
                d.type = type;
                d.name = field["name"].RequiredString();
                // `names` starts empty for each kind, so it catches repeats within a kind. The
                // claim after it catches the same name in two kinds, which is why levels can name
                // a decoration without giving its kind.
                Unique(names, field["name"], d.name);
                ClaimTemplateName(field["name"], d.name);
                d.price = field["price"].NonNegativeInt(0);
                d.isUnlockedFromStart = field["isUnlockedFromStart"].Bool(false);
                d.isProgressionUnlockOnly = field["isProgressionUnlockOnly"].Bool(false);
                d.isSpecial = field["isSpecial"].Bool(false);
                d.showInInventory = field["showInInventory"].Bool(true);
                // The fallback depends on the kind: an umbrella without a category gets 1,
                // "Umbrellas", while straws and slices get 0, "Slices".
                d.category = field["category"].Enum<int>(DECOR_CATEGORIES, type == UnlockableType::DecorUmbrella ? 1 : 0);
                d.luckyWheelWeight = field["luckyWheelWeight"].NonNegativeFloat(1);
                d.luckyWheelSprite = field["luckyWheelSprite"].String();
                d.luckyWheelPrizeSprite = field["luckyWheelPrizeSprite"].String();
                d.whiteIcon = field["whiteIcon"].String();
                d.picture = field["picture"].RequiredString();
                d.model = Model(field["model"]);
                decorNames_.insert(d.name);
                set_->decorations.push_back(std::move(d));
            }
        }
    }

    // Shared by the listed effects and the special ones. It claims the template name but leaves
    // effectNames_ to the caller, and that decides whether stages and cocktails may name the
    // effect.
    CocktailEffectDef CocktailEffect(const Field& field) {
        CocktailEffectDef e;
        e.name = field["name"].RequiredString();
        ClaimTemplateName(field["name"], e.name);
        e.stageBackground = field["stageBackground"].String();
        e.uiIcon = field["uiIcon"].String();
        e.whiteIcon = field["whiteIcon"].String();
        e.isUnlockedFromStart = field["isUnlockedFromStart"].Bool(false);
        e.unlockablePrice = field["price"].NonNegativeInt(0);
        e.isProgressionUnlockOnly = field["isProgressionUnlockOnly"].Bool(false);
        e.luckyWheelWeight = field["luckyWheelWeight"].NonNegativeFloat(1);
        e.color = field["color"].Colour(engine::Color::white());
        e.appearSound = field["appearSound"].String();
        // Checked against the groups stored by ParseCatalogueBasics under their keys. An empty
        // name passes and means that no sound was given.
        if (!e.appearSound.empty() && !set_->soundGroups.count(e.appearSound))
            field["appearSound"].Fail("names an unknown sound group \"" + e.appearSound + "\"");
        return e;
    }

    void ParseCocktailEffects(const Field& root) {
        for (const Field& field : root["cocktailEffects"].Items()) {
            CocktailEffectDef e = CocktailEffect(field);
            Unique(effectNames_, field["name"], e.name);
            set_->cocktailEffects.push_back(std::move(e));
        }
        // Each special effect is compulsory and stored by its key. Their names are not put in
        // effectNames_, so a stage or cocktail that names one is refused as unknown.
        for (const std::string& key : SPECIAL_EFFECT_FIELDS) {
            if (!root[key].present()) root[key].Fail("missing");
            set_->specialEffects[key] = CocktailEffect(root[key]);
        }
    }

    // Money and free spins keep separate name sets and are not claimed as templates, so the two
    // kinds may share a name; Typed tells them apart by type.
    void ParsePrizes(const Field& root) {
        for (const Field& field : root["money"].Items()) {
            MoneyDef m;
            m.name = field["name"].RequiredString();
            Unique(moneyNames_, field["name"], m.name);
            m.amount = field["amount"].NonNegativeInt(0);
            m.luckyWheelWeight = field["luckyWheelWeight"].NonNegativeFloat(1);
            m.luckyWheelSprite = field["luckyWheelSprite"].String();
            m.luckyWheelPrizeSprite = field["luckyWheelPrizeSprite"].String();
            m.whiteIcon = field["whiteIcon"].String();
            m.isSingleOnNormalLuckyWheel = field["isSingleOnNormalLuckyWheel"].Bool(false);
            m.isSingleOnMegaLuckyWheel = field["isSingleOnMegaLuckyWheel"].Bool(false);
            set_->money.push_back(std::move(m));
        }
        for (const Field& field : root["freeSpins"].Items()) {
            FreeSpinDef f;
            f.name = field["name"].RequiredString();
            Unique(freeSpinNames_, field["name"], f.name);
            // Corrects the value instead of failing: an authored 0 or -3 becomes 1, so a free spin
            // prize gives at least one spin.
            f.spinCount = std::max(field["spinCount"].Int(1), 1);
            f.luckyWheelBgSprite = field["luckyWheelBgSprite"].String();
            f.luckyWheelPrizeSprite = field["luckyWheelPrizeSprite"].String();
            set_->freeSpins.push_back(std::move(f));
        }
    }

    // An environment joins a blender, a hand and a table by name, so skins.json must have been
    // read. The override materials are optional one by one and are left empty when absent.
    void ParseEnvironments(const Field& root) {
        for (const Field& field : root["environments"].Items()) {
            EnvironmentDef e;
            e.name = field["name"].RequiredString();
            Unique(environmentNames_, field["name"], e.name);
            e.blender = field["blender"].RequiredString();
            MustName(blenderNames_, field["blender"], e.blender, "blender skin");
            e.hand = field["hand"].RequiredString();
            MustName(handNames_, field["hand"], e.hand, "hand skin");
            e.table = field["table"].RequiredString();
            MustName(tableNames_, field["table"], e.table, "table skin");
            e.blenderOverrideMaterial = OptionalMaterialName(field["overrideMaterials"]["blender"]);
            e.handOverrideMaterial = OptionalMaterialName(field["overrideMaterials"]["hand"]);
            e.tableOverrideMaterial = OptionalMaterialName(field["overrideMaterials"]["table"]);
            set_->environments.push_back(std::move(e));
        }
        if (set_->environments.empty()) root["environments"].Fail("the game needs at least one environment");
    }

    void ParseCustomers(const Field& root) {
        // Adds to the catalogue's materials before any look is read, so the models below can use
        // materials from both files.
        ParseMaterials(root["materials"]);
        for (const auto& [name, field] : root["lookSets"].Members()) {
            CustomerLooksDef looks;
            // The body is the one compulsory part of a look set, since Model fails without a
            // material. Heads, tops and pants may be empty lists.
            looks.body = Model(field["body"]);
            for (const Field& head : field["heads"].Items()) {
                CustomerLooksDef::Head h;
                h.model = Model(head["model"]);
                // A head without a "mouth" keeps the definition's default, so an absent mouth
                // stays apart from one authored at the origin.
                if (head["mouth"].present()) h.mouth = head["mouth"].Vec3({});
                for (const Field& hair : head["hair"].Items()) h.hair.push_back(Model(hair));
                looks.heads.push_back(std::move(h));
            }
            for (const Field& top : field["tops"].Items()) looks.tops.push_back(Model(top));
            for (const Field& pants : field["pants"].Items()) looks.pants.push_back(Model(pants));
            set_->customerLooks[name] = std::move(looks);
        }
        bool hasNormal = false;
        for (const Field& field : root["customers"].Items()) {
            CustomerDef c;
            c.name = field["name"].RequiredString();
            Unique(customerNames_, field["name"], c.name);
            ClaimTemplateName(field["name"], c.name);
            c.type = field["type"].Enum<int>(CUSTOMER_TYPES, 0);
            c.voice = field["voice"].Enum<int>(VOICE_TYPES, 0);
            c.walkSpeed = field["walkSpeed"].Float(8);
            // A customer that cannot walk would never arrive at the bar.
            if (!(c.walkSpeed > 0)) field["walkSpeed"].Fail("must be above 0");
            c.lineIdleIndex = field["lineIdleIndex"].Int(0);
            c.looks = field["looks"].String("");
            // An empty name means no look set was chosen and is allowed. Look sets are read above
            // the customers so that this lookup finds them.
            if (!c.looks.empty() && !set_->customerLooks.count(c.looks)) field["looks"].Fail("names an unknown look set \"" + c.looks + "\"");
            c.barCharacter = field["barCharacter"].Bool(false);
            c.sittingCharacter = field["sittingCharacter"].Bool(false);
            // The "luckyBox" object both marks the customer and carries its two colours; an empty
            // object is enough to set the flag, and both colours are then white.
            if (Field chest = field["luckyBox"]; chest.present()) {
                c.luckyBox = true;
                c.chestBackgroundColor = chest["backgroundColor"].Colour(engine::Color::white());
                c.chestShadowColor = chest["shadowColor"].Colour(engine::Color::white());
            }
            hasNormal = hasNormal || c.type == 0;
            set_->customers.push_back(std::move(c));
        }
        if (!hasNormal) root["customers"].Fail("the game needs at least one Normal customer");
    }

    // Builds a stage by value and throws on the first wrong field, so an unfinished stage does not
    // reach the level. It relies on the names of blendables, glasses, effects, customers and
    // decorations having been read.
    StageDef Stage(const Field& field) const {
        StageDef stage;
        stage.title = field["title"].String();
        stage.maxReward = field["maxReward"].Int(50);
        for (const Field& task : field["tasks"].Items()) {
            std::string name = task["blendable"].RequiredString();
            MustName(vegetableNames_, task["blendable"], name, "blendable");
            stage.tasks.emplace_back(name, task["count"].Int(1));
        }
        if (stage.tasks.empty()) field["tasks"].Fail("a stage needs at least one task");
        // The limit counts tasks and not blendables: five tasks with a count of 3 pass, while six
        // with a count of 1 fail. The same blendable may appear in several tasks.
        if (stage.tasks.size() > 5) field["tasks"].Fail("a glass holds at most five layers: at most 5 tasks");
        Common(field, stage.glass, stage.effect, stage.customers, stage.decorations, stage.randomPosition,
               stage.decorationPosition);
        // The object's presence switches random spawning on, so a stage without it keeps the
        // definition's defaults for both members.
        if (Field random = field["randomTaskCount"]; random.present()) {
            auto range = random.FloatPair({1, 1});
            stage.randomSpawn = true;
            // The pair is read as floats and the casts drop the fraction: [1.9, 3.2] becomes 1 and
            // 3.
            stage.randomTaskCount = {static_cast<int>(range.first), static_cast<int>(range.second)};
        }
        return stage;
    }

    // Reads the fields that stages and cocktails have in common. StageDef and CocktailDef are
    // separate types, so the results go out through references to their members. Glass and effect
    // may be empty, meaning none was named, but every listed customer and decoration must be
    // known.
    void Common(const Field& field, std::string& glass, std::string& effect, std::vector<std::string>& customers,
                std::vector<std::string>& decorations, bool& randomPosition, int& decorationPosition) const {
        glass = field["glass"].String();
        if (!glass.empty()) MustName(glassNames_, field["glass"], glass, "glass");
        effect = field["effect"].String();
        if (!effect.empty()) MustName(effectNames_, field["effect"], effect, "cocktail effect");
        for (const Field& c : field["customers"].Items()) {
            customers.push_back(c.RequiredString());
            // The name is stored first and then checked where it lies. A failed check throws and
            // the whole load is given up, so the unknown name does not survive in a finished set.
            MustName(customerNames_, c, customers.back(), "customer");
        }
        for (const Field& d : field["decorations"].Items()) {
            decorations.push_back(d.RequiredString());
            MustName(decorNames_, d, decorations.back(), "decoration");
        }
        randomPosition = field["randomPosition"].Bool(true);
        decorationPosition = field["decorationPosition"].Enum<int>(POSITIONS, 0);
    }

    LevelDef Level(const Field& field) const {
        LevelDef level;
        level.name = field["name"].RequiredString();
        level.environment = field["environment"].String();
        // A level may leave its environment empty; only a given name is checked.
        if (!level.environment.empty()) MustName(environmentNames_, field["environment"], level.environment, "environment");
        for (const Field& stage : field["stages"].Items()) level.stages.push_back(Stage(stage));
        if (level.stages.empty()) field["stages"].Fail("a level needs at least one stage");
        return level;
    }

    void ParseLevels(const Field& root) {
        // One set serves tutorial and normal levels, so a name cannot appear in both lists.
        // Cocktails use a set of their own and may repeat a level's name.
        std::set<std::string> names;
        for (const Field& field : root["tutorialLevels"].Items()) {
            set_->tutorialLevels.push_back(Level(field));
            Unique(names, field["name"], set_->tutorialLevels.back().name);
        }
        for (const Field& field : root["levels"].Items()) {
            set_->levels.push_back(Level(field));
            Unique(names, field["name"], set_->levels.back().name);
        }
        std::set<std::string> cocktailNames;
        for (const Field& field : root["cocktails"].Items()) {
            CocktailDef c;
            c.name = field["name"].RequiredString();
            // Names are recorded as the list is read, so the set grows from top to bottom. If a
            // generator stands second and names the third cocktail, the load fails; moving the
            // generator below it solves that.
            Unique(cocktailNames, field["name"], c.name);
            c.isGenerator = field["isGenerator"].Bool(false);
            c.generatorFromLevel = field["generatorFromLevel"].Int(0);
            c.environment = field["environment"].String();
            if (!c.environment.empty()) MustName(environmentNames_, field["environment"], c.environment, "environment");
            c.title = field["title"].String();
            c.price = field["price"].NonNegativeInt(10);
            Common(field, c.glass, c.effect, c.customers, c.decorations, c.randomPosition, c.decorationPosition);
            for (const Field& v : field["vegetables"].Items()) {
                c.vegetables.push_back(v.RequiredString());
                MustName(vegetableNames_, v, c.vegetables.back(), "blendable");
            }
            if (c.vegetables.size() > 5) field["vegetables"].Fail("a glass holds at most five layers: at most 5 blendables");
            for (const Field& r : field["randomCocktails"].Items()) {
                c.randomCocktails.push_back(r.RequiredString());
                MustName(cocktailNames, r, c.randomCocktails.back(), "cocktail (listed before this one)");
            }
            // The two kinds need different content: a plain cocktail needs blendables of its own,
            // a generator needs other cocktails to draw on. A generator may still list blendables,
            // within the limit of five.
            if (!c.isGenerator && c.vegetables.empty()) field["vegetables"].Fail("a cocktail needs at least one blendable");
            if (c.isGenerator && c.randomCocktails.empty())
                field["randomCocktails"].Fail("a generator needs at least one cocktail");
            set_->cocktails.push_back(std::move(c));
        }
        // Either list is enough by itself. Tutorial levels do not count, so a file with nothing
        // else fails.
        if (set_->levels.empty() && set_->cocktails.empty()) root["levels"].Fail("the game needs levels or cocktails");
    }

    void ParseUnlockPaths(const Field& root) {
        // "luckyWheel" is an array of arrays, and each inner array stays a separate sequence in
        // its authored order. "levelProgression" is one flat list.
        for (const Field& sequence : root["luckyWheel"].Items()) {
            std::vector<TypedName> items;
            for (const Field& item : sequence.Items()) items.push_back(Typed(item));
            set_->luckyWheelPath.push_back(std::move(items));
        }
        // The wheel sequences may hold money, free spins and blendables; level progression goes
        // through TypedSkin and so takes skins only.
        for (const Field& item : root["levelProgression"].Items()) set_->levelProgressionPath.push_back(TypedSkin(item));
    }

    // Completes the catalogue once all names are known. Both money prizes are compulsory, while
    // the lists may be absent, in which case they stay empty.
    void ParseCatalogueLists(const Field& root) {
        const Field lists = root["unlockables"];
        set_->normalMoney = lists["normalMoney"].RequiredString();
        MustName(moneyNames_, lists["normalMoney"], set_->normalMoney, "money prize");
        set_->bigMoney = lists["bigMoney"].RequiredString();
        MustName(moneyNames_, lists["bigMoney"], set_->bigMoney, "money prize");
        for (const Field& item : lists["chestBoxSkins"].Items()) set_->chestBoxSkins.push_back(TypedSkin(item));
        for (const Field& item : root["randomOfferRewards"].Items()) set_->randomOfferRewards.push_back(TypedSkin(item));
        for (const Field& item : root["bonusLevelVegetables"].Items()) {
            set_->bonusLevelVegetables.push_back(item.RequiredString());
            MustName(vegetableNames_, item, set_->bonusLevelVegetables.back(), "blendable");
        }
    }

    std::string folder_;
    // Filled through this pointer while the parser runs and handed out as pointer to const, so
    // callers of Run can read the set but not change it through what they receive.
    std::shared_ptr<ContentSet> set_ = std::make_shared<ContentSet>();
    // One set for each kind of name, filled while its list is read and consulted by the files that
    // follow. templateNames_ is the exception: it spans kinds and serves only to find duplicates.
    std::set<std::string> templateNames_, blenderNames_, handNames_, tableNames_, glassNames_, vegetableNames_,
        decorNames_, effectNames_, moneyNames_, freeSpinNames_, environmentNames_, customerNames_;
    std::set<std::string> silentClips_;  ///< Clip names without a sound, said once each.
    /// Each patron's customer field (the catalogue is open until CheckPatrons has run).
    std::vector<Field> patronCustomerFields_;
};

}  // namespace

// A parser serves for a single run. Its sets and materials stay filled, so a second Run on the
// same object would stop at the first material as a duplicate. The temporary is gone after this
// statement, but the returned pointer keeps the set alive.
std::shared_ptr<const ContentSet> LoadContent(const std::string& assetsFolder) { return Parser(assetsFolder).Run(); }

std::shared_ptr<const ContentSet> LoadShippedContent() { return LoadContent(engine::Application::dataPath()); }

}  // namespace content
