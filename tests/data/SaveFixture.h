// A fresh engine, an empty temporary data folder, and the save holder, registry and start-up
// lists at their process-start values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/GameInitializer.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/PlayerPrefs.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"

class SaveFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // The order matters: the base sets up the engine, the data path then moves to the
        // temporary folder, and the reload comes last so that it runs against the new path.
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        engine::PlayerPrefs::Reload();
        // The day rhythm is static and outlives a test, so each test puts the same six entries
        // back.
        ZarnokInitializer::dayCustomerRhythm = {1, 2, 3, 4, 3, 4};
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath("");
        engine::PlayerPrefs::Reload();
        EngineFixture::TearDown();
    }

    /// A catalogue registered in The with `tutorials` tutorial levels.
    ResourceManager* MakeCatalogue(int tutorials) {
        auto* catalogue = Make("Catalogue")->AddComponent<ResourceManager>();
        for (int i = 0; i < tutorials; ++i) catalogue->tutorialLevels.push_back(std::make_shared<GameLevel>());
        The::resources = catalogue;
        return catalogue;
    }

    std::string SavePath() const { return folder / "SaveData.json"; }
    std::string SettingsPath() const { return folder / "Settings.json"; }
    // The fatal assertion only leaves this helper; the calling test carries on after a failed
    // write.
    void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::File::WriteAllText(path, text)) << path;
    }
    std::optional<std::string> Read(const std::string& path) const { return engine::File::ReadAllText(path); }
    // A missing file is recorded as a failure but still yields a null value, so the test goes on.
    // Text that does not parse also yields null, without a failure of its own.
    engine::Json ReadJson(const std::string& path) const {
        auto text = Read(path);
        EXPECT_TRUE(text) << path;
        return engine::TryParseOrdered(text.value_or("null")).value_or(nullptr);
    }

    TempFolder folder;
};
