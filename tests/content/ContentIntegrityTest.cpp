// The shipped content loads, every name in it resolves, and its numbers make the blending work
// with the default tuning; broken content files stop with an error naming the file and field.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/SoundContent.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "foundation/Audio.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectRandomizer.h"
#include "platform/UI.h"
#include "gameplay/BarController.h"
#include "gameplay/StreamEffect.h"
#include "platform/Files.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Sound.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"

namespace {

// Loads the shipped content into a catalogue and walks through it to check links, counts and the
// numbers of a stroke, then spoils copies of the shipped files and compares the errors that come
// back. The first fixture reads the files into a content set and builds the resource manager from
// it on a scene object, afresh for each test; the templates made on the way sit in a store shared
// by the process and are cleared afterwards. The second fixture works on files in throwaway
// folders: copy, replace one piece of text, load, and look at the message.
class ShippedContent : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content = content::LoadShippedContent();
        // The resource manager is built onto this object, so the object has to be there first.
        host = Make("Initializer");
        catalogue = &content::BuildResourceManager(*host, content);
    }
    void TearDown() override {
        // The store of templates outlives the test, so without this the next SetUp would register
        // its prototypes on top of these. It goes before the base tear-down, the reverse of SetUp,
        // where the base comes first.
        engine::Templates::Clear();
        EngineFixture::TearDown();
    }

    std::shared_ptr<const content::ContentSet> content;
    // Plain pointers into the scene, not owned here: they must not be used once the base fixture
    // has torn down.
    engine::SceneObject* host = nullptr;
    ResourceManager* catalogue = nullptr;
};

TEST_F(ShippedContent, TheCatalogueRegistersItselfAndTurnsCocktailsIntoLevels) {
    EXPECT_EQ(The::resources.Get(), catalogue);
    // Each cocktail becomes one level, generator entries included.
    EXPECT_EQ(catalogue->levels.size(), catalogue->cocktails.size());
    // The playable list drops the generator entries.
    int generators = 0;
    for (const auto& level : catalogue->levels) generators += level->isLevelGenerator ? 1 : 0;
    // Without a generator in the list the next check could not tell whether GetLevels leaves them
    // out.
    EXPECT_GT(generators, 0);
    EXPECT_EQ(catalogue->GetLevels().size(), catalogue->levels.size() - generators);
    EXPECT_GE(catalogue->GetLevels().size(), 30u);
    EXPECT_FALSE(catalogue->tutorialLevels.empty());
}

TEST_F(ShippedContent, EverySkinIsATemplateWithItsPointsAndRenderers) {
    for (const auto& blender : catalogue->blenderSkins) {
        ASSERT_TRUE(blender);
        EXPECT_TRUE(engine::Templates::Exists(blender->gameObject().name));
        EXPECT_FALSE(blender->gameObject().activeInHierarchy()) << "prototypes stay dormant";
        // ASSERT and not EXPECT here and in the loops below, as a missing reference makes the
        // further checks on that skin pointless or would have them read through null.
        ASSERT_TRUE(blender->topPoint && blender->bladePoint && blender->lowestPoint && blender->streamPoint);
        EXPECT_TRUE(blender->bladeRenderer && blender->bladeSwirlRenderer && blender->bloodSplatterRenderer);
        EXPECT_TRUE(blender->skinFillRenderer) << blender->gameObject().name;
        EXPECT_TRUE(blender->animator);
    }
    for (const auto& hand : catalogue->handSkins) {
        ASSERT_TRUE(hand && hand->topPoint && hand->bottomPoint);
        EXPECT_TRUE(hand->skinRenderer && hand->boneRenderer);
    }
    for (const auto& glass : catalogue->juiceGlasses) {
        ASSERT_TRUE(glass && glass->topPoint && glass->bottomPoint);
        EXPECT_TRUE(glass->liquidRenderer && glass->liquidTopRenderer && glass->decoration);
        // UIElement holds the name of a template and not a reference, so it is looked up.
        EXPECT_TRUE(engine::Templates::Exists(glass->UIElement)) << glass->UIElement;
    }
    for (const auto& table : catalogue->tableSkins) {
        ASSERT_TRUE(table && table->tableContent && table->glassPoint && table->levelText);
        ASSERT_TRUE(table->backgroundVariations);
        EXPECT_FALSE(table->palettes.empty());
    }
    for (const auto& skin : catalogue->blendableSkins) {
        ASSERT_TRUE(skin && skin->topPoint && skin->bottomPoint && skin->renderer);
        const engine::Material& material = *skin->renderer->sharedMaterial();
        EXPECT_TRUE(material.HasProperty("_UsePerfectLine"));
        // Only a skin whose material uses the perfect line has to place a perfect point; for the
        // others the mark comes from the tuning.
        if (material.GetFloat("_UsePerfectLine") != 0) {
            EXPECT_TRUE(skin->perfectPoint);
        }
    }
    // An instance made from a template is a working copy with the same data.
    engine::SceneObject* copy = engine::Templates::Instantiate(catalogue->blenderSkins[1]->gameObject().name);
    ASSERT_NE(copy, nullptr);
    auto* skin = copy->GetComponent<BlenderSkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->unlockablePrice, catalogue->blenderSkins[1]->unlockablePrice);
    // Compares addresses, so a copy that still pointed at its prototype's transform would fail.
    EXPECT_EQ(skin->cachedTransform, &copy->transform()) << "an active copy runs its creation step";
}

TEST_F(ShippedContent, EveryCrossReferenceResolves) {
    for (const auto& v : catalogue->vegetables) {
        ASSERT_TRUE(v->skin) << v->name;
        EXPECT_EQ(v->GetTypeOfUnlockable(), UnlockableType::Blendable);
        EXPECT_FALSE(v->uiIcon.empty());
        // A rotten skin is optional, but one that is there has to bring its effect.
        if (v->rottenSkin) {
            EXPECT_TRUE(v->rottenSkin->rottenEffect) << v->name;
        }
    }
    // One set of rules for normal and tutorial stages: one to five tasks, each asking for at least
    // one piece of a known blendable, and no empty entry among customers and decorations.
    auto checkStage = [&](const GameStage& stage) {
        EXPECT_FALSE(stage.tasks.empty());
        EXPECT_LE(stage.tasks.size(), 5u);
        for (const auto& task : stage.tasks) EXPECT_TRUE(task.vegetable && task.count >= 1);
        EXPECT_TRUE(stage.glass) << stage.title;
        EXPECT_TRUE(stage.effect) << stage.title;
        for (const auto& c : stage.customers) EXPECT_TRUE(c);
        for (const auto& d : stage.decorations) EXPECT_TRUE(d);
    };
    // Goes over levels and not GetLevels(), so the stages of generator entries are checked as
    // well.
    for (const auto& level : catalogue->levels)
        for (const auto& stage : level->stages) checkStage(*stage);
    for (const auto& level : catalogue->tutorialLevels)
        for (const auto& stage : level->stages) checkStage(*stage);
    for (const auto& env : catalogue->environments)
        EXPECT_TRUE(env->blenderSkinTemplate && env->handSkinTemplate && env->tableSkinTemplate) << env->name;
    // Both paths are read through below, so a null one has to end the test here.
    ASSERT_TRUE(catalogue->luckyWheelUnlockPath && catalogue->levelProgressionUnlockPath);
    for (const auto& sequence : catalogue->luckyWheelUnlockPath->mainWheelUnlockables)
        for (IUnlockable* item : sequence.list) EXPECT_NE(item, nullptr);
    EXPECT_FALSE(catalogue->levelProgressionUnlockPath->unlockPath.empty());
    for (const auto& skin : catalogue->levelProgressionUnlockPath->unlockPath) EXPECT_TRUE(skin);
    for (const auto& skin : catalogue->randomOfferRewards) EXPECT_TRUE(skin);
    for (const auto& skin : catalogue->unlockables.chestBoxSkins) EXPECT_TRUE(skin);
    EXPECT_TRUE(catalogue->unlockables.normalMoney && catalogue->unlockables.bigMoney);
    ASSERT_TRUE(catalogue->templates.decorations3D && catalogue->templates.decorations2D);
    EXPECT_TRUE(catalogue->bar && catalogue->bar->barSlot);
    // Models are given by name, and a wrong name is still a good string, so only the lookup can
    // show it.
    for (const auto& fixture : catalogue->bar->upgradables)
        for (const auto& level : fixture->data->upgradeLevels) EXPECT_TRUE(engine::Templates::Exists(level.levelModel));
    EXPECT_TRUE(engine::Templates::Exists(catalogue->templates.UICoin));
    EXPECT_TRUE(engine::Templates::Exists(catalogue->effects.glassChangeEffect));
    EXPECT_FALSE(catalogue->templates.normalCustomers.empty());
}

TEST_F(ShippedContent, EveryNamedSoundSpriteEffectAndPhraseIsThere) {
    // The names come from the resource manager itself, so a group added to that list is checked
    // without a change here.
    for (const std::string& name : ResourceManager::SoundGroupNames()) {
        auto group = catalogue->FindSoundGroup(name);
        ASSERT_TRUE(group) << name;
        ASSERT_FALSE(group->clipList.empty()) << name;
        // The length matters as much as the clip: a clip without a sound still loads, but with
        // length 0.
        for (const auto& clip : group->clipList) EXPECT_TRUE(clip && clip->length > 0) << name;
    }
    // The voices are listed by hand; a new voice type is checked only once it is added here.
    for (auto voice : {CustomerVoiceType::Male, CustomerVoiceType::Female, CustomerVoiceType::Robot, CustomerVoiceType::Monster}) {
        const auto& group = catalogue->GetVoiceGroup(voice);
        EXPECT_TRUE(group.greetVoice && group.sadVoice && group.pukeGroup && group.happyGroup && group.drinkSoundGroup &&
                    group.offerVoice);
    }
    EXPECT_TRUE(catalogue->sounds.blenderIdleLoop && catalogue->sounds.blenderBlendLoop);
    const auto& e = catalogue->effects;
    for (const auto* effect : {&e.coinCollect, &e.confettiEffect, &e.rewardUnlockedEffect, &e.rewardDueDropsEffect,
                               &e.blenderVegetableTop, &e.drippingJuice, &e.lightGoreFriendly, &e.lightGore, &e.heavyGore,
                               &e.heavyGoreFriendly, &e.drippingBlood})
        EXPECT_TRUE(*effect);
    // The stream is tested before its floor is read, and && stops at a null one.
    EXPECT_TRUE(e.blenderStream && e.blenderStream->floor && e.puke);
    EXPECT_TRUE(e.rottenCocktailEffect && e.yetiCocktailEffect && e.robotCocktailEffect && e.witchCocktailEffect &&
                e.mexicanCocktailEffect);
    EXPECT_FALSE(catalogue->sprites.levelProgressionMoneyIcon.empty());
    EXPECT_FALSE(catalogue->sprites.emptyItem.empty());
    EXPECT_TRUE(catalogue->materials.jarBlood && catalogue->materials.jarBloodFriendly);
    EXPECT_FALSE(catalogue->phrases.perfectPhrases.empty());
    EXPECT_FALSE(catalogue->phrases.frankRottenBlendables.empty());
    // The shown text is not simply the name of the enum value.
    EXPECT_EQ(VegetableCategoryExt::ToLocalizedString(Vegetable::Category::Robot), "Robot Parts");
}

// Every clip the content names has a sound of its own: heard, not clipped, and as long as the clip.
TEST_F(ShippedContent, EveryClipHasASoundThatIsHeardAndDoesNotClip) {
    // A set, since several fields may name the same clip and one look at each is enough.
    std::set<std::string> clips;
    for (const auto& [field, clip] : content->soundClips) clips.insert(clip);
    for (const auto& [field, group] : content->soundGroups) clips.insert(group.clips.begin(), group.clips.end());
    // Voices lie one level deeper than the other groups: a voice, then the kind of reaction, then
    // its clips.
    for (const auto& [field, voice] : content->voiceGroups)
        for (const auto& [kind, group] : voice.groups) clips.insert(group.clips.begin(), group.clips.end());
    EXPECT_GE(clips.size(), 90u);
    for (const std::string& name : clips) {
        const auto found = content->sounds.find(name);
        ASSERT_NE(found, content->sounds.end()) << "no sound for " << name;
        const auto samples = found->second->Samples();
        float peak = 0;
        for (float sample : *samples) peak = std::max(peak, std::fabs(sample));
        // The loudest sample, up or down, has to lie between 0.05 and full scale. The upper bound
        // is strict, so a sound that just touches 1.0 fails too.
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LT(peak, 1.0f) << name;
    }
    // A clip without a sound gives a warning and no error, so the list of warnings has to be
    // empty.
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(catalogue->FindSoundGroup("click")->clipList[0]->length, 0.1f);
    EXPECT_FLOAT_EQ(catalogue->FindSoundGroup("fruitUnlockedIdleLoop")->clipList[0]->length, 3.0f);
}

TEST_F(ShippedContent, EnoughToShowEveryScreenAndChoice) {
    std::set<Vegetable::Category> categories;
    int always = 0, unlockable = 0, special = 0;
    for (const auto& v : catalogue->vegetables) {
        categories.insert(v->category);
        // The flags add up as 0 or 1. An entry that is both always unlocked and special counts in
        // both sums, while unlockable takes only those that are neither.
        always += v->alwaysUnlocked;
        special += v->isSpecial;
        unlockable += !v->alwaysUnlocked && !v->isSpecial;
    }
    EXPECT_GE(catalogue->vegetables.size(), 24u);
    // An exact count: each of the eight categories needs at least one blendable, and content that
    // brings in a ninth has to change this number.
    EXPECT_EQ(categories.size(), 8u);
    EXPECT_GT(always, 0);
    EXPECT_GT(unlockable, 0);
    EXPECT_GT(special, 0);
    std::set<BlenderSkin::Category> blenderCategories;
    for (const auto& b : catalogue->blenderSkins) blenderCategories.insert(b->category);
    EXPECT_GE(catalogue->blenderSkins.size(), 4u);
    EXPECT_EQ(blenderCategories.size(), 2u);
    std::set<HandSkin::Category> handCategories;
    for (const auto& h : catalogue->handSkins) handCategories.insert(h->category);
    EXPECT_GE(catalogue->handSkins.size(), 8u);
    EXPECT_EQ(handCategories.size(), 4u);
    EXPECT_GE(catalogue->tableSkins.size(), 3u);
    std::set<JuiceGlass::Category> glassCategories;
    for (const auto& g : catalogue->juiceGlasses) glassCategories.insert(g->category);
    EXPECT_GE(catalogue->juiceGlasses.size(), 6u);
    EXPECT_EQ(glassCategories.size(), 2u);
    const auto& d = *catalogue->templates.decorations3D;
    EXPECT_GE(d.strawUnlockables.size(), 3u);
    EXPECT_GE(d.umbrellaUnlockables.size(), 3u);
    EXPECT_GE(d.sliceUnlockables.size(), 3u);
    EXPECT_GE(catalogue->effects.cocktailEffects.size(), 4u);
    EXPECT_GE(catalogue->environments.size(), 2u);
    // Playable levels need at least two tasks a stage. The looser lower bound of one in
    // EveryCrossReferenceResolves also covers tutorials and generator entries.
    for (const auto& level : catalogue->GetLevels())
        for (const auto& stage : level->stages) {
            EXPECT_GE(stage->tasks.size(), 2u);
            EXPECT_LE(stage->tasks.size(), 5u);
        }
}

TEST_F(ShippedContent, FreshStartOwnsTheStarterItems) {
    // Has to come first: the checks below are about what the player owns after this call.
    Var::gameSaveData.ValidateAlwaysUnlockedUnlockables();
    // The starter is the first entry of the list, so putting another skin in front fails here.
    EXPECT_EQ(catalogue->GetLastUnlockedBlenderSkin(), catalogue->blenderSkins.front().Get());
    EXPECT_EQ(catalogue->GetCurentHandSkin(), catalogue->handSkins.front().Get());
    // Both lists must have something in them: a decoration to use from the start and one still to
    // be won.
    EXPECT_FALSE(catalogue->GetAllUnlockedDecorations().empty());
    EXPECT_FALSE(catalogue->GetLockedDecorations().empty());
    EXPECT_NE(catalogue->GetClosestVegetableToUnlock(), nullptr);
}

// The numbers of a stroke with the default tuning, worked through the shipped heights.
TEST_F(ShippedContent, ReleasingInTheBandCountsAndHoldingOnCutsTheFinger) {
    // Built with its defaults, so changing a default tuning value can fail this test although no
    // content file changed.
    const PelmoraGameConfig tuning;
    // The heights below are taken from the first blender only; the blendables are not measured
    // against the other skins.
    const BlenderSkin& blender = *catalogue->blenderSkins.front();
    const float top = blender.topPoint->localPosition().y;
    const float blade = blender.bladePoint->localPosition().y;
    const float lowest = blender.lowestPoint->localPosition().y;
    for (const auto& hand : catalogue->handSkins) {
        EXPECT_EQ(hand->bottomPoint->localPosition().y, 0.0f) << "the hand's bottom is its origin";
        EXPECT_GT(hand->topPoint->localPosition().y, hand->bottomPoint->localPosition().y);
    }
    for (const auto& v : catalogue->vegetables) {
        const BlendableSkin& skin = *v->skin;
        const float height = skin.topPoint->localPosition().y - skin.bottomPoint->localPosition().y;
        // The largest offset is the worst case, as it hangs the blendable furthest below the hand.
        const float maxOffset = v->handOffsetRange.max;
        // At rest the hand waits at the blender's top and the whole blendable hangs above the blade.
        EXPECT_LT(lowest + height + maxOffset, top) << v->name;
        // From the blender's top down come the offset, then the blendable's height: with a top of
        // 5, an offset of 0.5 and a height of 1.1 the lower end hangs at 3.4, and the blade has to
        // be below that.
        EXPECT_GT(top - maxOffset - height, blade) << v->name;
        // Reaching the blendable takes well under a second at the descent speed before the cut.
        EXPECT_LT((top - maxOffset - height - blade) / tuning.handSpeedBfCut, 0.5f) << v->name;
        // The score reaches the good mark before the stroke ends: there is a moment to release.
        const engine::Material& material = *skin.renderer->sharedMaterial();
        // The share of the blendable that must be cut before the score reaches the good mark, from
        // 0 (untouched) to 1 (gone).
        float goodCut;
        if (material.GetFloat("_UsePerfectLine") != 0) {
            const float band = material.GetFloat("_PerfectAreaHeight");
            // Heights count down from the blendable's top: 0 is the top and -height the bottom.
            // The clamp keeps the whole band inside, which needs a band no taller than the
            // blendable. With height 1, band 0.2 and point -0.05 the centre moves to -0.1, the low
            // edge is -0.2, and since the cut eats upwards from the bottom, low comes to 0.8.
            const float centre = std::clamp(material.GetFloat("_PerfectPoint"), -height + band / 2, -band / 2);
            const float low = (centre - band / 2 + height) / height;  // cut fraction of the band's low edge
            // The score is taken to rise evenly until the blade reaches the band, so the good mark
            // lies at its share of that way: a mark of 0.5 and a low edge of 0.8 give 0.4.
            goodCut = tuning.blendGood * low;
            // At 0 the band would begin at the very bottom, and the first touch would already be
            // in it.
            EXPECT_GT(low, 0.0f);
        } else {
            // Without a line the perfect mark is a fixed share of the cut, the same for each such
            // blendable.
            goodCut = tuning.blendGood * tuning.blendPerfect;
        }
        // The multiplier stretches or shortens the stroke for a single blendable, so a low one can
        // use up the time to release.
        const float strokeTime = tuning.blendTime * v->blendTimeMultiplier;
        EXPECT_LT(goodCut, 1.0f) << v->name;
        // What is left of the stroke after the good mark, in seconds: with a mark at 0.4 and a
        // stroke of 1 second that is 0.6, well above the 0.3 asked for.
        EXPECT_GT((1 - goodCut) * strokeTime, 0.3f) << v->name << ": too short a moment to release";
        // Holding on after the blendable is gone, the blade meets the finger within a blink.
        EXPECT_LT(maxOffset / tuning.handSpeedAfCut, 0.25f) << v->name;
    }
}

// ---- broken content ---------------------------------------------------------------------------

/// Copies of the shipped files in a throwaway folder, one change at a time.
class BrokenContent : public ::testing::Test {
protected:
    // Reads the engine's current data path, so it has to run before a test points that path at a
    // folder of its own.
    static void CopyShipped(const TempFolder& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(engine::Application::dataPath()))
            std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    }
    // Changes the first match only, so the place named in an expected error depends on the order
    // of entries in the shipped file. A failed ASSERT in here ends this helper but not the test
    // that called it.
    static void Replace(const TempFolder& folder, const std::string& file, const std::string& from, const std::string& to) {
        std::string text = *engine::File::ReadAllText(folder / file);
        const auto at = text.find(from);
        // If the shipped text is reworded or laid out anew, the test fails here with the text it
        // looked for, instead of loading unchanged content.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(engine::File::WriteAllText(folder / file, text));
    }
    // Loads the folder afresh on each call and turns the outcome into text, so that a load that
    // succeeds can be compared as well. Only ContentError is caught; any other exception fails the
    // test.
    static std::string ErrorOf(const TempFolder& folder) {
        try {
            content::LoadContent(folder.path());
        } catch (const content::ContentError& error) {
            return error.what();
        }
        return "(no error)";
    }
};

TEST_F(BrokenContent, EachFaultNamesTheFileAndTheField) {
    // One change to one shipped file and a piece of the message it must cause.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The searched text includes the files' line breaks and indents. The replacements keep the
    // JSON well formed, so the loader's own checks are what fails: the case of the empty tint list
    // hands the old colours to a spare key. The two huge prices are 2^64 - 2^31 and 2^64 - 1,
    // which cut down to 32 bits would read as -2147483648 and -1. 1e39 lies above the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"levels.json", "\"Orange\",\n        \"Strawberry\"", "\"Orange\",\n        \"Dragonfruit\"",
         "levels.json: cocktails[0].vegetables[1]: names an unknown blendable \"Dragonfruit\""},
        {"blendables.json", "\"skin\": \"Kiwi\"", "\"skin\": \"Kiwii\"", "names an unknown blendable skin \"Kiwii\""},
        {"environments.json", "\"table\": \"TableBeach\"", "\"table\": 7", "environments.json: environments[0].table: expected a string"},
        {"skins.json", "\"category\": \"Special\"", "\"category\": \"Fancy\"", "unknown value \"Fancy\""},
        {"unlock_paths.json", "\"type\": \"Money\"", "\"type\": \"Mony\"", "unknown unlockable type \"Mony\""},
        {"catalogue.json", "\"wheelSpinStop\"", "\"wheelSpinHalt\"", "catalogue.json: sounds.groups.wheelSpinStop: missing"},
        // The order cards need a tint to give each normal card.
        {"catalogue.json", "\"orderCardTints\": [", "\"orderCardTints\": [], \"unused\": [",
         "catalogue.json: colors.orderCardTints: needs at least one colour"},
        // A number too large for a float is refused, not carried in as an infinite height.
        {"blendables.json", "\"height\": 1.1", "\"height\": 1e39", "blendables.json: skins[0].height: expected a number"},
        // The cover colour comes from the bar counter's pattern: a counter level without one is refused.
        {"catalogue.json", "\"backgroundPattern\": \"PatternWaves\"", "\"backgroundPattern\": \"\"",
         "catalogue.json: bar.fixtures[0].upgradeLevels[0].backgroundPattern: every level of the bar counter needs a "
         "background pattern"},
        {"catalogue.json", "\"customer\": \"CustomerBen\"", "\"customer\": \"CustomerBenn\"",
         "catalogue.json: bar.patrons[0].customer: names an unknown customer \"CustomerBenn\""},
        {"catalogue.json", "\"Gameplay\": {", "\"Gameplai\": {", "catalogue.json: camera.poses.Gameplai: is not a game state"},
        // A customer that cannot walk would never reach the bar.
        {"customers.json", "\"walkSpeed\": 6", "\"walkSpeed\": 0", "customers.json: customers[6].walkSpeed: must be above 0"},
        {"customers.json", "\"walkSpeed\": 6", "\"walkSpeed\": -2", "customers.json: customers[6].walkSpeed: must be above 0"},
        {"customers.json", "\"looks\": \"witch\"", "\"looks\": \"wizard\"", "customers.json: customers[6].looks: names an unknown look set"},
        // Unsigned numbers past the int range once wrapped round to negative prices.
        {"skins.json", "\"price\": 0,", "\"price\": 18446744071562067968,", "skins.json: blenders[0].price: number out of range"},
        {"skins.json", "\"price\": 0,", "\"price\": 18446744073709551615,", "skins.json: blenders[0].price: number out of range"},
        {"skins.json", "\"price\": 0,", "\"price\": -5,", "skins.json: blenders[0].price: must be 0 or more"},
        {"skins.json", "\"luckyWheelWeight\": 1,", "\"luckyWheelWeight\": -1,",
         "skins.json: blenders[0].luckyWheelWeight: must be 0 or more"},
        {"sounds.json", "\"wave\": \"square\"", "\"wave\": \"squiggle\"", "sounds.json: presets.click.wave: unknown value \"squiggle\""},
        {"sounds.json", "\"note\": \"C5\"", "\"note\": \"C55\"", "note: expected a note such as"},
        {"sounds.json", "\"preset\": \"click\"", "\"preset\": \"clack\"", "names an unknown preset \"clack\""},
        {"sounds.json", "\"length\": 0.1,", "\"length\": 0,", "sounds.ui_click_1.length: expected a length above 0"},
        {"sounds.json", "E5/1 G5/0.5", "E5/1 G5/0", "\"G5/0\": expected beats above 0 after the slash"},
    };
    // A new copy for each case, so that faults do not pile up and an earlier one cannot hide a
    // later one.
    for (const Case& c : cases) {
        TempFolder folder;
        CopyShipped(folder);
        Replace(folder, c.file, c.from, c.to);
        const std::string error = ErrorOf(folder);
        // Searched for anywhere in the message, because some cases give only its telling part,
        // without file or index.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// A clip the catalogue names without a sound loads as a silent clip of no length, said once.
TEST_F(BrokenContent, AClipWithoutASoundPlaysSilentWithOneWarningNamingIt) {
    TempFolder folder;
    CopyShipped(folder);
    Replace(folder, "catalogue.json", "\"name\": \"ui_click_2\"", "\"name\": \"ui_clack\"");
    // A second, unrelated entry gets the same missing name, so one warning for two uses shows that
    // it is given per clip and not per use.
    Replace(folder, "catalogue.json", "\"name\": \"rating_bleep\"", "\"name\": \"ui_clack\"");
    auto log = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(log);
    const auto set = content::LoadContent(folder.path());
    engine::Debug::RemoveSink(log);
    // Taken before the MakeClip calls below, so nothing they might log is counted.
    const auto warnings = log->Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no sound for the clip \"ui_clack\""), std::string::npos) << warnings[0];
    // The clip itself exists, and only its sound is null, so code that plays it has an object to
    // work with.
    EXPECT_EQ(content::MakeClip(*set, "ui_clack")->length, 0.0f);
    EXPECT_EQ(content::MakeClip(*set, "ui_clack")->sound, nullptr);
}

TEST_F(BrokenContent, AMissingOrUnreadableFileStops) {
    TempFolder folder;
    CopyShipped(folder);
    // The untouched copy has to load, or the errors below could come from the copying.
    EXPECT_EQ(ErrorOf(folder), "(no error)");
    ASSERT_TRUE(engine::File::WriteAllText(folder / "prizes.json", "{ \"money\": [ "));
    // Only the start is compared, as the JSON reader's own words follow it.
    EXPECT_EQ(ErrorOf(folder).rfind("prizes.json: (file): not JSON", 0), 0u) << ErrorOf(folder);
    // Well-formed JSON of the wrong kind is reported at the root, while text that cannot be parsed
    // is reported for the file.
    ASSERT_TRUE(engine::File::WriteAllText(folder / "prizes.json", "[]"));
    EXPECT_EQ(ErrorOf(folder), "prizes.json: (root): expected an object");
    ASSERT_TRUE(engine::File::Delete(folder / "customers.json"));
    // Takes away the fault of the step before, so the wrong root cannot be what stops the load and
    // the missing file has to be named.
    ASSERT_TRUE(engine::File::WriteAllText(folder / "prizes.json", "{}"));
    EXPECT_EQ(ErrorOf(folder).rfind("customers.json: (file): missing or unreadable", 0), 0u) << ErrorOf(folder);
}

TEST_F(BrokenContent, TheProgramPrintsTheErrorAndExitsWithOne) {
    // Two folders, so that what the run saves does not land among the content files it loads.
    TempFolder assets, data;
    CopyShipped(assets);
    Replace(assets, "customers.json", "\"type\": \"Witch\"", "\"type\": \"Wizard\"");
    // Only after the copy, which reads the shipped files through this same path.
    engine::Application::SetDataPath(assets.path());
    app::ProgramOptions options;
    options.dataDir = data.path();
    options.headless = true;
    options.frames = 1;
    std::ostringstream out, err;
    const int status = app::RunGame(options, out, err);
    // Both paths are shared by the whole process and are put back before the checks, so that later
    // tests do not load the spoiled files.
    engine::Application::SetDataPath("");
    engine::Application::SetPersistentDataPath("");
    // Broken content ends with 1, where a window that cannot open ends with 2.
    EXPECT_EQ(status, 1);
    // The whole output is compared: one line with the program's name in front, and nothing after
    // it.
    EXPECT_EQ(err.str(), "pelmora: customers.json: customers[6].type: unknown value \"Wizard\"\n");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
