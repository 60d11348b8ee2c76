// The unlock paths' resolved cache and the writers of their remote records, read back through
// the readers the start-up uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueFixture.h"
#include "progression/LuckyWheelUnlockPath.h"

namespace {

// Builds unlock paths in memory from the fixture's catalogue objects, then compares them as text
// or by address. The paths hold bare pointers, so whatever a test puts in one has to outlive it;
// that is why the two prizes below are members and not temporaries.
class UnlockPathRecords : public CatalogueFixture {
protected:
    // Fills the authored lists and leaves the cache alone, so each test decides whether the first
    // GetMainWheelUnlockables() or an explicit CacheData() resolves them.
    std::shared_ptr<LuckyWheelUnlockPath> Path(std::vector<std::vector<IUnlockable*>> sequences) {
        auto path = std::make_shared<LuckyWheelUnlockPath>();
        for (auto& sequence : sequences) path->mainWheelUnlockables.push_back({std::move(sequence)});
        return path;
    }
    // The type goes in front of the name, so an entry that resolves to the right name under the
    // wrong type still fails. Entries are dereferenced without a check, so pass resolved lists,
    // from which null entries are already gone.
    static std::vector<std::string> Typed(const std::vector<IUnlockable*>& items) {
        std::vector<std::string> names;
        for (const IUnlockable* u : items) names.push_back(UnlockableTypeName(u->GetTypeOfUnlockable()) + ":" + u->GetNameOfUnlockable());
        return names;
    }
    // Price 500 and 3 spins differ from the defaults of 0 and 1, which lets the round trip below
    // tell a restored value from a default one.
    MoneyUnlockable money{500, 2};
    FreeSpinUnlockable spins{3};
};

TEST_F(UnlockPathRecords, SequencesResolveOnceAndAgainOnlyWhenAsked) {
    UnlockableTag* noType = Make("Blank", templates)->AddComponent<UnlockableTag>();
    auto path = Path({{handB, nullptr, kiwi.get(), kiwi->skin.Get(), noType, &money}, {}});
    const auto& resolved = path->GetMainWheelUnlockables();
    ASSERT_EQ(resolved.size(), 2u);
    // Gone entries, entries without a type and blendable skins are left out.
    EXPECT_EQ(Typed(resolved[0]), (std::vector<std::string>{"Hand:HandB", "Blendable:Kiwi", "Money:MoneyUnlockable"}));
    // An empty sequence keeps its place in the cache: two sequences go in and two come out, the
    // second without items.
    EXPECT_TRUE(resolved[1].empty());

    // The authored list changes behind a cache that is already built. An edit to
    // mainWheelUnlockables therefore shows only after CacheData() has run.
    path->mainWheelUnlockables[1].list.push_back(glassB);
    EXPECT_TRUE(path->GetMainWheelUnlockables()[1].empty()) << "the cache is kept until rebuilt";
    path->CacheData();
    EXPECT_EQ(Typed(path->GetMainWheelUnlockables()[1]), std::vector<std::string>{"Glass:GlassB"});
    EXPECT_FALSE(LuckyWheelUnlockPath::GetUnlockablesGeneric(nullptr));
}

TEST_F(UnlockPathRecords, AWrittenWheelPathReadsBackAsTheSameObjects) {
    // HandB stands in both sequences, so one object has to be written twice and both entries have
    // to resolve to it again.
    auto path = Path({{handB, &spins, blenderB, kiwi.get()}, {glassC, &money, handB}});
    const std::string json = path->GenerateJSON();
    EXPECT_EQ(json, R"({"mainUnlockables":[{"items":[{"typeName":"Hand","itemName":"HandB"},)"
                    R"({"typeName":"FreeSpin","itemName":"FreeSpinUnlockable"},{"typeName":"Blender","itemName":"BlenderB"},)"
                    R"({"typeName":"Blendable","itemName":"Kiwi"}]},{"items":[{"typeName":"Glass","itemName":"GlassC"},)"
                    R"({"typeName":"Money","itemName":"MoneyUnlockable"},{"typeName":"Hand","itemName":"HandB"}]}]})");

    auto read = LuckyWheelUnlockPath::FromJsonRemotesToLocals(json);
    ASSERT_TRUE(read);
    read->CacheData();
    const auto& sequences = read->GetMainWheelUnlockables();
    ASSERT_EQ(sequences.size(), 2u);
    // Comparing addresses shows that the name lookup found the catalogue's own object; an equal
    // copy would fail here.
    EXPECT_EQ(sequences[0][0], static_cast<IUnlockable*>(handB));
    EXPECT_EQ(sequences[0][2], static_cast<IUnlockable*>(blenderB));
    EXPECT_EQ(sequences[0][3], static_cast<IUnlockable*>(kiwi.get()));
    EXPECT_EQ(sequences[1][0], static_cast<IUnlockable*>(glassC));
    EXPECT_EQ(sequences[1][2], static_cast<IUnlockable*>(handB));
    // Amounts and spin counts are not part of the record: they come back as default prizes.
    EXPECT_EQ(dynamic_cast<FreeSpinUnlockable&>(*sequences[0][1]).spinCount, 1);
    EXPECT_EQ(sequences[1][1]->GetUnlockablePrice(), 0);
    EXPECT_NE(sequences[1][1], static_cast<IUnlockable*>(&money));
}

TEST_F(UnlockPathRecords, MissingSequencesOrItemsAreSkippedNotTheRecord) {
    // A sequence whose items are null or absent is dropped and later ones move up: in the second
    // case HandB's sequence, second in the record, comes back as the only one. A null outer list
    // still gives a path, just without sequences.
    struct Case {
        const char* json;
        std::vector<std::vector<std::string>> sequences;
    } cases[] = {
        {R"({"mainUnlockables": null})", {}},
        {R"({"mainUnlockables": [{"items": null}, {"items": [{"typeName": "Hand", "itemName": "HandB"}]}]})",
         {{"Hand:HandB"}}},
        {R"({"mainUnlockables": [{"items": [{"typeName": "Glass", "itemName": "GlassB"}]}, {}, {"items": null}]})",
         {{"Glass:GlassB"}}},
    };
    for (const Case& c : cases) {
        auto read = LuckyWheelUnlockPath::FromJsonRemotesToLocals(c.json);
        ASSERT_TRUE(read) << c.json;
        read->CacheData();
        std::vector<std::vector<std::string>> sequences;
        for (const auto& sequence : read->GetMainWheelUnlockables()) sequences.push_back(Typed(sequence));
        EXPECT_EQ(sequences, c.sequences) << c.json;
    }
}

TEST_F(UnlockPathRecords, AWrittenProgressionPathReadsBackAsTheSameSkins) {
    LevelProgressionUnlockPath path;
    // The empty reference is left out of the record, so four entries come back as three and HandB
    // moves from index 2 to index 1.
    path.unlockPath = {blenderC, engine::Ref<::Skin>(), handB, glassB};
    const std::string json = path.GenerateJSON();
    EXPECT_EQ(json, R"({"Items":[{"typeName":"Blender","itemName":"BlenderC"},{"typeName":"Hand","itemName":"HandB"},)"
                    R"({"typeName":"Glass","itemName":"GlassB"}]})");
    auto read = LevelProgressionUnlockPath::FromJsonRemotesToLocals(json);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->unlockPath.size(), 3u);
    EXPECT_EQ(read->unlockPath[0].Get(), static_cast<::Skin*>(blenderC));
    EXPECT_EQ(read->unlockPath[1].Get(), static_cast<::Skin*>(handB));
    EXPECT_EQ(read->unlockPath[2].Get(), static_cast<::Skin*>(glassB));
}

}  // namespace
