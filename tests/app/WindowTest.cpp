// The window front-end and the capture option: input mapping, and runs of the real program.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <array>
#include <filesystem>
#include <set>
#include <sstream>

#include "app/FrameCapture.h"
#include "app/Runner.h"
#include "app/WindowFrontEnd.h"
#include "app/WindowInput.h"
#include "content/layout/DebugLayout.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Console.h"
#include "platform/TempFolder.h"

using engine::KeyCode;
using engine::Vector2;

namespace {

// Feeds mouse, key and text events to the window's input driver and steps the engine to see in
// which frame each one shows, then runs the whole program through app::RunGame and judges it by
// exit status, printed text and files written. The input tests keep a handle on the same driver
// the engine reads, so what they queue shows up in engine::Input after a later Tick. The program
// tests each work in a folder of their own, and their fixture resets the engine's data path
// afterwards, since that path outlives a run.
class WindowInputTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A new driver for each SetUp, so no event left in the queue of an earlier one can leak
        // in; the console test counts on this when it calls SetUp again by itself.
        input = std::make_shared<app::WindowInput>();
        engine::Input::SetDriver(input);
    }
    std::shared_ptr<app::WindowInput> input;
};

TEST_F(WindowInputTest, AClickBetweenTwoFramesIsDownInOneFrameAndUpInTheNext) {
    input->Move({10, 10});
    input->Press({100, 200});
    // Moved while the button is down: the first frame must still report 100, 200, and this point
    // shows only together with the release.
    input->Move({120, 220});
    input->Release();
    Tick();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector3{100, 200, 0}));  // where it went down
    Tick();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector3{120, 220, 0}));
    input->Move({5, 6});  // motion alone is never queued: the next frame sees the latest point
    input->Move({7, 8});
    Tick();
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector3{7, 8, 0}));
}

// Two changes of one key need two frames, while changes of different keys can share one: Escape
// goes down in the first frame, comes up in the second together with A going down, and the text
// follows in the third.
TEST_F(WindowInputTest, KeysAndTypedTextReachTheEngine) {
    input->KeyDown(KeyCode::Escape);
    input->KeyUp(KeyCode::Escape);
    input->KeyDown(KeyCode::A);
    input->Type("a\b");
    Tick();
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(engine::Input::inputString(), "");
    Tick();
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(engine::Input::inputString(), "") << "text behind a key change of this frame waits";
    Tick();
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::A));
    EXPECT_EQ(engine::Input::inputString(), "a\b");
    Tick();
    // Typed text lasts for one frame; a reader that skips a frame loses it.
    EXPECT_EQ(engine::Input::inputString(), "");
}

// Editing in the developer console with keys and text as the window sends them: each key press
// is a key down, its characters (editing keys send theirs too) and a key up.
TEST_F(WindowInputTest, TypedTextAndKeysReachTheConsoleInTheOrderTheyCame) {
    struct Press {
        KeyCode key;
        const char* text;
    };
    const std::vector<Press> presses = {
        {KeyCode::A, "a"}, {KeyCode::B, "b"}, {KeyCode::C, "c"}, {KeyCode::D, "d"}, {KeyCode::E, "e"},
        {KeyCode::LeftArrow, ""}, {KeyCode::LeftArrow, ""}, {KeyCode::Backspace, "\b"},
    };
    // Presses 12 ms apart, and all of them between two frames.
    for (const float apart : {0.012f, 0.0f}) {
        SCOPED_TRACE(apart);
        // Restarts the fixture by hand so that the second spacing does not begin with the first
        // one's open console. The calls stay paired, as the framework's own TearDown closes the
        // last SetUp made here.
        TearDown();
        SetUp();
        engine::SceneManager::RegisterScene("ConsoleOnly", [] { content::BuildConsole(); });
        engine::SceneManager::LoadScene("ConsoleOnly");
        Tick();
        ASSERT_TRUE(Quorvel::Console::instance);
        input->KeyDown(KeyCode::BackQuote);
        input->KeyUp(KeyCode::BackQuote);
        // Two frames, because the down and the up of the same key are not delivered in one.
        Tick(2);
        ASSERT_TRUE(Quorvel::Console::isEnabled);

        const float frame = 1.0f / 120;
        float now = 0;
        for (std::size_t i = 0; i < presses.size(); ++i) {
            // Runs the frames that fit before press i is due. At 12 ms apart and 8.33 ms a frame,
            // press 1 waits for one frame, press 2 for one more and press 3 for two more, so the
            // presses drift against the frames. With 0 apart the condition fails at once and all
            // presses queue up before any frame.
            for (; now + frame <= apart * static_cast<float>(i); now += frame) Tick(1, frame);
            input->KeyDown(presses[i].key);
            input->Type(presses[i].text);
            input->KeyUp(presses[i].key);
        }
        // Lets the queue run empty: eight presses make at most 24 events (down, text, up), so
        // forty frames are enough even at one event a frame.
        Tick(40, frame);
        // The letters give abcde, two left arrows put the cursor between c and d, and the
        // backspace takes out the c. The offset counts back from the end of the text, so it stays
        // at -2.
        EXPECT_EQ(Quorvel::Console::instance->inputText, "abde");
        EXPECT_EQ(Quorvel::Console::instance->inputOffset, -2);
    }
}

TEST(FrameCaptureTest, PicturesAreNamedByFrameAndAnUnwritableFolderGivesOneErrorLine) {
    EXPECT_EQ(app::FrameCapture::FileName(7), "frame_000007.png");
    // Six digits are the least width, not a limit: a longer frame number keeps all its digits.
    EXPECT_EQ(app::FrameCapture::FileName(1234567), "frame_1234567.png");

    auto log = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(log);
    TempFolder folder;
    // A plain file stands where the path needs a folder, so the folder below it cannot be made,
    // whatever rights the user running the test has.
    engine::File::WriteAllText(folder / "file", "not a folder");
    {
        // The inner block destroys the capture first and then the engine, both while the sink
        // still listens, so errors logged on the way out are counted too.
        engine::Engine engine;
        app::FrameCapture capture(folder / "file/shots", 2);
        // Frames 2, 4 and 6 are due for a picture, so a single error line shows that the capture
        // gives up after its first failure.
        for (long long frame = 1; frame <= 6; ++frame) capture.AfterFrame(frame);
        EXPECT_FALSE(capture.active());
        EXPECT_EQ(capture.written(), 0);
    }
    engine::Debug::RemoveSink(log);
    ASSERT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log->Texts(engine::LogLevel::Error)[0].find(folder / "file/shots"), std::string::npos);
}

// Runs of the real program; each puts back the data folder it pointed the engine at.
class ProgramRunTest : public ::testing::Test {
protected:
    // Runs as well when a failed ASSERT or a skip leaves the test body early.
    void TearDown() override { engine::Application::SetPersistentDataPath(""); }
};

// The real program, headless, with the capture option: pictures of the loading and game scenes.
TEST_F(ProgramRunTest, HeadlessCaptureWritesEveryNthFrameAndTheRunGoesOn) {
    TempFolder folder;
    app::ProgramOptions options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = folder / "data";
    options.captureDir = folder / "shots";
    options.captureEvery = 300;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("ran 600 frames"), std::string::npos) << out.str();
    EXPECT_TRUE(engine::File::Exists(folder / "shots/frame_000300.png"));
    EXPECT_TRUE(engine::File::Exists(folder / "shots/frame_000600.png"));
    // Pictures fall on multiples of 300, so the first frame has none.
    EXPECT_FALSE(engine::File::Exists(folder / "shots/frame_000001.png"));

    // The game scene's picture shows things (the scene and its UI), not one flat overlay.
    SDL_Surface* decoded = IMG_Load((folder / "shots/frame_000600.png").c_str());
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    EXPECT_EQ(decoded->w, engine::Screen::width() / 2);
    EXPECT_EQ(decoded->h, engine::Screen::height() / 2);
    // Brings the picture to three bytes a pixel in the order red, green, blue, whatever the file
    // held; the x * 3 step below relies on it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    ASSERT_NE(rgb, nullptr);
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < rgb->h; y += 16)
        for (int x = 0; x < rgb->w; x += 16) {
            // Rows may be padded, so a row starts at a multiple of pitch and not of w * 3.
            const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            // Dividing by 32 leaves eight steps a channel: 200 and 210 both become 6, so light
            // shading within a step does not count as another colour.
            colours.insert({p[0] / 32, p[1] / 32, p[2] / 32});
        }
    SDL_FreeSurface(rgb);
    EXPECT_GE(colours.size(), 4u);
}

TEST_F(ProgramRunTest, WithoutADisplayTheWindowIsRefusedWithStatusTwo) {
    // SDL_VIDEODRIVER has to go too, because a chosen driver gets a run past the check for a
    // display.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);
    TempFolder folder;
    app::ProgramOptions options;
    options.frames = 10;
    options.dataDir = folder / "data";
    std::ostringstream out, err;
    const int status = app::RunGame(options, out, err);
    // Put back before the checks, as the tests below read these variables to decide whether to
    // skip. A variable that was not set is not in the list and stays unset.
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "pelmora: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless\n");
}

// Under a display (CI runs this under xvfb-run): the window opens, a press on the play area
// reaches the game as the finger in game pixels, and 120 frames end with status 0.
TEST_F(ProgramRunTest, TheWindowRunsFramesAndTurnsAPressIntoTheFinger) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    TempFolder folder;
    app::ProgramOptions options;
    options.frames = 120;
    options.dataDir = folder / "data";
    std::ostringstream out, err;
    bool sawPress = false;
    Vector2 pressedAt;
    const int status = app::RunGame(options, out, err, [&](long long frame) {
        // Either focus can be null, for instance when the pointer lies outside the window, so the
        // last resort is the window with id 1.
        SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
        if (!window) window = SDL_GetWindowFromID(1);
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        SDL_Event e{};
        // The click goes through SDL's own queue, the way a real one does, with the release one
        // frame after the press.
        if (frame == 60 || frame == 61) {
            e.type = frame == 60 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.windowID = window ? SDL_GetWindowID(window) : 0;
            e.button.x = w / 2;
            e.button.y = h / 2;
            SDL_PushEvent(&e);
        }
        // The down state holds for a single frame, so the position is copied in that same frame.
        if (engine::Input::GetMouseButtonDown(0)) {
            sawPress = true;
            pressedAt = Vector2::FromXY(engine::Input::mousePosition());
        }
    });
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("ran 120 frames"), std::string::npos) << out.str();
    EXPECT_TRUE(sawPress);
    // The window need not be as large as the game's screen, and w / 2 drops half a pixel of an odd
    // width, so the scaled point may miss the centre by a little.
    EXPECT_NEAR(pressedAt.x, engine::Screen::width() / 2.0f, 4);
    EXPECT_NEAR(pressedAt.y, engine::Screen::height() / 2.0f, 4);
}

// Under a display, with SDL's file-writing sound driver: the start of a visit (the music, the
// ambience and the effects of the scripted player's presses) reaches the sound device, and the
// settings' music and sound switches are heard to take effect.
TEST_F(ProgramRunTest, TheWindowPlaysTheGameThroughTheSoundDevice) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* what;
        bool sound, music;
        bool heard;
    };
    // With the music off the effects are still heard; only with both switches off must the output
    // be silent.
    const Case cases[] = {{"both on", true, true, true}, {"music off", true, false, true}, {"both off", false, false, false}};
    for (const Case& c : cases) {
        TempFolder folder;
        std::filesystem::create_directories(folder / "data");
        // With both switches on no settings file is written, so that case runs on the defaults.
        if (!c.sound || !c.music) {
            std::ostringstream settings;
            settings << "{\n    \"audioEnabled\": " << (c.sound ? "true" : "false")
                     << ",\n    \"vibrationsEnabled\": false,\n    \"musicEnabled\": " << (c.music ? "true" : "false") << "\n}";
            ASSERT_TRUE(engine::File::WriteAllText(folder / "data/Settings.json", settings.str()));
        }
        const std::string output = folder / "sound.raw";
        // Set ahead of the run, since SDL reads both when it opens the sound device, and unset
        // after it so that other tests do not write sound files.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        app::ProgramOptions options;
        options.frames = 300;
        options.autoplay = 1;
        options.dataDir = folder / "data";
        std::ostringstream out, err;
        const int status = app::RunGame(options, out, err);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        EXPECT_EQ(status, 0) << err.str();
        // A missing file reads as empty and then fails the size check below.
        const std::string bytes = engine::File::ReadAllText(output).value_or("");
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        ASSERT_GT(samples.size(), 48000u) << c.what;  // more than half a second of stereo at 48 kHz
        float peak = 0;
        for (float sample : samples) peak = std::max(peak, std::fabs(sample));
        // Switched off means samples of exactly zero, not merely quiet ones.
        if (c.heard)
            EXPECT_GT(peak, 0.05f) << c.what;
        else
            EXPECT_EQ(peak, 0.0f) << c.what;
    }
}

}  // namespace
