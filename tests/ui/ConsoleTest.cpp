// The developer console: typed commands and their log lines, editing and history, pause and
// single step, screenshots.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "UiFixture.h"
#include "platform/AndroidDevice.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "ui/Console.h"

using engine::KeyCode;
using Quorvel::Console;

// Drives the developer console frame by frame through scripted input and checks what it leaves
// behind: log lines, edit state, engine time, preferences and PNG files. SetUp installs the script
// as the input driver; the helpers add keys or text to it and then tick, because the console
// reacts while frames run. Tests that type commands call Open first, while the pause and
// screenshot keys also work on a closed console. Results are read from the console's members, its
// static state and the folder beside the data folder.
class ConsoleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Screenshots go beside the data folder, so keep that inside this test's folder.
        engine::Application::SetPersistentDataPath(folder.path() + "/data");
        // Screenshot numbers are kept in the preferences, so clearing them makes numbering start
        // at Shot_1 in each test.
        engine::PlayerPrefs::DeleteAll();
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetDriver(input);
        console = Console::instance;
        ASSERT_TRUE(console);
        engine::SceneObject* cameraObject = Make("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
    }

    // Call this only while the console is closed, since the same key closes an open one. A failed
    // assertion leaves this helper but not the calling test.
    void Open() {
        input->Key(KeyCode::BackQuote);
        Tick(2);
        ASSERT_TRUE(Console::isEnabled);
    }
    // A newline in the text submits the line, so one call can enter and run a command.
    void Type(const std::string& text) {
        input->Type(text);
        Tick(1);
    }
    void Key(KeyCode key) {
        input->Key(key);
        Tick(2);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& entry : console->logHistory)
            if (entry && entry->textField) lines.push_back(entry->textField->text);
        return lines;
    }
    // An empty log and a log ending in an empty line, as the banner does, both give an empty
    // string.
    std::string LastLine() const {
        const auto lines = Lines();
        return lines.empty() ? std::string() : lines.back();
    }
    static std::string Echo(const std::string& input, const std::string& output) {
        return "<color=#FFFFFF32>" + input + "</color> - " + output;
    }
    // Width and height from a PNG file's header.
    static std::pair<int, int> PngSize(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        unsigned char header[24] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        // PNG stores these numbers with the highest byte first. A width of 414 is held as 0, 0, 1,
        // 158 and gives 1 * 256 + 158.
        auto word = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
        };
        // The 8-byte signature and the first chunk's 4-byte length and 4-byte type come before the
        // width at 16 and the height at 20.
        return {word(16), word(20)};
    }
    std::string ShotFolder() const { return folder.path() + "/ScreenShots/"; }

    std::shared_ptr<engine::ScriptedInput> input;
    engine::Ref<Console> console;
};

TEST_F(ConsoleTest, StartsClosedWithTheTitleAndSurvivesReloads) {
    EXPECT_FALSE(Console::isEnabled);
    EXPECT_FALSE(console->consoleHolder->gameObject().activeSelf());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fennick Console V.3.0a", "<color=red><b>2018</b></color>", ""}));
    // The reloaded scene brings a second console. The first must stay the instance, and the count
    // of three below shows that the banner is not logged again.
    engine::SceneManager::LoadScene("UiTest");
    Tick(2);
    EXPECT_EQ(Console::instance.Get(), console.Get()) << "the copy of the reloaded scene destroyed itself";
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(ConsoleTest, ToggleKeysOpenAndClose) {
    Open();
    input->Key(KeyCode::BackQuote);
    Tick(2);
    EXPECT_FALSE(Console::isEnabled);
    Type("\xC2\xA7");  // the section sign
    EXPECT_TRUE(Console::isEnabled);
    EXPECT_EQ(console->inputText, "") << "the toggle character is not typed";
    Key(KeyCode::Escape);
    EXPECT_FALSE(Console::isEnabled);
}

struct CommandCase {
    const char* typed;
    std::string line;  // the log line it leaves ("" for none)
};

TEST_F(ConsoleTest, CommandsLogTheirEcho) {
    // The cases run in order on one console, so the second undoes the first and refused values
    // follow accepted ones. The echo keeps the typed spelling, while the unknown map name comes
    // back in lower case.
    const std::vector<CommandCase> cases = {
        {"FPS", Echo("FPS", "FPS counter " + Console::wordEnabled)},
        {"toggle fps", Echo("toggle fps", "FPS counter " + Console::wordDisabled)},
        {"max fps 30", Echo("max fps 30", "Max FPS set to 30")},
        {"time scale 0.5", Echo("time scale 0.5", "Time scale set to <color=brown><b>0.5</b></color>")},
        {"Time Speed 1", Echo("Time Speed 1", "Time scale set to <color=brown><b>1</b></color>")},
        {"blah", "<color=red><b>'blah' is an invalid command</b></color>"},
        {"max fps abc", Echo("max fps abc", "<color=red><b>'abc' is not a frame rate of at least 1</b></color>")},
        {"max fps 0", Echo("max fps 0", "<color=red><b>'0' is not a frame rate of at least 1</b></color>")},
        {"time scale -1", Echo("time scale -1", "<color=red><b>'-1' is not a time scale of 0 or more</b></color>")},
        {"time speed 2x", Echo("time speed 2x", "<color=red><b>'2x' is not a time scale of 0 or more</b></color>")},
        {"all maps", Echo("all maps", "All scenes listed")},
        {"map Nowhere", Echo("map Nowhere", "<color=red><b>No scene named 'nowhere'</b></color>")},
    };
    Open();
    for (const auto& c : cases) {
        Type(std::string(c.typed) + "\n");
        EXPECT_EQ(LastLine(), c.line) << c.typed;
        EXPECT_EQ(console->inputText, "") << c.typed;
    }
    EXPECT_EQ(engine::Time::targetFrameRate(), 30) << "the refused rates changed nothing";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(console->fpsVisible);
}

TEST_F(ConsoleTest, FpsCounterShowsTheRate) {
    Open();
    Type("fps\n");
    ASSERT_TRUE(console->fpsHolder->activeSelf());
    Tick(200);
    // The label drops the fraction, so a rate of 119.8 reads FPS 119.
    EXPECT_EQ(console->fpsText->text, "FPS " + std::to_string(static_cast<int>(console->fps)));
    EXPECT_NEAR(console->fps, 120, 1);
}

TEST_F(ConsoleTest, ClsTitleAndQuit) {
    Open();
    Type("cls\n");
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(console->commandHistory.empty());
    Type("title\n");
    EXPECT_EQ(Lines().size(), 3u) << "title logs the banner and no echo";
    Type("quit\n");
    EXPECT_EQ(LastLine(), Echo("quit", "Quitting the game..."));
    EXPECT_TRUE(engine::Application::quitRequested());
    ASSERT_FALSE(engine::AndroidDevice::calls().empty());
    EXPECT_EQ(engine::AndroidDevice::calls().back().name, "Quit");
}

TEST_F(ConsoleTest, MapLoadsARegisteredSceneWhateverItsCase) {
    Open();
    Type("map UITEST\n");
    // The three lines are the banner from the start; an echo would make a fourth.
    EXPECT_EQ(Lines().size(), 3u) << "success logs no echo";
    Tick(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "UiTest");
    Type("restart\n");
    EXPECT_EQ(LastLine(), Echo("restart", "Map <color=brown><b>UiTest</b></color> restarted"));
}

TEST_F(ConsoleTest, HistoryKeepsRepeatsOnceAndBrowses) {
    Open();
    for (const char* command : {"fps", "fps", "cls", "title"}) Type(std::string(command) + "\n");
    // cls clears the history: only title is left of it.
    EXPECT_EQ(console->commandHistory, (std::vector<std::string>{"title"}));
    // Unknown commands enter the history too. The second b directly follows the first and is
    // dropped.
    for (const char* command : {"a", "b", "b", "c"}) Type(std::string(command) + "\n");
    EXPECT_EQ(console->commandHistory, (std::vector<std::string>{"title", "a", "b", "c"}));
    struct Step {
        KeyCode key;
        const char* shown;
    };
    // Down goes to older entries and Up to newer ones. The first Down shows c, the fourth title,
    // and the fifth stays there; three Ups return to c and a fourth changes nothing.
    const std::vector<Step> steps = {{KeyCode::DownArrow, "c"}, {KeyCode::DownArrow, "b"}, {KeyCode::DownArrow, "a"},
                                     {KeyCode::DownArrow, "title"}, {KeyCode::DownArrow, "title"},
                                     {KeyCode::UpArrow, "a"}, {KeyCode::UpArrow, "b"}, {KeyCode::UpArrow, "c"},
                                     {KeyCode::UpArrow, "c"}};
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(console->inputText, step.shown);
    }
    Key(KeyCode::Escape);
    EXPECT_TRUE(Console::isEnabled) << "Escape first stops browsing";
    EXPECT_FALSE(Console::commandHistoryEnabled);
}

TEST_F(ConsoleTest, EditingAtTheInsertionPoint) {
    struct Case {
        std::vector<KeyCode> keys;
        const char* typed;
        const char* result;
        int offset;
    };
    // The offset counts back from the end of the text. At -2 in abcde the insertion point is
    // between c and d: backspace removes c and keeps the offset, while Delete removes d and moves
    // it to -1. Seven Left presses stop at -5, where backspace has nothing to remove. The last
    // case types a toggle character, which does not enter the text.
    const std::vector<Case> cases = {
        {{KeyCode::LeftArrow, KeyCode::LeftArrow}, "\b", "abde", -2},
        {{KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::Delete}, "", "abce", -1},
        {{KeyCode::LeftArrow, KeyCode::LeftArrow}, "X", "abcXde", -2},
        {{KeyCode::RightArrow}, "\b", "abcd", 0},
        {{KeyCode::Delete}, "", "abcde", 0},
        {std::vector<KeyCode>(7, KeyCode::LeftArrow), "\b", "abcde", -5},
        {std::vector<KeyCode>(7, KeyCode::LeftArrow), "`", "abcde", -5},
    };
    Open();
    for (const auto& c : cases) {
        console->inputText.clear();
        console->inputOffset = 0;
        Type("abcde");
        for (KeyCode key : c.keys) Key(key);
        Type(c.typed);
        EXPECT_EQ(console->inputText, c.result) << c.typed;
        EXPECT_EQ(console->inputOffset, c.offset) << c.typed;
    }
    Tick();
    EXPECT_EQ(console->textField->text, "\\abcde");
    // The offset is still -5 from the last case. With the backslash in front the field has 6
    // characters, so the underline ends at 6 - 5 = 1.
    EXPECT_EQ(console->textFieldUnderline->underlineEnd, 6 - 5);
}

TEST_F(ConsoleTest, PanelHeightStaysOnScreen) {
    engine::Screen::SetResolution(540, 960);
    Open();
    input->KeyDown(KeyCode::PageUp);
    // The key stays held until KeyUp, so these frames go on shrinking the panel until the lower
    // limit stops it.
    Tick(240);
    EXPECT_FLOAT_EQ(console->height, Console::MIN_HEIGHT);
    EXPECT_FLOAT_EQ(console->consoleHolder->sizeDelta.y, Console::MIN_HEIGHT);
    input->KeyUp(KeyCode::PageUp);
    input->KeyDown(KeyCode::PageDown);
    Tick(1200);
    EXPECT_FLOAT_EQ(console->height, 960);
    EXPECT_FLOAT_EQ(console->infoContents->anchoredPosition().y, -960);
}

TEST_F(ConsoleTest, PauseAndSingleStep) {
    input->Key(KeyCode::F9);
    Tick(3);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const float paused = engine::Time::time();
    Tick(10);
    EXPECT_FLOAT_EQ(engine::Time::time(), paused);
    input->Key(KeyCode::F10);
    int moving = 0;
    for (int i = 0; i < 10; ++i) {
        Tick();
        // Exactly one of the ten frames may pass time; the count catches a step that does not come
        // as well as a game that keeps running.
        if (engine::Time::deltaTime() > 0) ++moving;
    }
    EXPECT_EQ(moving, 1);
    input->Key(KeyCode::F9);
    Tick(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ConsoleTest, F8WritesOneShotPerSizeNumberedThroughThePreferences) {
    struct Case {
        Quorvel::ScreenShotResolution resolution;
        std::vector<std::pair<int, int>> sizes;
    };
    const std::vector<Case> cases = {
        {Quorvel::ScreenShotResolution::IPhone6Small, {{414, 896}}},
        {Quorvel::ScreenShotResolution::All, {{2048, 2732}, {1242, 2208}, {1242, 2688}, {414, 896}}},
    };
    // Runs across both cases, since numbering continues: the first press writes shot 1 and the
    // second writes 2 to 5, in the order of the listed sizes.
    int n = 0;
    for (const auto& c : cases) {
        console->screenShotResolution = c.resolution;
        input->Key(KeyCode::F8);
        Tick(2);
        for (const auto& [width, height] : c.sizes) {
            ++n;
            const std::string path = ShotFolder() + "Shot_" + std::to_string(n) + ".png";
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            const std::vector<std::string> lines = Lines();
            EXPECT_NE(std::find(lines.begin(), lines.end(), "Screenshot " + std::to_string(n) + " saved"),
                      lines.end());
            EXPECT_EQ(PngSize(path), std::make_pair(width, height)) << path;
        }
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Console::SHOTS_TAKEN_KEY), n);
    }
}

// A shot shows what the camera sees: the open console and the game's pages are not in it.
TEST_F(ConsoleTest, F8ShotsShowTheCameraWithoutTheConsoleOrTheScreenUi) {
    // Pure green becomes the bytes 0, 255, 0 that the pixel loop looks for. The menu and the
    // console are opened so that either would add other colours if it were drawn.
    engine::Camera::main()->backgroundColor = engine::Color{0, 1, 0, 1};
    ASSERT_TRUE(ui->mainMenu);
    ui->mainMenu->Open(false, false);
    Open();
    console->screenShotResolution = Quorvel::ScreenShotResolution::IPhone6Small;
    input->Key(KeyCode::F8);
    Tick(2);
    SDL_Surface* loaded = IMG_Load((ShotFolder() + "Shot_1.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Gives three bytes a pixel in the order red, green, blue whatever the PNG held, which the x *
    // 3 indexing relies on. The result is a new surface, so the loaded one can be freed.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    int other = 0;
    for (int y = 0; y < shot->h; ++y) {
        // Rows can be padded, so the step is pitch and not width times three.
        const auto* row = static_cast<const unsigned char*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; ++x)
            if (row[x * 3] != 0 || row[x * 3 + 1] != 255 || row[x * 3 + 2] != 0) ++other;
    }
    SDL_FreeSurface(shot);
    EXPECT_EQ(other, 0) << "pixels other than the camera's background";
}

TEST_F(ConsoleTest, AShotThatCannotBeWrittenIsAnErrorAndKeepsItsNumber) {
    // A file where the folder should be.
    std::filesystem::create_directories(folder.path() + "/data");
    { std::ofstream block(folder.path() + "/ScreenShots"); }
    console->screenShotResolution = Quorvel::ScreenShotResolution::IPhone6Small;
    input->Key(KeyCode::F8);
    Tick(2);
    // The failed shot leaves the stored count at 0, although the message names the number 1 it
    // would have had.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Console::SHOTS_TAKEN_KEY), 0);
    EXPECT_EQ(LastLine(), "<color=red><b>Screenshot 1 could not be saved</b></color>");
}

TEST_F(ConsoleTest, ScreenshotNamesStayInTheFolder) {
    // Slashes of both kinds and leading dots become underscores. For ../../escape.png, used below,
    // the first two dots and both slashes are replaced and the inner dots stay, which gives
    // ___.._escape.png.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Level 3.png", "Level 3.png"}, {"../evil.png", "___evil.png"}, {"a/b\\c.png", "a_b_c.png"},
        {"..", "__"}, {".hidden.png", "_hidden.png"}, {"", ""},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(Console::SafeFileName(name), safe) << name;

    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(Console::TakeScreenShot("../../escape.png", 20, 30, camera, nullptr));
    EXPECT_TRUE(std::filesystem::exists(ShotFolder() + "___.._escape.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/escape.png"));
    EXPECT_FALSE(Console::TakeScreenShot("", 20, 30, camera, nullptr));
}
