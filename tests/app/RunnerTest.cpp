/*
 * Runs app::RunGame headless and checks its exit status and what it writes to the two streams it
 * is given. One test names unreadable files and expects status 2; the other lets a scripted input
 * driver walk from the main menu through the quit dialog. Both change process-wide engine
 * settings, which they set again at the end for the tests that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "data/The.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/TempFolder.h"
#include "platform/UI.h"
#include "ui/ExitGameScreen.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"

namespace {

TEST(RunnerTest, AMissingNamedFilePrintsOneLineAndTheUsageAndExitsWithTwo) {
    TempFolder data;
    // A folder exists but cannot be read as a file, so it must give the same message as a missing
    // path.
    std::filesystem::create_directory(data / "a-folder");
    for (const char* option : {"--remote-config", "--ads"}) {
        for (const std::string& path : {data / "missing.json", data / "a-folder"}) {
            auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--frames", "1", option, path});
            ASSERT_TRUE(parsed.options) << parsed.error;
            std::ostringstream out, err;
            EXPECT_EQ(app::RunGame(*parsed.options, out, err), 2) << option;
            EXPECT_EQ(err.str(), "pelmora: cannot read " + path + "\n" + app::Usage()) << option;
            EXPECT_EQ(out.str(), "") << option;
        }
    }
    engine::Application::SetPersistentDataPath("");
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
}

// A player who, once the main menu shows, presses the back key and then the quit dialog's yes.
class QuitFromTheMenu : public engine::InputDriver {
public:
    void Poll(engine::InputState& state) override {
        // Input is rebuilt on each poll, so a key or press lasts one frame unless it is set again.
        state.keysHeld.clear();
        state.pointerHeld = false;
        GameUI* ui = The::gameUI.Get();
        ExitGameScreen* exit = nullptr;
        for (const auto& ref : MenuScreen::screens)
            if (auto* page = dynamic_cast<ExitGameScreen*>(ref.Get())) exit = page;
        // Nothing is counted until the menu and the quit dialog both exist.
        if (!ui || !ui->mainMenu || !exit) return;
        if (!exit->open) {
            // The count grows only while the menu is open. Comparing with == makes Escape held for
            // one poll, the 30th, and never again.
            if (ui->mainMenu->open && ++menuFrames_ == WAIT_FRAMES) state.keysHeld.insert(engine::KeyCode::Escape);
            return;
        }
        // Once the dialog is open, polls 1 to 29 do nothing. Poll 30 presses at the centre of
        // YesButton, and poll 31 lets go with the pointer still placed there, so press and release
        // land on the same button.
        if (++dialogFrames_ < WAIT_FRAMES) return;
        for (auto* button : exit->gameObject().GetComponentsInChildren<engine::Button>())
            if (button->gameObject().name == "YesButton")
                state.pointerPosition = button->GetComponent<engine::RectTransform>()->GetScreenRect().center();
        state.pointerHeld = dialogFrames_ == WAIT_FRAMES;
    }

private:
    static constexpr int WAIT_FRAMES = 30;
    int menuFrames_ = 0;
    int dialogFrames_ = 0;
};

TEST(RunnerTest, YesInTheQuitDialogEndsTheRunAndTheEndLineSaysSo) {
    TempFolder data;
    // Level 4 in the save is what the end line must repeat, which shows that the file was read.
    ASSERT_TRUE(engine::File::WriteAllText(
        data / "SaveData.json", R"({"saveVersion": "0.4", "showedRateUs": true, "levelPack": {"overallLevel": 4}})"));
    engine::Input::SetDriver(std::make_shared<QuitFromTheMenu>());
    auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--frames", "5000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(*parsed.options, out, err), 0);
    const std::string line = out.str();
    // 5000 is just the upper limit: reaching it would mean the dialog never ended the run.
    EXPECT_EQ(line.find("pelmora: ran 5000 frames"), std::string::npos) << line;
    EXPECT_NE(line.find(", state MainMenu, overall level 4, quit\n"), std::string::npos) << line;

    engine::Input::SetDriver(nullptr);
    engine::Application::SetPersistentDataPath("");
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
    engine::ProcessState::ResetAll();
}

}  // namespace
