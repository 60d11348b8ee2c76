/*
 * Provides an in-game command console with a log, a frame rate display, time control keys and
 * screenshots. Update reads the keys, edits the input line and passes a finished line to
 * ExecuteCommand, which offers it in lower case to each registered command. Commands answer
 * through SetOutput, and the answer is formatted and logged as a new line object. One live Console
 * holds the shared static state, and Awake must set the instance before anything is logged. The
 * UnderLine class draws the blinking cursor beneath the input text, using the same UTF-8 decoding
 * as the editor so that positions count characters.
 */
#include "ui/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/AndroidDevice.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProcessState.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ScreenCapture.h"
#include "platform/Time.h"

namespace Quorvel {

const std::string Console::version = "3.0a";
bool Console::consoleGenerated = false;
bool Console::isEnabled = false;
engine::Ref<Console> Console::instance;
const std::string Console::colorBad = "<color=red><b>";
const std::string Console::colorVariable = "<color=brown><b>";
const std::string Console::endFormat = "</b></color>";
const std::string Console::wordEnabled = "<color=green><b>enabled</b></color>";
const std::string Console::wordDisabled = "<color=red><b>disabled</b></color>";
bool Console::commandHistoryEnabled = false;
std::vector<std::unique_ptr<ConsoleCommand>> Console::commands;

namespace {
// The constant exists for its initialiser, which registers a callback that puts the console's
// mutable statics back to their starting values. A new mutable static has to be added here too, or
// it would keep its value through such a reset.
const bool registered = engine::ProcessState::Register([] {
    Console::consoleGenerated = false;
    Console::isEnabled = false;
    Console::instance = {};
    Console::commandHistoryEnabled = false;
    Console::commands.clear();
});

// ---- UTF-8: the input line is edited by characters, not bytes ----
std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// Reverses Decode, choosing one to four bytes by the size of the code point: 0xE9 is below 0x800
// and becomes C3 A9 again.
std::string Encode(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Folds only A to Z. Bytes of multi-byte UTF-8 characters pass through unchanged, so the text
// stays valid but accented capitals are not folded.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// Stream formatting drops trailing zeros and gives six significant digits: 0.5 prints as "0.5",
// where std::to_string would give "0.500000".
std::string NumberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The code point of the section sign, compared with decoded characters because it takes two bytes
// in UTF-8. Typing it toggles the console, and it is kept out of the input line.
constexpr char32_t SECTION_SIGN = 0xA7;

// ---- the commands ----
class TitleCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        // Every command fills in its names before it calls CanExecute, which compares against that
        // list; until the first Execute the list is not yet set by these classes.
        name = {"title"};
        if (!CanExecute(inputTxt, false)) return;
        if (Console* console = Console::instance.Get()) console->DrawStartupASCIIArt();
        // The text "null" marks a command that succeeded and has nothing to report. Leaving the
        // output empty would make ExecuteCommand log the input as invalid.
        Console::SetOutput("null");
    }
};

class ClsCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"cls", "clr"};
        if (!CanExecute(inputTxt, false)) return;
        // This also empties the command history, including the entry just made for this very
        // command.
        if (Console* console = Console::instance.Get()) console->ClearConsoleHistory();
        Console::SetOutput("null");
    }
};

class ExitCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"/quit", "quit", "exit"};
        if (!CanExecute(inputTxt, false)) return;
        Console::SetOutput("Quitting the game...");
        engine::AndroidDevice::Quit();
    }
};

class ResetMapCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"reset", "restart"};
        if (!CanExecute(inputTxt, false)) return;
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        // The name is copied before the load is requested, so the message below does not depend on
        // the old scene object.
        const std::string sceneName = scene ? scene->name : std::string();
        if (scene) engine::SceneManager::LoadScene(sceneName);
        Console::SetOutput("Map " + Console::colorVariable + sceneName + Console::endFormat + " restarted");
        // A restart also ends a pause or slow motion set from the console or the F9 key.
        engine::Time::SetTimeScale(1);
    }
};

class SwitchMapCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"map"};
        if (!CanExecute(inputTxt, true)) return;
        // Reset before the lookup, so time runs at normal speed even when no scene matches.
        engine::Time::SetTimeScale(1);
        // The input arrives in lower case; scene names keep their capitals, so match without case.
        const std::string wanted = inputTxt.substr(4);
        for (const std::string& scene : engine::SceneManager::SceneNames()) {
            if (Lower(scene) == wanted) {
                engine::SceneManager::LoadScene(scene);
                Console::SetOutput("null");
                return;
            }
        }
        Console::SetOutput(Console::colorBad + "No scene named '" + wanted + "'" + Console::endFormat);
    }
};

class ListMapsCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"list scenes", "list all scenes", "list maps", "list all maps", "all scenes", "all maps"};
        if (!CanExecute(inputTxt, false)) return;
        // Names go straight to the log, so they appear before the closing summary, which is logged
        // after the command returns.
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i)) Console::Log(scene->name);
        Console::SetOutput("All scenes listed");
    }
};

class FpsCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"toggle fps", "fps"};
        if (!CanExecute(inputTxt, false)) return;
        Console* console = Console::instance.Get();
        if (!console) return;
        if (console->fpsVisible) {
            console->HideFPS();
            Console::SetOutput("FPS counter " + Console::wordDisabled);
        } else {
            console->DisplayFPS();
            Console::SetOutput("FPS counter " + Console::wordEnabled);
        }
    }
};

std::string Refused(const std::string& text, const std::string& what) {
    return Console::colorBad + "'" + text + "' is not " + what + Console::endFormat;
}

class MaxFpsCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"max fps"};
        if (!CanExecute(inputTxt, true)) return;
        const std::string text = inputTxt.substr(8);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing text, so "60" passes while "60fps" and "60.5" do not.
        // Numbers too large for an int come back as an error, and zero and negative rates are
        // refused.
        if (error != std::errc() || end != text.data() + text.size() || value < 1) {
            Console::SetOutput(Refused(text, "a frame rate of at least 1"));
            return;
        }
        engine::Time::SetTargetFrameRate(value);
        Console::SetOutput("Max FPS set to " + text);
    }
};

class TimeScaleCommand : public ConsoleCommand {
public:
    void Execute(const std::string& inputTxt) override {
        name = {"time scale", "time speed"};
        if (!CanExecute(inputTxt, true)) return;
        const std::string text = inputTxt.substr(11);
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also accepts "inf" and "nan", hence the separate finiteness test. Zero is
        // allowed and stops scaled time; the console keeps working because its own timing uses
        // unscaled time.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
            Console::SetOutput(Refused(text, "a time scale of 0 or more"));
            return;
        }
        engine::Time::SetTimeScale(value);
        Console::SetOutput("Time scale set to " + Console::colorVariable + text + Console::endFormat);
    }
};

// Returns the owning pointer by reference so that TakeScreenShot can create the capture object on
// first use and keep it for later pictures.
std::unique_ptr<engine::ScreenCapture>& Capture() {
    static std::unique_ptr<engine::ScreenCapture> capture;
    return capture;
}
}  // namespace

// ---- commands ----

bool ConsoleCommand::CanExecute(const std::string& inputTxt, bool startsWith) const {
    for (const std::string& n : name) {
        if (inputTxt == n) return true;
        if (startsWith && inputTxt.size() > n.size() && inputTxt.compare(0, n.size(), n) == 0 &&
            inputTxt[n.size()] == ' ')
            return true;
    }
    return false;
}

// ---- underline ----

namespace UI {

void UnderLine::Awake() {
    text = GetComponent<engine::Text>();
    rectTransform = GetComponent<engine::RectTransform>();
    engine::SceneObject* line = engine::SceneObject::Create("Underline");
    line->transform().SetParent(&transform(), false);
    auto* rect = line->AddComponent<engine::RectTransform>();
    auto* image = line->AddComponent<engine::Image>();
    // The line must not intercept pointer input meant for the label.
    image->raycastTarget = false;
    if (engine::Text* label = text.Get()) image->color = label->color;
    if (engine::RectTransform* own = rectTransform.Get()) {
        // Both anchors sit on the label's pivot, so the line's anchored position is measured from
        // the same origin that Refresh uses for the label's rectangle.
        rect->anchorMin = own->pivot;
        rect->anchorMax = own->pivot;
    }
    lineObject = line;
    lineImage = image;
    lineRect = rect;
}

void UnderLine::LateUpdate() {
    if (autoUpdate) Refresh();
}

// Estimates where each character starts, giving all of them the same width, so it suits a
// fixed-width font. With an advance of 10, "ab" gives x positions 0, 10 and 20. The last entry is
// the end of the text, which means there is one more position than there are characters. A line
// break returns x to 0 and moves y down by one line height.
UnderLine::Layout UnderLine::LayOut(const engine::Text& label) {
    Layout layout;
    const float advance = ADVANCE * static_cast<float>(label.fontSize);
    layout.lineHeight = static_cast<float>(label.fontSize) * label.lineSpacing;
    float x = 0;
    float y = 0;
    layout.lineCount = 1;
    for (char32_t c : Decode(label.text)) {
        layout.positions.push_back({x, y});
        if (c == U'\n') {
            x = 0;
            y -= layout.lineHeight;
            ++layout.lineCount;
        } else {
            x += advance;
        }
    }
    layout.positions.push_back({x, y});
    return layout;
}

void UnderLine::Refresh() {
    engine::Text* label = text.Get();
    engine::RectTransform* rect = lineRect.Get();
    if (!label || !rect) return;
    const Layout layout = LayOut(*label);
    const int count = static_cast<int>(layout.positions.size());
    // Rejects empty, reversed and out-of-range spans before they are used as indexes; the line
    // then keeps its previous place. The end may equal the character count, because the layout has
    // that extra closing position.
    if (!(underlineStart < underlineEnd && underlineEnd < count) || underlineStart < 0 || layout.lineCount < 1) return;
    // The layout is already in the label's units, so the canvas scale does not enter.
    const float h = layout.lineHeight;
    const engine::Vector2 a = layout.positions[static_cast<size_t>(underlineStart)];
    const engine::Vector2 b = layout.positions[static_cast<size_t>(underlineEnd)];
    // Positions are counted from the label's upper-left corner; the line is anchored at the pivot.
    engine::Vector2 origin{};
    if (engine::RectTransform* own = rectTransform.Get()) {
        const engine::Rect r = own->rect();
        origin = {r.x, r.y + r.height};
    }
    // Centres the line between the two positions and puts it one line height below the top of the
    // text line, at its lower edge.
    rect->SetAnchoredPosition(engine::Vector2{origin.x + (a.x + b.x) / 2, origin.y + a.y - h} + offset);
    // With autoSize, size holds multipliers: a line height of 20 gives a thickness of 2 times
    // size.y. Otherwise size is the final size.
    if (autoSize)
        rect->sizeDelta = {std::fabs(a.x - b.x) * size.x, (h / 10) * size.y};
    else
        rect->sizeDelta = size;
}

}  // namespace UI

// ---- log line ----

}  // namespace Quorvel

// The flash overlay starts hidden whenever the line is enabled; Flash shows it again for its short
// run.
void ConsoleLogEntry::OnEnable() {
    if (engine::Image* image = flashImage.Get()) image->gameObject().SetActive(false);
}

// Fades the overlay from nearly opaque to clear in about a fifth of a second. Unscaled time lets
// it finish while the game is paused. The reference is asked again on every pass, since the line
// can be destroyed between frames, for example by clearing the log.
engine::Sequence ConsoleLogEntry::Flash() {
    engine::Ref<engine::Image> image = flashImage;
    if (!image) co_return;
    image->gameObject().SetActive(true);
    float t = 0;
    while (t < 1) {
        t += engine::Time::unscaledDeltaTime() * 5;
        // The min keeps the opacity from going below zero on the last step, when t overshoots 1.
        if (engine::Image* flash = image.Get()) flash->color = engine::Color{1, 1, 1, 0.9f * (1 - std::min(t, 1.0f))};
        co_yield nullptr;
    }
    if (engine::Image* flash = image.Get()) flash->gameObject().SetActive(false);
}

namespace Quorvel {

// ---- the console ----

void Console::Awake() {
    if (consoleGenerated) {
        // Marks this object before it is destroyed, so that Update and OnDestroy do nothing for it
        // and leave the first console's state alone.
        duplicate_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    // Forced, because isEnabled already starts as false and an ordinary call would return without
    // hiding the panel.
    DisableConsole(true);
    GenerateCommands();
    consoleGenerated = true;
    DrawStartupASCIIArt();
    if (ConsoleLogEntry* entry = logHistoryTemplate.Get()) entry->gameObject().SetActive(false);
    if (engine::SceneObject* holder = fpsHolder.Get()) holder->SetActive(false);
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
}

// The instance is cleared only by the console that owns it, so removing a duplicate does not
// disconnect the live one.
void Console::OnDestroy() {
    if (duplicate_ || instance.Get() != this) return;
    instance = {};
}

// Clears the list first, so running it again does not register commands twice. ExecuteCommand runs
// them all in this order, and if several set an output the last one wins.
void Console::GenerateCommands() {
    commands.clear();
    commands.push_back(std::make_unique<TitleCommand>());
    commands.push_back(std::make_unique<ClsCommand>());
    commands.push_back(std::make_unique<ExitCommand>());
    commands.push_back(std::make_unique<ResetMapCommand>());
    commands.push_back(std::make_unique<SwitchMapCommand>());
    commands.push_back(std::make_unique<ListMapsCommand>());
    commands.push_back(std::make_unique<FpsCommand>());
    commands.push_back(std::make_unique<MaxFpsCommand>());
    commands.push_back(std::make_unique<TimeScaleCommand>());
}

void Console::DrawStartupASCIIArt() {
    Log("Fennick Console V." + version);
    Log(colorBad + "2018" + endFormat);
    Log(std::string());
}

// Keeps a single pending answer for the running command; a second call replaces the first.
void Console::SetOutput(const std::string& text) {
    if (Console* console = instance.Get()) console->tempConsoleOutput = text;
}

void Console::Update() {
    if (duplicate_) return;
    transform().SetAsFirstSibling();

    const std::string& typed = engine::Input::inputString();
    const std::u32string typedChars = Decode(typed);
    const bool toggle = engine::Input::GetKeyDown(engine::KeyCode::BackQuote) ||
                        (engine::Input::GetKey(engine::KeyCode::Tab) && engine::Input::GetKeyDown(engine::KeyCode::Q)) ||
                        (!typedChars.empty() && typedChars.back() == SECTION_SIGN);
    // Typing is not handled in the frame that toggles the console, so the toggling key press does
    // not reach the input line.
    if (toggle) {
        if (!isEnabled)
            EnableConsole();
        else
            DisableConsole(false);
    } else if (isEnabled) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            // The first Escape merely leaves history browsing and keeps the recalled text; the
            // next one closes the console.
            if (commandHistoryEnabled)
                commandHistoryEnabled = false;
            else
                DisableConsole(false);
        }
        // Checked again because Escape may have just closed the console.
        if (isEnabled) {
            HandleTyping();
            HandleHistory();
            HandleResize();
            RefreshCommandConsole();
        }
    }

    const float real = engine::Time::unscaledDeltaTime();
    // A running average that moves a tenth of the way to each new frame time, so the display does
    // not jitter. From 0.016 a single frame of 0.036 gives 0.018, about 55 frames per second. The
    // next line guards against dividing by zero.
    deltaTime += (real - deltaTime) * 0.1f;
    fps = deltaTime > 0 ? 1 / deltaTime : 0;
    RefreshFps();

    // Must run before the F10 check. F10 lets time run and sets the flag, and the following Update
    // stops time again, which advances the game by one frame. In the reverse order time would stop
    // within the same Update.
    if (stepping_) {
        stepping_ = false;
        engine::Time::SetTimeScale(0);
    }
    // These keys work with the console closed too. F9 switches between stopped and normal speed,
    // so a custom time scale is not restored.
    if (engine::Input::GetKeyDown(engine::KeyCode::F9)) {
        engine::Time::SetTimeScale(engine::Time::timeScale() > 0 ? 0.0f : 1.0f);
    } else if (engine::Input::GetKeyDown(engine::KeyCode::F10)) {
        engine::Time::SetTimeScale(1);
        stepping_ = true;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F8)) TakeBasicScreenShot();

    if (engine::RectTransform* info = infoContents.Get()) {
        // Set only when it moves: each set lays the panel out again.
        const engine::Vector2 place = isEnabled ? engine::Vector2{0, -height} : engine::Vector2{0, 0};
        if (!(info->anchoredPosition() == place)) info->SetAnchoredPosition(place);
    }
}

void Console::HandleTyping() {
    std::u32string input = Decode(inputText);
    for (char32_t c : Decode(engine::Input::inputString())) {
        const int length = static_cast<int>(input.size());
        // inputOffset is zero or negative and counts back from the end of the text: length 5 and
        // offset -2 put the cursor before the fourth character. Because it is tied to the end,
        // inserting or backspacing leaves it unchanged and the cursor still follows the edit. It
        // must stay between -length and 0, or the positions below fall outside the text.
        const int cursor = length + inputOffset;
        if (c == U'\b') {
            if (length > 0 && cursor > 0) input.erase(static_cast<size_t>(cursor - 1), 1);
            commandHistoryEnabled = false;
        } else if (c == U'\n' || c == U'\r') {
            inputText = Encode(input);
            // Executing clears inputText and the offset, so the local copy is read back before any
            // remaining characters of this frame are handled.
            ExecuteCommand(inputText);
            input = Decode(inputText);
        } else if (c != U'`' && c != SECTION_SIGN && !(c >= 0xF700 && c <= 0xF703)) {
            input.insert(static_cast<size_t>(cursor), 1, c);
            commandHistoryEnabled = false;
        }
    }
    const int length = static_cast<int>(input.size());
    if (engine::Input::GetKeyDown(engine::KeyCode::Delete) && inputOffset < 0 && length > 0) {
        input.erase(static_cast<size_t>(length + inputOffset), 1);
        // Deleting ahead of the cursor shortens the part behind it, so the offset moves one step
        // towards zero to keep the cursor in place.
        ++inputOffset;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow) && -inputOffset < static_cast<int>(input.size()))
        --inputOffset;
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow) && inputOffset < 0) ++inputOffset;
    inputText = Encode(input);
}

void Console::HandleHistory() {
    // The history must have an entry before the index arithmetic below, which relies on a valid
    // newest position.
    if (commandHistory.empty()) return;
    const int newest = static_cast<int>(commandHistory.size()) - 1;
    const bool up = engine::Input::GetKeyDown(engine::KeyCode::UpArrow);
    const bool down = engine::Input::GetKeyDown(engine::KeyCode::DownArrow);
    if (!up && !down) return;
    // The first press of either arrow recalls the newest entry.
    if (!commandHistoryEnabled) {
        commandHistoryEnabled = true;
        commandHistoryNumber = newest;
    } else if (up) {
        commandHistoryNumber = std::min(commandHistoryNumber + 1, newest);
    } else {
        commandHistoryNumber = std::max(commandHistoryNumber - 1, 0);
    }
    inputText = commandHistory[static_cast<size_t>(commandHistoryNumber)];
    // A recalled command puts the cursor at its end; an offset kept from a longer text could point
    // before the start of this one.
    inputOffset = 0;
}

void Console::HandleResize() {
    const float real = engine::Time::unscaledDeltaTime();
    if (engine::RectTransform* handle = resizeHandle.Get(); handle && engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        if (handle->ContainsScreenPoint({pointer.x, pointer.y})) GrabToResize();
    }
    if (resizing) {
        // Measured from the grab point rather than added up per frame, so rounding does not build
        // up. Grabbed at height 300 and y 500, a pointer at y 450 gives 350.
        height = origHeight + (origMousePosition.y - engine::Input::mousePosition().y);
        // The second test also ends the drag when the release itself was missed.
        if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) resizing = false;
    }
    if (engine::Input::GetKey(engine::KeyCode::PageDown)) height += 256 * real;
    if (engine::Input::GetKey(engine::KeyCode::PageUp)) height -= 256 * real;
    // The inner max keeps the upper bound from dropping below the lower one on a very small
    // screen, which std::clamp does not allow.
    height = std::clamp(height, MIN_HEIGHT, std::max(MIN_HEIGHT, static_cast<float>(engine::Screen::height())));
}

void Console::RefreshCommandConsole() {
    if (!isEnabled) return;
    if (engine::Text* label = textField.Get()) {
        label->text = "\\" + inputText;
        UI::UnderLine* underline = textFieldUnderline.Get();
        if (underline && underline->lineImage) {
            // Rounded unscaled time times five flips between even and odd five times a second, so
            // the cursor is on and off for about 0.2 seconds each, even when the game is paused.
            const double blink = std::nearbyint(static_cast<double>(engine::Time::unscaledTime()) * 5);
            underline->lineImage->SetEnabled(std::fmod(blink, 2.0) == 0);
            // Counts the leading backslash as well. For "fps" the label has four characters, and
            // offset 0 underlines from 3 to 4, the last letter. With the cursor at the very start,
            // the span is 0 to 1, under the backslash.
            const int length = static_cast<int>(Decode(label->text).size());
            underline->underlineStart = length + inputOffset - 1;
            underline->underlineEnd = length + inputOffset;
            underline->Refresh();
        }
    }
    if (engine::RectTransform* panel = consoleHolder.Get()) panel->sizeDelta = engine::Vector2{panel->sizeDelta.value().x, height};
    LayOutLog();
}

// Newest line at the bottom of the history area, older ones above it.
void Console::LayOutLog() {
    float y = 0;
    // Walks from newest to oldest. Entries whose line object is gone take up no height, so no gap
    // appears.
    for (auto it = logHistory.rbegin(); it != logHistory.rend(); ++it) {
        if (ConsoleLogEntry* entry = it->Get()) {
            if (auto* rect = entry->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, y});
            y += logLineHeight;
        }
    }
}

void Console::EnableConsole() {
    if (isEnabled) return;
    // Set before the refresh below, which returns at once while the console counts as closed. The
    // input text is kept from the last time it was open.
    isEnabled = true;
    if (engine::RectTransform* panel = consoleHolder.Get()) panel->gameObject().SetActive(true);
    resizing = false;
    commandHistoryEnabled = false;
    commandHistoryNumber = 0;
    RefreshCommandConsole();
    RefreshFps();
}

void Console::DisableConsole(bool forceDisable) {
    if (!isEnabled && !forceDisable) return;
    isEnabled = false;
    if (engine::RectTransform* panel = consoleHolder.Get()) panel->gameObject().SetActive(false);
    RefreshFps();
}

// Builds a new line under the history holder and adds it as the newest entry. Without a live
// console, a template or a holder the text is dropped silently, so callers can log at any time.
// Lines stay until ClearConsoleHistory removes them.
void Console::Log(const std::string& text) {
    Console* console = instance.Get();
    if (!console) return;
    ConsoleLogEntry* source = console->logHistoryTemplate.Get();
    engine::SceneObject* holder = console->historyHolder.Get();
    if (!source || !holder) return;
    // A copy of the template line: its rectangle, label and flash image.
    engine::SceneObject* line = engine::SceneObject::Create("LogLine", &holder->transform());
    auto* rect = line->AddComponent<engine::RectTransform>();
    if (auto* from = source->GetComponent<engine::RectTransform>()) {
        rect->anchorMin = from->anchorMin;
        rect->anchorMax = from->anchorMax;
        rect->pivot = from->pivot;
        rect->sizeDelta = from->sizeDelta;
    }
    auto* entry = line->AddComponent<ConsoleLogEntry>();
    if (engine::Text* from = source->textField.Get()) {
        auto* label = line->AddComponent<engine::Text>();
        label->fontSize = from->fontSize;
        label->color = from->color;
        label->alignment = from->alignment;
        label->raycastTarget = false;
        label->text = text;
        entry->textField = label;
    }
    if (engine::Image* from = source->flashImage.Get()) {
        engine::SceneObject* flashObject = engine::SceneObject::Create("Flash", &line->transform());
        auto* flashRect = flashObject->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the overlay over the whole line.
        flashRect->anchorMin = {0, 0};
        flashRect->anchorMax = {1, 1};
        flashRect->sizeDelta = {0, 0};
        auto* flash = flashObject->AddComponent<engine::Image>();
        flash->color = from->color;
        flash->raycastTarget = false;
        entry->flashImage = flash;
        flashObject->SetActive(false);
    }
    line->SetActive(true);
    line->transform().SetLocalScale(engine::Vector3::one());
    line->transform().SetLocalPosition({});
    console->logHistory.push_back(entry);
    // The flash is started only on a line that is active together with its parents; others appear
    // without it.
    if (line->activeInHierarchy()) entry->StartCoroutine(entry->Flash());
    console->LayOutLog();
}

void Console::Log(int value) { Log(std::to_string(value)); }

void Console::Log(float value) { Log(NumberText(value)); }

void Console::ClearConsoleHistory() {
    for (auto& entry : logHistory)
        if (ConsoleLogEntry* line = entry.Get()) engine::Destroy(&line->gameObject());
    logHistory.clear();
    commandHistory.clear();
}

void Console::ToggleFps() {
    if (fpsVisible)
        HideFPS();
    else
        DisplayFPS();
}

void Console::DisplayFPS() {
    if (fpsVisible) return;
    // Raised before RefreshFps, which does nothing while the counter counts as hidden.
    fpsVisible = true;
    if (engine::SceneObject* holder = fpsHolder.Get()) holder->SetActive(true);
    RefreshFps();
}

void Console::HideFPS() {
    if (!fpsVisible) return;
    fpsVisible = false;
    if (engine::SceneObject* holder = fpsHolder.Get()) holder->SetActive(false);
}

void Console::RefreshFps() {
    if (!fpsVisible) return;
    if (engine::Text* label = fpsText.Get()) label->text = "FPS " + std::to_string(static_cast<int>(std::floor(fps)));
}

void Console::GrabToResize() {
    // A grab during a running drag is ignored, since new starting values would make the height
    // jump.
    if (resizing) return;
    resizing = true;
    origHeight = height;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    origMousePosition = {pointer.x, pointer.y};
}

// Empty output means that no command accepted the input, and "null" gives an empty result, which
// ExecuteCommand does not log. Anything else is shown after the typed text.
std::string Console::FormatCommandOutput(const std::string& input, const std::string& output) {
    if (output.empty()) return colorBad + "'" + input + "' is an invalid command" + endFormat;
    if (output == "null") return std::string();
    return "<color=#FFFFFF32>" + input + "</color> - " + output;
}

// The argument may be inputText itself, as it is when called from HandleTyping. It must therefore
// be cleared only after the last use of txt, or the message would show an empty command.
void Console::ExecuteCommand(const std::string& txt) {
    if (txt.empty()) return;
    // A command repeated directly after itself is stored once, but the same text may reappear
    // after a different one.
    if (commandHistory.empty() || commandHistory.back() != txt) commandHistory.push_back(txt);
    // Emptied before the commands run, so that an old answer cannot hide the fact that none of
    // them accepted this input.
    tempConsoleOutput.clear();
    const std::string lower = Lower(txt);
    for (auto& command : commands) command->Execute(lower);
    const std::string output = FormatCommandOutput(txt, tempConsoleOutput);
    if (!output.empty()) Log(output);
    resizing = false;
    commandHistoryEnabled = false;
    inputText.clear();
    tempConsoleOutput.clear();
    inputOffset = 0;
}

// ---- screenshots ----

int Console::GetScreenShotWidth(ScreenShotResolution resolution) {
    switch (resolution) {
        case ScreenShotResolution::IPadPRO: return 2048;
        case ScreenShotResolution::IPhoneX: return 1242;
        case ScreenShotResolution::IPhone6: return 1242;
        case ScreenShotResolution::IPhone6Small: return 414;
        default: return 1080;
    }
}

int Console::GetScreenShotHeight(ScreenShotResolution resolution) {
    switch (resolution) {
        case ScreenShotResolution::IPadPRO: return 2732;
        case ScreenShotResolution::IPhoneX: return 2208;
        case ScreenShotResolution::IPhone6: return 2688;
        case ScreenShotResolution::IPhone6Small: return 896;
        default: return 1920;
    }
}

// A sibling of the persistent data folder. The closing slash is needed because the file name is
// appended directly.
std::string Console::ScreenShotFolder() { return engine::Application::persistentDataPath() + "/../ScreenShots/"; }

// Turns separators, null characters and leading dots into underscores, so the result is a single
// name within the folder. "../a.png" first becomes ".._a.png" and then "___a.png"; dots after the
// first other character stay, which keeps the extension.
std::string Console::SafeFileName(const std::string& fileName) {
    std::string name = fileName;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    return name;
}

// Returns true only when the picture was written. A missing camera fails without an error message,
// while an empty name, a folder that cannot be created and a failed write are logged as errors.
bool Console::TakeScreenShot(const std::string& fileName, int width, int height, const engine::Camera* camera,
                             const engine::Camera* additionalcamera) {
    if (!camera) return false;
    const std::string safeName = SafeFileName(fileName);
    if (safeName.empty()) {
        engine::Debug::LogError("Screenshot not taken: it has no file name");
        return false;
    }
    const std::string folder = ScreenShotFolder();
    if (!engine::Directory::Create(folder)) {
        engine::Debug::LogError("Screenshot not taken: cannot create " + folder);
        return false;
    }
    if (!Capture()) {
        // A shot is what the cameras see: neither the console nor the game's screen UI over it.
        Capture() = std::make_unique<engine::ScreenCapture>();
        Capture()->screenUI = false;
    }
    const engine::FileResult written = Capture()->WritePng(folder + safeName, width, height, camera, additionalcamera);
    if (!written) {
        engine::Debug::LogError("Screenshot not taken: " + written.error);
        return false;
    }
    return true;
}

void Console::TakeBasicScreenShot() {
    std::vector<ScreenShotResolution> sizes;
    if (screenShotResolution == ScreenShotResolution::All)
        sizes = {ScreenShotResolution::IPadPRO, ScreenShotResolution::IPhoneX, ScreenShotResolution::IPhone6,
                 ScreenShotResolution::IPhone6Small};
    else
        sizes = {screenShotResolution};
    for (ScreenShotResolution size : sizes) {
        // Read again for each size, because a successful picture stores its number below. With 7
        // stored, four successful sizes become Shot_8 to Shot_11; if the second fails, the third
        // is tried as Shot_9.
        const int n = engine::PlayerPrefs::GetInt(SHOTS_TAKEN_KEY, 0) + 1;
        const std::string fileName = "Shot_" + std::to_string(n) + ".png";
        // A picture that was not written keeps its number for the next one.
        if (TakeScreenShot(fileName, GetScreenShotWidth(size), GetScreenShotHeight(size), engine::Camera::main(),
                           additionalCamera.Get())) {
            engine::PlayerPrefs::SetInt(SHOTS_TAKEN_KEY, n);
            Log("Screenshot " + std::to_string(n) + " saved");
        } else {
            Log(colorBad + "Screenshot " + std::to_string(n) + " could not be saved" + endFormat);
        }
    }
}

}  // namespace Quorvel
