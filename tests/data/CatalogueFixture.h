// A small hand-made catalogue for the lookup, filter, pick and unlock tests:
//   blenders  BlenderA (from start), BlenderB, BlenderC
//   hands     HandA (from start), HandB
//   glasses   GlassDefault (from start), GlassFree (from start), GlassB (price 100), GlassC (price 250)
//   blendables Apple (always owned), Kiwi, Taco (special), each with a skin of the same name;
//             Apple has a rotten skin
//   decorations: straws StrawA (from start), Twin; umbrellas UmbrellaA (from start), UmbrellaB
//             (special); slices SliceA, Twin (a slice sharing the straw's name), SliceB (from start)
//   cocktail effects EffectA (from start), EffectB (price 40); rotten effect Rotten
//   customers Anna, Ben, Cleo (normal), Frank (Frank)
#pragma once

#include <memory>
#include <string>

#include "SaveFixture.h"
#include "data/ResourceManager.h"
#include "gameplay/BarController.h"
#include "platform/UI.h"

// Builds a small in-memory catalogue for each test and keeps pointers to its items, so tests can
// claim an item, edit its fields and compare results by identity. The catalogue sits on an
// inactive root, is filled there, and is switched on as the last step of SetUp. The items hang
// under a second object that stays inactive. Skin, Effect and Person only create, so SetUp must
// put their results into the catalogue; Blendable and Tag also append to a list. The order of
// these lists is the order the tests expect back.
class CatalogueFixture : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        engine::SceneObject* root = Make("CatalogueRoot");
        root->SetActive(false);  // filled before its creation step runs
        catalogue = root->AddComponent<ResourceManager>();
        engine::SceneObject* holder = Make("Templates", &root->transform());
        holder->SetActive(false);  // templates never run
        templates = &holder->transform();

        blenderA = Skin<BlenderSkin>("BlenderA", true, 0);
        blenderB = Skin<BlenderSkin>("BlenderB", false, 500);
        blenderC = Skin<BlenderSkin>("BlenderC", false, 800);
        catalogue->blenderSkins = {blenderA, blenderB, blenderC};
        handA = Skin<HandSkin>("HandA", true, 0);
        handB = Skin<HandSkin>("HandB", false, 300);
        catalogue->handSkins = {handA, handB};
        glassDefault = Skin<JuiceGlass>("GlassDefault", true, 0);
        glassFree = Skin<JuiceGlass>("GlassFree", true, 0);
        glassB = Skin<JuiceGlass>("GlassB", false, 100);
        glassC = Skin<JuiceGlass>("GlassC", false, 250);
        catalogue->juiceGlasses = {glassDefault, glassFree, glassB, glassC};
        catalogue->tableSkins = {Skin<TableSkin>("TableA", true, 0)};

        apple = Blendable("Apple", true);
        // Made with Skin, not Blendable, so it is reached through apple->rottenSkin but does not
        // enter blendableSkins, and the blendable filters do not list it.
        appleRotten = Skin<BlendableSkin>("AppleRotten", false, 0);
        apple->rottenSkin = appleRotten;
        kiwi = Blendable("Kiwi", false);
        taco = Blendable("Taco", false);
        taco->isSpecial = true;

        // A straw and a slice are both named Twin, priced 10 and 20, so a lookup by that name
        // shows by its result which list was searched.
        auto* decorations = Make("Decorations3D", templates)->AddComponent<Decorations3D>();
        strawA = Tag(decorations->strawUnlockables, "StrawA", UnlockableType::DecorStraw, true, 0);
        strawTwin = Tag(decorations->strawUnlockables, "Twin", UnlockableType::DecorStraw, false, 10);
        umbrellaA = Tag(decorations->umbrellaUnlockables, "UmbrellaA", UnlockableType::DecorUmbrella, true, 0);
        umbrellaB = Tag(decorations->umbrellaUnlockables, "UmbrellaB", UnlockableType::DecorUmbrella, false, 60);
        umbrellaB->isSpecial = true;
        sliceA = Tag(decorations->sliceUnlockables, "SliceA", UnlockableType::DecorSlice, false, 30);
        sliceTwin = Tag(decorations->sliceUnlockables, "Twin", UnlockableType::DecorSlice, false, 20);
        sliceB = Tag(decorations->sliceUnlockables, "SliceB", UnlockableType::DecorSlice, true, 0);
        catalogue->templates.decorations3D = decorations;

        auto* pictures = Make("Decorations2D", templates)->AddComponent<Decorations2D>();
        engine::SceneObject* picture = Make("SliceA", templates);
        picture->AddComponent<engine::Image>()->sprite = "decor_slice_a";
        // This object has no Image and stands first, so a lookup for SliceA has to match the name
        // and cannot just take the first entry.
        pictures->sliceDecors.emplace_back(Make("SliceB", templates));
        pictures->sliceDecors.emplace_back(picture);
        catalogue->templates.decorations2D = pictures;

        effectA = Effect("EffectA", true, 0);
        effectB = Effect("EffectB", false, 40);
        catalogue->effects.cocktailEffects = {effectA, effectB};
        catalogue->effects.rottenCocktailEffect = Effect("Rotten", false, 0);

        anna = Person("Anna", CustomerType::Normal);
        ben = Person("Ben", CustomerType::Normal);
        cleo = Person("Cleo", CustomerType::Normal);
        frank = Person("Frank", CustomerType::Frank);
        catalogue->templates.customers = {anna, ben, cleo, frank};
        // A second list filled by hand: a new normal customer has to be added here as well as to
        // customers.
        catalogue->templates.normalCustomers = {anna, ben, cleo};

        for (const char* name : {"EnvOne", "EnvTwo"}) {
            auto environment = std::make_shared<Environment>();
            environment->name = name;
            catalogue->environments.push_back(environment);
        }
        // Three different strings, so a test can tell which icon an item fell back to.
        catalogue->sprites.luckyWheelMoneyIcon = "wheel_money";
        catalogue->sprites.luckyWheelPrizeMoneyIcon = "prize_money";
        catalogue->sprites.levelProgressionMoneyIcon = "progression_money";
        // Runs the catalogue's creation step, which registers it as The::resources, so the lists
        // must be filled before this. The templates stay off because their holder has its own
        // inactive flag.
        root->SetActive(true);
    }

    template <class T>
    T* Skin(const std::string& name, bool fromStart, int price) {
        T* skin = Make(name, templates)->AddComponent<T>();
        skin->isUnlockedFromStart = fromStart;
        skin->unlockablePrice = price;
        return skin;
    }

    // The definition and its skin share one name and one always flag, so both answer alike about
    // being owned from the start. Each call appends to both catalogue lists, so call order fixes
    // which blendable is the next to unlock.
    std::shared_ptr<Vegetable> Blendable(const std::string& name, bool always) {
        auto vegetable = std::make_shared<Vegetable>();
        vegetable->name = name;
        vegetable->alwaysUnlocked = always;
        vegetable->skin = Skin<BlendableSkin>(name, always, 0);
        catalogue->blendableSkins.emplace_back(vegetable->skin);
        catalogue->vegetables.push_back(vegetable);
        return vegetable;
    }

    // The list and the type are passed separately and not compared, so a caller must pass a pair
    // that belongs together. The tag's unlockableName is left alone; its name comes from the
    // object.
    UnlockableTag* Tag(std::vector<engine::Ref<UnlockableTag>>& list, const std::string& name, UnlockableType type,
                       bool fromStart, int price) {
        auto* tag = Make(name, templates)->AddComponent<UnlockableTag>();
        tag->unlockableType = type;
        tag->isUnlockedFromStart = fromStart;
        tag->decorationPrice = price;
        list.emplace_back(tag);
        return tag;
    }

    CocktailEffect* Effect(const std::string& name, bool fromStart, int price) {
        auto* effect = Make(name, templates)->AddComponent<CocktailEffect>();
        effect->isUnlockedFromStart = fromStart;
        effect->unlockablePrice = price;
        return effect;
    }

    Customer* Person(const std::string& name, CustomerType type) {
        auto* customer = Make(name, templates)->AddComponent<Customer>();
        customer->customerType = type;
        return customer;
    }

    /// Enters an item in the unlock list, as a claim would.
    void Own(const IUnlockable& item, bool skipped = false) {
        // Adds without looking for an earlier entry, so calling it twice for one item leaves two
        // entries.
        Var::gameSaveData.unlockedSkinsAll.emplace_back(item, skipped, false);
    }

    /// The object names of a sequence of catalogue items.
    template <class Range>
    static std::vector<std::string> Names(const Range& items) {
        // Copies the names out, so a lazy range is walked at the moment of the call and the result
        // does not change with later claims.
        std::vector<std::string> names;
        for (const auto& item : items) names.push_back(item->GetNameOfUnlockable());
        return names;
    }

    ResourceManager* catalogue = nullptr;
    engine::Transform* templates = nullptr;
    // These have no initial value; SetUp must have run before a test reads them.
    BlenderSkin *blenderA, *blenderB, *blenderC;
    HandSkin *handA, *handB;
    JuiceGlass *glassDefault, *glassFree, *glassB, *glassC;
    BlendableSkin* appleRotten;
    std::shared_ptr<Vegetable> apple, kiwi, taco;
    UnlockableTag *strawA, *strawTwin, *umbrellaA, *umbrellaB, *sliceA, *sliceTwin, *sliceB;
    CocktailEffect *effectA, *effectB;
    Customer *anna, *ben, *cleo, *frank;
};
