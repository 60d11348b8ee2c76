#pragma once
// The developer console: a panel that drops down from the top of the screen, takes typed
// commands, echoes them with their output in a log, keeps a command history, shows a frame-rate
// counter, pauses and single-steps the game's time and saves screenshots as PNG files.
//
// One console lives for the whole run: the first one made keeps itself across scene loads and
// every later copy destroys itself at creation. The pages host their waiting "back" routine on it,
// because it outlives every page.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

namespace engine {
class Camera;
}

namespace Quorvel {

// Store-picture sizes of the screenshots; All takes one of each of the others.
enum class ScreenShotResolution { IPadPRO = 0, IPhoneX = 1, IPhone6 = 2, IPhone6Small = 3, All = 4 };

namespace UI {

// A line under a stretch of a label's characters (the console's blinking cursor).
class UnderLine : public engine::Component {
public:
    bool autoUpdate = true;                // refresh after every frame's updates
    int underlineStart = 0;                // first character index
    int underlineEnd = 0;                  // last character index
    bool autoSize = true;                  // the line's width follows the characters
    engine::Vector2 size{1, 1};            // width and height factors (or the exact size without autoSize)
    engine::Vector2 offset{};              // added to the line's position

    engine::Ref<engine::Text> text;              // the label underlined
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::SceneObject> lineObject;
    engine::Ref<engine::Image> lineImage;
    engine::Ref<engine::RectTransform> lineRect;

    void Awake() override;
    void LateUpdate() override;
    void Refresh();

    // The cursor positions of the label's characters in its own units, one more than the
    // characters (the end); lines are split at "\n". The label has no font metrics of its own, so
    // each character advances by ADVANCE × the font size.
    struct Layout {
        std::vector<engine::Vector2> positions;
        float lineHeight = 0;
        int lineCount = 0;
    };
    static Layout LayOut(const engine::Text& label);
    static constexpr float ADVANCE = 0.55f;
};

}  // namespace UI

class Console;

// A console command: its names and what it does with the typed input (in lower case).
class ConsoleCommand {
public:
    std::vector<std::string> name;
    virtual ~ConsoleCommand() = default;
    virtual void Execute(const std::string& inputTxt) { (void)inputTxt; }
    // True when one of the names equals the input or, with startsWith, when the input begins
    // with a name followed by a space.
    bool CanExecute(const std::string& inputTxt, bool startsWith) const;
};

}  // namespace Quorvel

// One line of the console's log, flashing briefly when it appears.
class ConsoleLogEntry : public engine::Component {
public:
    engine::Ref<engine::Text> textField;
    engine::Ref<engine::Image> flashImage;

    void OnEnable() override;
    engine::Sequence Flash();
};

namespace Quorvel {

class Console : public engine::Component {
public:
    static const std::string version;
    static bool consoleGenerated;   // a console was created in this run
    static bool isEnabled;          // the panel is open
    static engine::Ref<Console> instance;  // the one console of the run, or none
    static const std::string colorBad;
    static const std::string colorVariable;
    static const std::string endFormat;
    static const std::string wordEnabled;
    static const std::string wordDisabled;
    static bool commandHistoryEnabled;  // the player is browsing the history
    static std::vector<std::unique_ptr<ConsoleCommand>> commands;

    // ---- scene data ----
    engine::Ref<engine::RectTransform> infoContents;  // pushed down below the open panel
    engine::Ref<engine::RectTransform> consoleHolder;  // the panel
    engine::Ref<engine::SceneObject> historyHolder;   // parent of the log lines
    engine::Ref<UI::UnderLine> textFieldUnderline;    // the cursor
    engine::Ref<engine::Text> textField;              // the input line
    engine::Ref<ConsoleLogEntry> logHistoryTemplate;  // the log line template, hidden
    engine::Ref<engine::SceneObject> fpsHolder;
    engine::Ref<engine::Text> fpsText;
    ScreenShotResolution screenShotResolution = ScreenShotResolution::IPhone6;
    engine::Ref<engine::Camera> additionalCamera;
    float height = 160;
    float origHeight = 0;
    bool fpsVisible = false;
    std::string inputText;
    int inputOffset = 0;  // the insertion point counted back from the end (0 or negative)
    engine::Vector2 origMousePosition{};
    bool resizing = false;
    float deltaTime = 0;
    float fps = 0;
    std::vector<engine::Ref<ConsoleLogEntry>> logHistory;
    std::vector<std::string> commandHistory;
    std::string tempConsoleOutput;
    int commandHistoryNumber = 0;
    float logLineHeight = 34;
    engine::Ref<engine::RectTransform> resizeHandle;  // a press on it starts a resize drag  // canvas units between log lines

    // Names of the preference that numbers the screenshots.
    static constexpr const char* SHOTS_TAKEN_KEY = "ShotsTaken";
    static constexpr float MIN_HEIGHT = 16;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    virtual void GenerateCommands();
    virtual void DrawStartupASCIIArt();

    static void Log(const std::string& text);
    static void Log(int value);
    static void Log(float value);
    // Renders the camera (and the additional one over it) at width × height and writes a PNG
    // named after fileName into the screenshot folder. The name is reduced to a plain file name
    // first; false (with an error logged) when nothing was written.
    static bool TakeScreenShot(const std::string& fileName, int width, int height, const engine::Camera* camera,
                               const engine::Camera* additionalcamera);
    static int GetScreenShotWidth(ScreenShotResolution resolution);
    static int GetScreenShotHeight(ScreenShotResolution resolution);
    // The folder the screenshots go to (with a trailing slash).
    static std::string ScreenShotFolder();
    // fileName as one plain file name: path separators become "_", leading dots become "_";
    // empty when nothing is left.
    static std::string SafeFileName(const std::string& fileName);

    void EnableConsole();
    void DisableConsole(bool forceDisable);
    void ClearConsoleHistory();
    void ToggleFps();
    void DisplayFPS();
    void HideFPS();
    void GrabToResize();
    void ExecuteCommand(const std::string& txt);
    void RefreshCommandConsole();
    void TakeBasicScreenShot();
    static std::string FormatCommandOutput(const std::string& input, const std::string& output);

    // The command output of the one being executed (commands write it).
    static void SetOutput(const std::string& text);

private:
    bool duplicate_ = false;
    bool stepping_ = false;  // single frame running: pause again next frame
    void HandleTyping();
    void HandleHistory();
    void HandleResize();
    void RefreshFps();
    void LayOutLog();
};

}  // namespace Quorvel
