#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/PelmoraGameConfig.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "soak/SoakInputs.h"

namespace {

using soak::Form;

const soak::NamePools& Names() {
    static const soak::NamePools names = soak::LoadNamePools(PELMORA_ASSETS_DIR);
    return names;
}

bool IsBroken(const soak::SoakInputs& inputs, const std::string& key) {
    for (const soak::Choice& choice : inputs.choices)
        if (choice.key == key && choice.form == Form::Broken) return true;
    return false;
}

TEST(SoakInputs, ASeedGivesTheSameFilesAndAnotherSeedOthers) {
    const soak::SoakInputs first = soak::GenerateInputs(20261227, Names());
    const soak::SoakInputs again = soak::GenerateInputs(20261227, Names());
    const soak::SoakInputs other = soak::GenerateInputs(20261228, Names());
    EXPECT_EQ(first.remoteConfigText, again.remoteConfigText);
    EXPECT_EQ(first.adsText, again.adsText);
    EXPECT_NE(first.remoteConfigText, other.remoteConfigText);
    ASSERT_FALSE(Names().at("vegetables").empty()) << "the content's names were not found";
}

// Each seed decides every key of the tuning record, and over a few hundred seeds every key is
// left out, given right, given an edge value and given a broken one.
TEST(SoakInputs, EveryTuningKeyIsDrawnInEveryForm) {
    const std::vector<std::string> keys = soak::TuningKeys();
    ASSERT_NE(std::find(keys.begin(), keys.end(), "jsonLevelSet"), keys.end());
    std::map<std::string, std::set<Form>> seen;
    std::set<std::string> adPlaces;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        const soak::SoakInputs inputs = soak::GenerateInputs(seed, Names());
        ASSERT_GE(inputs.choices.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(inputs.choices[i].key, keys[i]) << "seed " << seed;
            seen[keys[i]].insert(inputs.choices[i].form);
        }
        for (size_t i = keys.size(); i < inputs.choices.size(); ++i) adPlaces.insert(inputs.choices[i].key);
    }
    for (const std::string& key : keys) EXPECT_EQ(seen[key].size(), 4u) << key;
    for (const std::string& place : soak::AdPlaces()) EXPECT_TRUE(adPlaces.contains("ads.places." + place)) << place;
}

// The right values are right: of the type the tuning record reads, and a list text is a JSON record.
TEST(SoakInputs, RightTuningValuesAreReadWithoutComplaint) {
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(capture);
    const std::vector<std::string> listKeys = soak::ListKeys();
    ASSERT_NE(std::find(listKeys.begin(), listKeys.end(), "dayCustomerRhythmList"), listKeys.end());
    int checked = 0;
    for (uint64_t seed = 0; seed < 50; ++seed) {
        const soak::SoakInputs inputs = soak::GenerateInputs(seed, Names());
        if (IsBroken(inputs, "remote-config file")) continue;
        const engine::JsonTree settings = engine::Parse(inputs.remoteConfigText).at("game_settings");
        for (const soak::Choice& choice : inputs.choices) {
            if (choice.form != Form::Valid || !settings.contains(choice.key)) continue;
            const engine::JsonTree& value = settings.at(choice.key);
            capture->Clear();
            PelmoraGameConfig::FromGameSettings(engine::JsonTree{{choice.key, value}});
            EXPECT_TRUE(capture->entries.empty()) << choice.key << " = " << value.dump();
            const bool list = std::find(listKeys.begin(), listKeys.end(), choice.key) != listKeys.end();
            if (list && value.is_string()) {
                const auto record = engine::TryParse(value.get<std::string>());
                EXPECT_TRUE(record && record->is_object()) << choice.key << " = " << value.dump();
            }
            ++checked;
        }
    }
    engine::Debug::RemoveSink(capture);
    EXPECT_GT(checked, 500);
}

// The keys that set how fast a blend and the cut run, and when a way out appears, are taken by the
// game as they come: far from their defaults the blend never ends and the soak would stop on the
// tuning, not on the game. Drawn right or as an edge they stay within half to twice the default.
TEST(SoakInputs, BlendSpeedsAndWayOutDelaysStayPlayableUnlessBroken) {
    const PelmoraGameConfig defaults;
    const std::map<std::string, double> keys{{"blendTime", defaults.blendTime},
                                             {"handSpeedAfCut", defaults.handSpeedAfCut},
                                             {"handSpeedBfCut", defaults.handSpeedBfCut},
                                             {"handBlendableOffset", defaults.handBlendableOffset},
                                             {"luckyBoxChestNoThanksDelay", defaults.luckyBoxChestNoThanksDelay}};
    std::map<std::string, int> edges;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        const soak::SoakInputs inputs = soak::GenerateInputs(seed, Names());
        if (IsBroken(inputs, "remote-config file")) continue;
        const engine::JsonTree settings = engine::Parse(inputs.remoteConfigText).at("game_settings");
        for (const soak::Choice& choice : inputs.choices) {
            const auto key = keys.find(choice.key);
            if (key == keys.end() || choice.form == Form::Broken || !settings.contains(choice.key)) continue;
            const engine::JsonTree& value = settings.at(choice.key);
            ASSERT_TRUE(value.is_number()) << choice.key << " = " << value.dump();
            EXPECT_GE(value.get<double>(), key->second * 0.5 - 1e-6) << choice.key << ", seed " << seed;
            EXPECT_LE(value.get<double>(), key->second * 2 + 1e-6) << choice.key << ", seed " << seed;
            edges[choice.key] += choice.form == Form::Edge;
        }
    }
    for (const auto& [key, def] : keys) EXPECT_GT(edges[key], 0) << key << " was never drawn as an edge";
}

// The advert reader takes every file drawn right and refuses every file drawn broken.
TEST(SoakInputs, TheAdvertReaderTakesRightFilesAndRefusesBrokenOnes) {
    int right = 0, broken = 0;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        const soak::SoakInputs inputs = soak::GenerateInputs(seed, Names());
        bool anyBroken = false;
        for (const soak::Choice& choice : inputs.choices)
            anyBroken = anyBroken || (choice.key.rfind("ads", 0) == 0 && choice.form == Form::Broken);
        const auto json = engine::TryParse(inputs.adsText);
        const bool accepted = json && engine::Pelmora::SetAdSettings(*json);
        EXPECT_EQ(accepted, !anyBroken) << "seed " << seed << ":\n" << inputs.adsText;
        (anyBroken ? broken : right) += 1;
    }
    engine::Pelmora::ResetForTests();
    EXPECT_GT(right, 100);
    EXPECT_GT(broken, 10);
}

}  // namespace
