/*
 * Builds the developer tools in code: a console on a canvas of its own, and debug, vibration and
 * hidden version panels under the UI root. Each page gets its component first; AddButtons then
 * turns captions and actions into buttons, with Bind wrapping component methods into actions that
 * check their target. A tap therefore runs from a button's click event through its action into a
 * component method, or shows or hides a panel. Panels created later lie above earlier ones, so the
 * order of the calls decides what covers what. The screenshot series drives the debug menu through
 * an event.
 */
#include "content/layout/DebugLayout.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/UiBuild.h"
#include "data/Var.h"
#include "platform/AnimationCurve.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/Console.h"
#include "ui/DebugMenu.h"
#include "ui/DebugTools.h"

namespace content {

namespace {
using engine::Color;

const Color PANEL_COLOR{0.05f, 0.05f, 0.08f, 0.85f};
const Color TEXT_COLOR{0.9f, 0.9f, 0.9f, 1.0f};
const Color FLASH_COLOR{1, 1, 1, 0.9f};
constexpr int LOG_FONT_SIZE = 26;
constexpr int INPUT_FONT_SIZE = 30;
// Shared by the history strip, the line template and the console's logLineHeight, so the
// rectangles built here and the console work with one value. Change it here and not in a single
// place of use.
constexpr float LINE_HEIGHT = 34;
// Overlay canvases are drawn in ascending order, so the console covers overlay canvases whose
// order is below 1000.
constexpr int CONSOLE_SORTING_ORDER = 1000;
}  // namespace

// Creates the root with its canvas, then the parts of the panel, and adds the Console component
// once everything it refers to exists.
void BuildConsole() {
    engine::SceneObject* root = engine::SceneObject::Create("Console");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = CONSOLE_SORTING_ORDER;
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* parent = &root->transform();

    // The panel hangs from the top edge; its height is the console's.
    engine::RectTransform* panel = ui::MakeRect("ConsoleHolder", parent, {0, 1}, {1, 1}, {0, 160});
    // With the pivot on the top edge a change of height moves only the lower edge: at 160 the
    // panel ends 160 units below the screen's top, at 400 it ends 400 below.
    panel->pivot = {0.5f, 1};
    panel->SetAnchoredPosition({0, 0});
    ui::AddImage(*panel, "", PANEL_COLOR);
    engine::Transform* panelTransform = &panel->gameObject().transform();

    engine::RectTransform* input = ui::MakeRect("Input", panelTransform, {0, 0}, {1, 0}, {-24, 40});
    input->pivot = {0.5f, 0};
    input->SetAnchoredPosition({0, 6});
    engine::Text* inputLabel = ui::AddText(*input, "\\", INPUT_FONT_SIZE);
    inputLabel->color = TEXT_COLOR;
    inputLabel->alignment = engine::TextAnchor::UpperLeft;
    // The labels here do not take raycasts, so a press on the text reaches whatever lies beneath
    // it.
    inputLabel->raycastTarget = false;
    auto* underline = input->gameObject().AddComponent<Quorvel::UI::UnderLine>();
    underline->size = {1, 1.5f};

    // The log grows upwards from just above the input line.
    engine::RectTransform* history = ui::MakeRect("History", panelTransform, {0, 0}, {1, 0}, {-24, LINE_HEIGHT});
    history->pivot = {0.5f, 0};
    // The input line covers 6 to 46 units above the panel's bottom edge; starting at 52 leaves a
    // gap of 6.
    history->SetAnchoredPosition({0, 52});

    // The template line hangs on the panel and not on the history strip, so it is not among the
    // children of historyHolder.
    engine::RectTransform* line = ui::MakeRect("LogLineTemplate", panelTransform, {0, 0}, {1, 0}, {0, LINE_HEIGHT});
    line->pivot = {0.5f, 0};
    engine::Text* lineLabel = ui::AddText(*line, "", LOG_FONT_SIZE);
    lineLabel->color = TEXT_COLOR;
    lineLabel->alignment = engine::TextAnchor::MiddleLeft;
    lineLabel->raycastTarget = false;
    // Stretched over the whole line and created as its child, so the flash lies over the text and
    // moves along with the line.
    engine::RectTransform* flashRect = ui::MakeStretched("Flash", &line->gameObject().transform());
    engine::Image* flash = ui::AddImage(*flashRect, "", FLASH_COLOR);
    flash->raycastTarget = false;
    auto* entry = line->gameObject().AddComponent<ConsoleLogEntry>();
    entry->textField = lineLabel;
    entry->flashImage = flash;

    // The resize handle along the panel's lower edge.
    engine::RectTransform* handle = ui::MakeRect("ResizeHandle", panelTransform, {0, 0}, {1, 0}, {0, 12});
    // The pivot on its top edge places the strip just outside the panel, from the lower edge to 12
    // units below it, so it does not overlap the input line.
    handle->pivot = {0.5f, 1};
    ui::AddImage(*handle, "", Color{1, 1, 1, 0.25f});

    // The information area (frame-rate counter) below the panel's bottom edge when it is open.
    engine::RectTransform* info = ui::MakeRect("InfoContents", parent, {0, 1}, {1, 1}, {0, 60});
    // A child of the root and not of the panel, so hiding the panel does not hide the frame-rate
    // counter with it.
    info->pivot = {0.5f, 1};
    engine::RectTransform* fps = ui::MakeRect("Fps", &info->gameObject().transform(), {0, 1}, {0, 1}, {220, 50});
    fps->pivot = {0, 1};
    fps->SetAnchoredPosition({12, -8});
    engine::Text* fpsLabel = ui::AddText(*fps, "FPS 0", 36);
    fpsLabel->alignment = engine::TextAnchor::UpperLeft;
    fpsLabel->color = Color{0.3f, 1, 0.3f, 1};
    fpsLabel->raycastTarget = false;

    // The fields are filled after AddComponent has returned, so they are still unset while it
    // runs. Code that the component runs on being added cannot rely on them.
    auto* console = root->AddComponent<Quorvel::Console>();
    console->infoContents = info;
    console->consoleHolder = panel;
    console->historyHolder = &history->gameObject();
    console->textFieldUnderline = underline;
    console->textField = inputLabel;
    console->logHistoryTemplate = entry;
    console->fpsHolder = &fps->gameObject();
    console->fpsText = fpsLabel;
    console->logLineHeight = LINE_HEIGHT;
    console->resizeHandle = handle;
}

namespace {
const Color DEBUG_PAGE_COLOR{0.1f, 0.1f, 0.15f, 0.92f};
const Color DEBUG_BUTTON_COLOR{0.3f, 0.35f, 0.5f, 1};
constexpr float DEBUG_BUTTON_WIDTH = 440;
constexpr float DEBUG_BUTTON_HEIGHT = 96;
// The distance from one button to the next, not the space between them: 112 less the height of 96
// leaves 16 units free.
constexpr float DEBUG_BUTTON_GAP = 112;
constexpr const char* SCREENSHOT_LABEL_TEMPLATE = "ScreenShotLabel";

using Action = std::function<void()>;

// A column of captioned buttons from the top of a panel, in the given column (0 or 1).
void AddButtons(engine::Transform* panel, int column, const std::vector<std::pair<std::string, Action>>& buttons) {
    // Positions count down from the panel's top edge: the first button is at -120, the second at
    // -232, the eighth at -904. Nothing limits the length of the list, so a longer column simply
    // runs further down.
    float y = -120;
    for (const auto& [caption, action] : buttons) {
        engine::RectTransform* rect = ui::MakeRect(caption, panel, {0.5f, 1}, {0.5f, 1},
                                                   {DEBUG_BUTTON_WIDTH, DEBUG_BUTTON_HEIGHT});
        // The columns are 480 units apart and a button is 440 wide, which leaves 40 between them.
        // A column number other than 0 lands on the right.
        rect->SetAnchoredPosition({column == 0 ? -240.0f : 240.0f, y});
        engine::Image* image = ui::AddImage(*rect, "ui_button", DEBUG_BUTTON_COLOR);
        auto* button = rect->gameObject().AddComponent<engine::Button>();
        button->targetGraphic = image;
        button->onClick.AddListener(action);
        engine::RectTransform* labelRect = ui::MakeStretched("Text", &rect->gameObject().transform());
        engine::Text* label = ui::AddText(*labelRect, caption, 36);
        label->alignment = engine::TextAnchor::MiddleCenter;
        // The label covers the whole button; without this it would be the label, not the button's
        // image, that the press hits.
        label->raycastTarget = false;
        y -= DEBUG_BUTTON_GAP;
    }
}

// Makes a button action from a method without arguments. The action keeps a Ref and looks the
// target up at each click, so a click after the component is gone does nothing instead of calling
// through a dangling pointer.
template <class T>
Action Bind(T* target, void (T::*handler)()) {
    engine::Ref<T> ref(target);
    return [ref, handler] {
        if (T* t = ref.Get()) (t->*handler)();
    };
}

engine::RectTransform* AddPanel(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rect = ui::MakeStretched(name, parent);
    ui::AddImage(*rect, "", DEBUG_PAGE_COLOR);
    return rect;
}

// The template is looked up by name, so one registration is enough; the check lets the scene be
// built again without registering it a second time.
void RegisterScreenShotLabel() {
    if (engine::Templates::Exists(SCREENSHOT_LABEL_TEMPLATE)) return;
    engine::Templates::Register(SCREENSHOT_LABEL_TEMPLATE, [](engine::SceneObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {400, 80};
        // Brings the rectangle of 400 by 80 down to 2 by 0.4 world units, since a world-space
        // canvas is measured in units of the scene and not in pixels.
        root.transform().SetLocalScale({0.005f, 0.005f, 0.005f});
        auto* canvas = root.AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        auto* text = root.AddComponent<engine::Text>();
        text->fontSize = 60;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
    });
}

// The component gets the label as a template name and not as an object, so the template is
// registered before the name is handed over.
LevelScreenShots* AddScreenShots(engine::SceneObject& host) {
    RegisterScreenShotLabel();
    auto* shots = host.AddComponent<LevelScreenShots>();
    shots->screenShotCount = 5;
    shots->screenShotTextPosition = {0, -0.9f, 3};
    shots->screenShotText = SCREENSHOT_LABEL_TEMPLATE;
    shots->screenShotResolution = Quorvel::ScreenShotResolution::IPhone6;
    // The stage on screen is the saved level being played.
    MyIntEvent* gather = &shots->nameGather;
    // The listener answers by writing stageName into the event itself; the int argument is not
    // used. The saved level counts from zero, so 0 gives "Level 1". The event owns the listener
    // that points back at it, so the plain pointer is not needed longer than the event exists.
    shots->nameGather.AddListener([gather](int) {
        gather->stageName = "Level " + std::to_string(Var::gameSaveData.levelPack.overallLevel + 1);
    });
    return shots;
}

VibrationTest* AddVibrationPanel(engine::Transform* parent) {
    engine::RectTransform* panel = AddPanel("VibrationTest", parent);
    auto* test = panel->gameObject().AddComponent<VibrationTest>();
    // The two curves run against each other over 0 to 1: intensity climbs from 0 to 1 while
    // sharpness falls from 1 to 0, and both are 0.5 at the middle.
    test->intensityCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    test->sharpnessCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    engine::Transform* t = &panel->gameObject().transform();
    AddButtons(t, 0, {{"Basic", Bind(test, &VibrationTest::VibrationBasic)},
                      {"Select", Bind(test, &VibrationTest::VibrationSelect)},
                      {"Success", Bind(test, &VibrationTest::VibrationSuccess)},
                      {"Warning", Bind(test, &VibrationTest::VibrationWarning)},
                      {"Failure", Bind(test, &VibrationTest::VibrationFailure)},
                      {"Light", Bind(test, &VibrationTest::VibrationLight)},
                      {"Medium", Bind(test, &VibrationTest::VibrationMedium)}});
    // "Back" only deactivates the panel, so the button "Vibrations" of the debug page can show the
    // same object again.
    engine::Ref<engine::SceneObject> self(&panel->gameObject());
    AddButtons(t, 1, {{"Hard", Bind(test, &VibrationTest::VibrationHard)},
                      {"Sharpness curve", Bind(test, &VibrationTest::VibrationSharpnessCurve)},
                      {"Intensity curve", Bind(test, &VibrationTest::VibrationIntensityCurve)},
                      {"Combined curve", Bind(test, &VibrationTest::VibrationCombinedCurve)},
                      {"Transient", Bind(test, &VibrationTest::VibrationTransient)},
                      {"Continuous", Bind(test, &VibrationTest::VibrationContinuous)},
                      {"Back", [self] {
                           if (engine::SceneObject* o = self.Get()) o->SetActive(false);
                       }}});
    panel->gameObject().SetActive(false);
    return test;
}

SecretMenu* AddSecretMenu(engine::Transform* parent) {
    // The hidden button: an invisible square in the top left corner, where no page has a control.
    // It lies just above the main menu, whose start area covers the screen, and below the other
    // pages, the curtain and the blocker, which keep their taps.
    engine::RectTransform* hidden = ui::MakeRect("SecretButton", parent, {0, 1}, {0, 1}, {140, 140});
    hidden->pivot = {0, 1};
    // Fully transparent but still a raycast target: this image is what catches the taps.
    engine::Image* hit = ui::AddImage(*hidden, "", Color{0, 0, 0, 0});
    auto* button = hidden->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = hit;
    button->onClick.AddListener([] { SecretMenu::Click(); });
    // The button is created as the last child and then moved: with the main menu at index 3 it
    // goes to 4, below the pages that follow. The main menu must already be under this parent; if
    // it is not found, the button stays where it was created.
    if (const engine::Transform* mainMenu = parent->Find("MainMenu"))
        hidden->gameObject().transform().SetSiblingIndex(mainMenu->GetSiblingIndex() + 1);

    engine::RectTransform* fps = ui::MakeRect("SecretFps", parent, {1, 1}, {1, 1}, {200, 60});
    fps->pivot = {1, 1};
    fps->SetAnchoredPosition({-20, -150});
    engine::Text* fpsLabel = ui::AddText(*fps, "", 40);
    fpsLabel->raycastTarget = false;

    engine::RectTransform* panel = AddPanel("SecretMenu", parent);
    engine::RectTransform* textRect = ui::MakeRect("VersionText", &panel->gameObject().transform(), {0.1f, 0.4f},
                                                   {0.9f, 0.9f});
    engine::Text* version = ui::AddText(*textRect, "", 44);
    version->raycastTarget = false;

    // The component sits on the hidden button and not on the panel, so closing the panel leaves
    // the component's own object active.
    auto* menu = hidden->gameObject().AddComponent<SecretMenu>();
    menu->versionText = version;
    menu->secretMenu = &panel->gameObject();
    menu->versionInfo = BuildVersionInfo();
    menu->fpsCount = fpsLabel;
    menu->fpsObject = &fps->gameObject();
    // Closing hides the panel alone. The frame-rate label is a child of the UI root, so a counter
    // that is switched on stays visible.
    engine::Ref<engine::SceneObject> panelRef(&panel->gameObject());
    AddButtons(&panel->gameObject().transform(), 0,
               {{"Fps counter", Bind(menu, &SecretMenu::ToggleFpsCounter)},
                {"Close", [panelRef] {
                     if (engine::SceneObject* o = panelRef.Get()) o->SetActive(false);
                 }}});
    panel->gameObject().SetActive(false);
    return menu;
}
}  // namespace

// Call it after the main menu has been built under the same root, because the hidden button takes
// its place from the main menu's position.
void BuildDebugTools(engine::Transform* uiRoot) {
    engine::RectTransform* page = AddPanel("DebugMenu", uiRoot);
    page->gameObject().AddComponent<engine::CanvasGroup>();
    auto* menu = page->gameObject().AddComponent<DebugMenu>();
    engine::Transform* t = &page->gameObject().transform();

    // On an object of its own that stays active, so that a reloaded scene continues the series.
    LevelScreenShots* shots = AddScreenShots(*engine::SceneObject::Create("LevelScreenShots", uiRoot));
    // The next picture of a series is of the next level.
    engine::Ref<DebugMenu> menuRef(menu);
    shots->screenShotTaken.AddListener([menuRef] {
        if (DebugMenu* m = menuRef.Get()) m->SkipLevel();
    });

    // Created after the debug page, so it covers that page when shown, and "Back" uncovers it
    // again.
    VibrationTest* vibration = AddVibrationPanel(uiRoot);
    engine::Ref<engine::SceneObject> vibrationPanel(&vibration->gameObject());

    AddButtons(t, 0, {{"Restart", Bind(menu, &DebugMenu::Restart)},
                      {"Reset save", Bind(menu, &DebugMenu::ResetSaveData)},
                      {"Skip level", Bind(menu, &DebugMenu::SkipLevel)},
                      {"Add coins", Bind(menu, &DebugMenu::AddCoins)},
                      {"Toggle FPS", Bind(menu, &DebugMenu::ToggleFPS)},
                      {"Switch background", Bind(menu, &DebugMenu::SwitchMenuBackground)},
                      {"Screenshots", Bind(shots, &LevelScreenShots::StartMakingScreenShots)},
                      {"Vibrations", [vibrationPanel] {
                           if (engine::SceneObject* o = vibrationPanel.Get()) o->SetActive(true);
                       }}});
    AddButtons(t, 1, {{"All blendables", Bind(menu, &DebugMenu::UnlockAllBlendables)},
                      {"All glasses", Bind(menu, &DebugMenu::UnlockAllGlasses)},
                      {"All decorations", Bind(menu, &DebugMenu::UnlockAllDecorations)},
                      {"All blenders", Bind(menu, &DebugMenu::UnlockAllBlenders)},
                      {"All hands", Bind(menu, &DebugMenu::UnlockAllHands)},
                      {"Close", Bind(menu, &DebugMenu::Toggle)}});

    // Comes last, so the version panel lies above the pages built here, while the hidden button is
    // moved below them.
    AddSecretMenu(uiRoot);
}

}  // namespace content
