// Catalogue lookups, owned filters, the selected skins, decoration records and the unlockable
// answers of skins, tags, prizes and blendable definitions.

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "foundation/Errors.h"
#include "platform/Rendering.h"

namespace {

// Exercises the catalogue and its items on the fixture's small set: a test edits the save data or
// an item, then asks again and compares the answer. Two notions of owned run through it: some
// queries also count items flagged as unlocked from the start, others look only at entries in the
// save's unlock list. Own adds an entry for one item, and ValidateAlwaysUnlockedUnlockables makes
// flagged items count for the second kind too. The last tests check what a skin does to its
// renderers' materials when set up for the reward screen or the UI.
class CatalogueTest : public CatalogueFixture {};

TEST_F(CatalogueTest, CreationRegistersTheCatalogue) { EXPECT_EQ(The::resources.Get(), catalogue); }

TEST_F(CatalogueTest, UnlockableByNameDispatchesByType) {
    struct Case {
        std::string name;
        UnlockableType type;
        const IUnlockable* expected;
    };
    // A null result is expected for an item that exists under another type, such as HandB asked
    // for as a Blender. It is also expected for whole types that this lookup does not serve:
    // TableA and EffectA are in the catalogue and still are not found.
    const Case cases[] = {
        {"BlenderB", UnlockableType::Blender, blenderB},
        {"blenderb", UnlockableType::Blender, nullptr},  // names compare exactly
        {"HandB", UnlockableType::Hand, handB},
        {"HandB", UnlockableType::Blender, nullptr},
        {"Kiwi", UnlockableType::Blendable, kiwi->skin.Get()},  // the skin, not the definition
        {"GlassC", UnlockableType::Glass, glassC},
        {"UmbrellaB", UnlockableType::DecorUmbrella, umbrellaB},
        {"SliceA", UnlockableType::DecorUmbrella, nullptr},
        {"SliceA", UnlockableType::DecorSlice, sliceA},
        {"UmbrellaA", UnlockableType::AnyGlassDecoration, umbrellaA},
        // Straw tags are never searched: the straw's name finds the slice of the same name.
        {"Twin", UnlockableType::DecorStraw, sliceTwin},
        {"StrawA", UnlockableType::DecorStraw, nullptr},
        {"TableA", UnlockableType::Table, nullptr},
        {"MoneyUnlockable", UnlockableType::Money, nullptr},
        {"EffectA", UnlockableType::CocktailEffect, nullptr},
    };
    // Compares addresses, so a different item with the same name, such as the other Twin, would
    // fail.
    for (const Case& c : cases)
        EXPECT_EQ(catalogue->GetUnlockableByName(c.name, c.type), c.expected) << c.name << " " << UnlockableTypeName(c.type);
}

TEST_F(CatalogueTest, OwnedFiltersFollowTheUnlockListWhenWalked) {
    Own(*glassB);
    Own(*handB);
    // Claims the definition, not the skin; the blendable skin filter below must still count Kiwi
    // as owned.
    Own(*kiwi);
    Own(*sliceA);
    auto glasses = catalogue->GetFilteredJuiceGlasses(true);
    EXPECT_EQ(Names(glasses), (std::vector<std::string>{"GlassDefault", "GlassFree", "GlassB"}));
    Own(*glassC);  // the sequence is lazy: it sees the later claim
    EXPECT_EQ(Names(glasses), (std::vector<std::string>{"GlassDefault", "GlassFree", "GlassB", "GlassC"}));

    struct Case {
        const char* filter;
        std::vector<std::string> owned, notOwned;
    };
    // SliceB and UmbrellaA show the difference between the filters: flagged from the start but
    // without an entry, they are owned for decoration skins and not owned for decorations. Straws
    // are in none of the lists; the Twin here is the slice. Results follow catalogue order, slices
    // before umbrellas.
    const Case cases[] = {
        {"hands", {"HandA", "HandB"}, {}},
        {"blenders", {"BlenderA"}, {"BlenderB", "BlenderC"}},
        {"blendables", {"Apple", "Kiwi"}, {"Taco"}},
        {"decoration skins", {"SliceA", "SliceB", "UmbrellaA"}, {"Twin", "UmbrellaB"}},
        // These look at entries only: items owned from the start count once validated.
        {"decorations", {"SliceA"}, {"Twin", "SliceB", "UmbrellaA", "UmbrellaB"}},
        {"slices", {"SliceA"}, {"Twin", "SliceB"}},
        {"umbrellas", {}, {"UmbrellaA", "UmbrellaB"}},
    };
    auto names = [&](const std::string& filter, bool owned) {
        if (filter == "hands") return Names(catalogue->GetFilteredHandSkins(owned));
        if (filter == "blenders") return Names(catalogue->GetFilteredBlenderSkins(owned));
        if (filter == "blendables") return Names(catalogue->GetFilteredBlendableSkins(owned));
        if (filter == "decoration skins") return Names(catalogue->GetFilteredDecorationSkins(owned));
        if (filter == "decorations") return Names(catalogue->GetFilteredDecorations(owned));
        if (filter == "slices") return Names(catalogue->GetFilteredSlicesDecorations(owned));
        // Umbrellas are the fall-through, so a misspelt filter name in the table ends up here too.
        return Names(catalogue->GetFilteredUmbrellaDecorations(owned));
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.filter, true), c.owned) << c.filter;
        EXPECT_EQ(names(c.filter, false), c.notOwned) << c.filter;
    }
}

TEST_F(CatalogueTest, AGlassOwnedFromStartKeepsItsPriceUntilValidated) {
    glassFree->unlockablePrice = 70;
    EXPECT_EQ(Names(catalogue->GetFilteredJuiceGlasses(true))[1], "GlassFree");
    // The price query goes by unlock entries, not by the flag: GlassFree is owned but has no entry
    // yet, so its 70 is returned and not the default 0.
    EXPECT_EQ(catalogue->GetJuiceGlassPriceOrDefaultIfUnlocked(*glassFree, 0), 70);
    // Makes items owned from the start count as entries, so the same query then gives the default.
    Var::gameSaveData.ValidateAlwaysUnlockedUnlockables();
    EXPECT_EQ(catalogue->GetJuiceGlassPriceOrDefaultIfUnlocked(*glassFree, 0), 0);
    EXPECT_EQ(catalogue->GetCocktailEffectPriceOrDefaultIfUnlocked(*effectB, -1), 40);
    Own(*effectB);
    EXPECT_EQ(catalogue->GetCocktailEffectPriceOrDefaultIfUnlocked(*effectB, -1), -1);
}

TEST_F(CatalogueTest, SelectedSkinsFallBackToTheFirstOwnedFromStart) {
    struct Case {
        std::string savedName;
        bool firstFromStart;
        const BlenderSkin* expected;
    };
    // BlenderC is selected by its saved name alone; this test never claims it. When the name
    // matches nothing, the flags decide: with firstFromStart false the loop flags only BlenderB,
    // so the first blender in the list is passed over.
    const Case cases[] = {
        {"BlenderC", true, blenderC},
        {"", true, blenderA},          // a fresh file
        {"Vanished", true, blenderA},  // after the blender reset or a removed skin
        {"Vanished", false, blenderB},
    };
    for (const Case& c : cases) {
        Var::gameSaveData.blenderSkinName = c.savedName;
        blenderA->isUnlockedFromStart = c.firstFromStart;
        blenderB->isUnlockedFromStart = !c.firstFromStart;
        EXPECT_EQ(catalogue->GetLastUnlockedBlenderSkin(), c.expected) << c.savedName;
    }
    // BlenderC was never flagged, so now no blender is owned from the start.
    blenderB->isUnlockedFromStart = false;
    blenderA->isUnlockedFromStart = false;
    EXPECT_EQ(catalogue->GetLastUnlockedBlenderSkin(), blenderA) << "nothing owned from the start: the first";
    Var::gameSaveData.handSkinName = "HandB";
    EXPECT_EQ(catalogue->GetCurentHandSkin(), handB);
    Var::gameSaveData.handSkinName = "";
    EXPECT_EQ(catalogue->GetCurentHandSkin(), handA);
    // With no skins there is nothing to fall back to, so callers must be ready for null.
    catalogue->handSkins.clear();
    EXPECT_EQ(catalogue->GetCurentHandSkin(), nullptr);
}

TEST_F(CatalogueTest, CurrentUnlockingSkinIsLookedUpByItsType) {
    EXPECT_EQ(catalogue->GetCurrentUnlockingSkin(), nullptr);
    Var::gameSaveData.unlockingSkinName = "GlassC";
    Var::gameSaveData.unlockingSkinType = UnlockableType::Glass;
    EXPECT_EQ(catalogue->GetCurrentUnlockingSkin(), glassC);
    // The saved name stays GlassC: name and type must agree, or nothing is found.
    Var::gameSaveData.unlockingSkinType = UnlockableType::Blender;
    EXPECT_EQ(catalogue->GetCurrentUnlockingSkin(), nullptr);
    Var::gameSaveData.unlockingSkinName = "Kiwi";
    Var::gameSaveData.unlockingSkinType = UnlockableType::Blendable;
    EXPECT_EQ(catalogue->GetCurrentUnlockingSkin(), kiwi->skin.Get());
    Var::gameSaveData.unlockingSkinType = UnlockableType::Money;
    EXPECT_EQ(catalogue->GetCurrentUnlockingSkin(), nullptr);
}

TEST_F(CatalogueTest, DecorationRecordsSplitByEntries) {
    EXPECT_TRUE(catalogue->GetAllUnlockedDecorations().empty());
    auto locked = catalogue->GetLockedDecorations();
    // Three slices and two umbrellas. SliceB and UmbrellaA count as locked although flagged from
    // the start, because records look at entries only; straws get no record.
    ASSERT_EQ(locked.size(), 5u);
    EXPECT_EQ(locked[0].name, "SliceA");
    EXPECT_EQ(locked[0].type, DecorationCollection::DecorType::Slice);
    EXPECT_EQ(locked[0].price, 30);
    EXPECT_FALSE(locked[0].isUnlocked);
    EXPECT_EQ(locked[0].position, GameStage::DecorationPosition::Right);
    EXPECT_EQ(locked[3].type, DecorationCollection::DecorType::Umbrella);
    for (UnlockableTag* tag : {sliceA, sliceTwin, sliceB, umbrellaA, umbrellaB}) Own(*tag);
    EXPECT_TRUE(catalogue->GetLockedDecorations().empty());
    auto unlocked = catalogue->GetAllUnlockedDecorations();
    ASSERT_EQ(unlocked.size(), 5u);
    EXPECT_TRUE(unlocked[4].isUnlocked);
    EXPECT_EQ(unlocked[4].unlockableTag.Get(), umbrellaB);
    // Records are equal by kind and name.
    ResourceManager::Decor other(*sliceA, GameStage::DecorationPosition::Left);
    // Position (Left against the Right seen above) and price (999 against 30) now both differ, and
    // the records still compare equal.
    other.price = 999;
    EXPECT_TRUE(other == unlocked[0]);
}

TEST_F(CatalogueTest, DecorationPicturesComeFromTheTwoDimensionalSet) {
    using DT = DecorationCollection::DecorType;
    EXPECT_EQ(catalogue->GetSpriteForDecoration(DT::Slice, "SliceA"), "decor_slice_a");
    EXPECT_EQ(catalogue->GetSpriteForDecoration(DT::Slice, "SliceB"), "") << "an object without an image";
    // The kind picks the set that is searched, so a slice's name is not found among the umbrellas.
    EXPECT_EQ(catalogue->GetSpriteForDecoration(DT::Umbrella, "SliceA"), "");
    EXPECT_EQ(catalogue->GetSpriteForDecoration(DT::None, "SliceA"), "");
}

TEST_F(CatalogueTest, VoiceGroupsAndTheNextBlendable) {
    // Three groups get their own pitch as a marker. The male group is compared by address instead,
    // which also shows that a reference into the catalogue is returned.
    catalogue->sounds.femaleVoiceGroup.minPitch = 2;
    catalogue->sounds.robotVoiceGroup.minPitch = 3;
    catalogue->sounds.monsterVoiceGroup.minPitch = 4;
    EXPECT_EQ(catalogue->GetVoiceGroup(CustomerVoiceType::Female).minPitch, 2);
    EXPECT_EQ(catalogue->GetVoiceGroup(CustomerVoiceType::Robot).minPitch, 3);
    EXPECT_EQ(catalogue->GetVoiceGroup(CustomerVoiceType::Monster).minPitch, 4);
    EXPECT_EQ(&catalogue->GetVoiceGroup(CustomerVoiceType::Male), &catalogue->sounds.maleVoiceGroup);
    // A value outside the enumeration falls back to the male group.
    EXPECT_EQ(&catalogue->GetVoiceGroup(static_cast<CustomerVoiceType>(9)), &catalogue->sounds.maleVoiceGroup);

    // Apple is always owned, so Kiwi is the first candidate in list order. Being special does not
    // keep Taco from coming next.
    EXPECT_EQ(catalogue->GetClosestVegetableToUnlock(), kiwi);
    Own(*kiwi);
    EXPECT_EQ(catalogue->GetClosestVegetableToUnlock(), taco);
    Own(*taco);
    EXPECT_EQ(catalogue->GetClosestVegetableToUnlock(), nullptr);
}

TEST_F(CatalogueTest, CategoryNamesUseTheStringTablesOrTheEnumerationName) {
    // Only these two names are set; a category with no entry, such as Adolfo, shows its
    // enumeration name.
    catalogue->strings.vegetableCategoryNames[Vegetable::Category::Fruit] = "Fruity";
    catalogue->strings.decorationCategoryNames[UnlockableTag::Category::Specials] = "Extras";
    EXPECT_EQ(VegetableCategoryExt::ToLocalizedString(Vegetable::Category::Fruit), "Fruity");
    EXPECT_EQ(VegetableCategoryExt::ToLocalizedString(Vegetable::Category::Adolfo), "Adolfo");
    EXPECT_EQ(UnlockableTagCategoryExt::ToLocalizedString(UnlockableTag::Category::Specials), "Extras");
    EXPECT_EQ(UnlockableTagCategoryExt::ToLocalizedString(UnlockableTag::Category::Umbrellas), "Umbrellas");
    EXPECT_EQ(JuiceGlassCategoryExt::ToLocalizedString(JuiceGlass::Category::Special), "Special");
    // Has to come last: it drops the registered catalogue, and the name set above can then no
    // longer be reached.
    The::ResetForTests();
    EXPECT_EQ(VegetableCategoryExt::ToLocalizedString(Vegetable::Category::Fruit), "Fruit") << "without a catalogue";
}

// ---- unlockable answers ---------------------------------------------------------------------------

TEST_F(CatalogueTest, TagsPrizesAndBlendablesAnswerTheContract) {
    strawA->unlockableName = "  ";
    EXPECT_EQ(strawA->GetNameOfUnlockable(), "StrawA") << "a blank name falls back to the object's";
    strawA->unlockableName = "Candy Straw";
    EXPECT_EQ(strawA->GetNameOfUnlockable(), "Candy Straw");
    EXPECT_EQ(umbrellaA->GetDecorType(), DecorationCollection::DecorType::Umbrella);
    // The same wrong type gets two answers: the tag's own method throws, while the static helper
    // returns None.
    umbrellaA->unlockableType = UnlockableType::Glass;
    EXPECT_THROW(umbrellaA->GetDecorType(), InvalidOperationError);
    EXPECT_EQ(UnlockableTypeExt::GetDecorType(UnlockableType::Glass), DecorationCollection::DecorType::None);
    EXPECT_EQ(UnlockableTypeExt::GetDecorType(UnlockableType::DecorSlice), DecorationCollection::DecorType::Slice);
    // The name lookup accepts AnyGlassDecoration as a type to search by, but it does not count as
    // a decoration itself.
    EXPECT_FALSE(UnlockableTypeExt::IsDecoration(UnlockableType::AnyGlassDecoration));
    EXPECT_THROW(DecorTypeExtensions::ToUnlockableType(DecorationCollection::DecorType::None), ArgumentOutOfRangeError);

    MoneyUnlockable money(250, 2);
    EXPECT_EQ(money.GetNameOfUnlockable(), "MoneyUnlockable");
    EXPECT_EQ(money.GetUnlockablePrice(), 250);
    EXPECT_TRUE(IUnlockableExt::IsMoney(money));
    EXPECT_EQ(money.GetLuckyWheelBgSprite(), "wheel_money") << "no own sprite: the catalogue's icon";
    EXPECT_EQ(money.GetLuckyWheelPrizeSprite(), "prize_money");
    money.luckyWheelPrizeSprite = "own";
    EXPECT_EQ(money.GetLuckyWheelPrizeSprite(), "own");
    FreeSpinUnlockable spins(0);
    EXPECT_EQ(spins.spinCount, 0) << "code construction does not clamp";
    spins.OnValidate();
    EXPECT_EQ(spins.spinCount, 1);
    EXPECT_EQ(spins.GetLuckyWheelBgSprite(), "wheel_money");
    EXPECT_EQ(spins.GetShadowIcon(), "");

    EXPECT_EQ(blenderB->GetTypeOfUnlockable(), UnlockableType::Blender);
    EXPECT_EQ(blenderB->GetShadowIcon(), blenderB->luckyWheelPrizeSprite);
    EXPECT_EQ(glassB->GetNameOfUnlockable(), "GlassB");
}

TEST_F(CatalogueTest, BlendableCopiesRotAndKeepTheirName) {
    Vegetable copy(*kiwi);
    copy.isInstanceRotten = true;
    EXPECT_EQ(copy.name, "Kiwi");
    // A copy gets its own instance id, so it can be told apart from its source although the names
    // are equal.
    EXPECT_NE(copy.GetInstanceID(), kiwi->GetInstanceID());
    EXPECT_EQ(copy.GetSkin(), kiwi->skin.Get()) << "no rotten skin: the normal one";
    kiwi->uiIcon = "kiwi";
    // A new copy is needed because the first was made before the icon was set.
    Vegetable rotten(*kiwi);
    rotten.isInstanceRotten = true;
    EXPECT_EQ(rotten.GetUiIcon(), "kiwi");
    kiwi->rottenColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
    EXPECT_EQ(kiwi->GetColor(true), kiwi->rottenColor);
    EXPECT_EQ(kiwi->GetColor(false), kiwi->color);
    Vegetable rottenApple(*apple);
    rottenApple.isInstanceRotten = true;
    EXPECT_EQ(rottenApple.GetSkin(), appleRotten);

    // A blendable with no skin must still answer each of these questions instead of failing.
    Vegetable bare;
    EXPECT_EQ(bare.GetNameOfUnlockable(), "");
    EXPECT_EQ(bare.GetTypeOfUnlockable(), UnlockableType::None);
    EXPECT_EQ(bare.GetLuckyWheelWeight(), 1);
    EXPECT_FALSE(bare.GetIsUnlockedFromStart());
    bare.uiIcon = "icon";
    EXPECT_EQ(bare.GetLuckyWheelBgSprite(), "icon");
    // The ends are given in the wrong order and one is too large: after validation 15 to -3 has
    // become -3 to 10, with the ends swapped and the 15 limited to 10.
    bare.handOffsetRange = RangeF(15, -3);
    bare.blendTimeMultiplier = 0;
    bare.name = "Bare";
    bare.OnValidate();
    EXPECT_EQ(bare.handOffsetRange, RangeF(-3, 10));
    EXPECT_EQ(bare.blendTimeMultiplier, 0.01f);
    EXPECT_EQ(bare.displayName, "Bare");
    EXPECT_EQ(apple->GetNameOfUnlockable(), "Apple");
    EXPECT_TRUE(apple->GetIsUnlockedFromStart());
}

// ---- the skin's reward fill and UI set-up ----------------------------------------------------------

class SkinDisplayTest : public CatalogueFixture {
protected:
    // Object and material names derive from one name, so a later check can tell whether a renderer
    // still holds its first material. Being a child of the owner is enough for the skin to gather
    // the renderer; the tests do not fill its list.
    engine::Renderer* AddRenderer(engine::SceneObject& owner, const std::string& name) {
        engine::SceneObject* object = Make(name, &owner.transform());
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(name + "Material"));
        return renderer;
    }
};

TEST_F(SkinDisplayTest, RewardFillStartsEmptyBelowTheBottomOrAtTheStartValue) {
    engine::SceneObject* object = Make("RewardBlender");
    auto* skin = object->AddComponent<BlenderSkin>();
    EXPECT_FALSE(skin->SetupForRewardScreen(0.3f, nullptr)) << "no fill renderer";
    engine::Renderer* fill = AddRenderer(*object, "Fill");
    // Switched off first, so the later check proves that the set-up turns it on.
    fill->gameObject().SetActive(false);
    skin->skinFillRenderer = fill;
    skin->skinFillTopPoint = &Make("Top", &object->transform())->transform();
    skin->skinFillTopPoint->SetLocalPosition({0, 2.5f, 0});
    skin->skinFillBottomPoint = &Make("Bottom", &object->transform())->transform();
    catalogue->colors.rewardFill = engine::Color(0, 1, 0, 1);

    ASSERT_TRUE(skin->SetupForRewardScreen(0, nullptr));
    // Fetched once and read again after the second set-up, so that set-up has to write to this
    // same material.
    engine::Material* material = fill->material();
    EXPECT_TRUE(fill->gameObject().activeSelf());
    EXPECT_EQ(material->renderQueue, 3100);
    // A start value of 0 is not used as it is but becomes -0.5, below the bottom; the 0.3 further
    // down goes through unchanged.
    EXPECT_EQ(material->GetFloat("_FillAmount"), -0.5f);
    EXPECT_EQ(material->GetFloat("_Top"), 2.5f);
    EXPECT_EQ(material->GetInt("_ColorCount"), 1);
    EXPECT_EQ(material->GetColor("_Color0"), engine::Color(0, 1, 0, 1));
    ASSERT_TRUE(skin->SetupForRewardScreen(0.3f, nullptr));
    EXPECT_EQ(material->GetFloat("_FillAmount"), 0.3f);
}

TEST_F(SkinDisplayTest, UiSetUpLeavesTheFillAndShadowsAlone) {
    engine::SceneObject* object = Make("UiGlass");
    auto* skin = object->AddComponent<JuiceGlass>();
    engine::Renderer* body = AddRenderer(*object, "Body");
    engine::Renderer* fill = AddRenderer(*object, "Fill");
    engine::Renderer* shadow = AddRenderer(*object, "Shadow");
    skin->skinFillRenderer = fill;
    skin->shadowRenderers.emplace_back(shadow);
    auto overrideMaterial = std::make_shared<engine::Material>("UiOverride");
    skin->SetupForUI(4000, overrideMaterial, true);
    // All three renderers are gathered, but only the body's material is taken over; fill and
    // shadow are left out.
    EXPECT_EQ(skin->renderers.size(), 3u);
    ASSERT_EQ(skin->GetMeshMaterials().size(), 1u);
    EXPECT_EQ(skin->GetMeshMaterials()[0], body->material());
    EXPECT_EQ(body->material()->renderQueue, 4000);
    EXPECT_EQ(fill->sharedMaterial()->name, "FillMaterial");
    // The suffix shows that the renderer holds its own copy of the override, not the override
    // itself.
    EXPECT_EQ(body->sharedMaterial()->name, "UiOverride (Instance)");
    skin->SetVisibility(0.4f);
    EXPECT_EQ(body->material()->GetFloat("_Visibility"), 0.4f);
    skin->SetupForUI(4000, nullptr, false);
    EXPECT_EQ(skin->GetMeshMaterials().size(), 1u) << "a material is gathered once";
}

// A second set-up with an override replaces the renderers' copies; the skin must then write to
// the new ones only (the sanitizer build catches a write through a freed copy).
TEST_F(SkinDisplayTest, ASecondOverrideSetUpLeavesNoStaleMaterials) {
    engine::SceneObject* object = Make("UiBlender");
    auto* skin = object->AddComponent<BlenderSkin>();
    engine::Renderer* body = AddRenderer(*object, "Body");
    engine::Renderer* lid = AddRenderer(*object, "Lid");
    skin->SetupForUI(4000, std::make_shared<engine::Material>("First"), true);
    // The 0.2 goes to the copies of First; the 0.7 further down must reach the copies of Second.
    skin->SetVisibility(0.2f);
    skin->SetupForUI(4000, std::make_shared<engine::Material>("Second"), true);
    const std::vector<engine::Material*> gathered = skin->GetMeshMaterials();
    // An exact match: two entries in the order the renderers were added, with nothing left from
    // the first set-up.
    EXPECT_EQ(gathered, (std::vector<engine::Material*>{body->material(), lid->material()}));
    skin->SetVisibility(0.7f);
    for (engine::Renderer* renderer : {body, lid}) {
        EXPECT_EQ(renderer->sharedMaterial()->name, "Second (Instance)");
        EXPECT_EQ(renderer->material()->GetFloat("_Visibility"), 0.7f);
        EXPECT_EQ(renderer->material()->renderQueue, 4000);
    }
}

}  // namespace
