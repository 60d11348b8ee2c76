#include "content/layout/DebugLayout.h"

#include "content/UiBuild.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/Console.h"

namespace content {

namespace {
using engine::Color;

const Color PANEL_COLOR{0.05f, 0.05f, 0.08f, 0.85f};
const Color TEXT_COLOR{0.9f, 0.9f, 0.9f, 1.0f};
const Color FLASH_COLOR{1, 1, 1, 0.9f};
constexpr int LOG_FONT_SIZE = 26;
constexpr int INPUT_FONT_SIZE = 30;
constexpr float LINE_HEIGHT = 34;
constexpr int CONSOLE_SORTING_ORDER = 1000;
}  // namespace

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
    panel->pivot = {0.5f, 1};
    panel->SetAnchoredPosition({0, 0});
    ui::AddImage(*panel, "", PANEL_COLOR);
    engine::Transform* panelTransform = &panel->gameObject().transform();

    engine::RectTransform* input = ui::MakeRect("Input", panelTransform, {0, 0}, {1, 0}, {-24, 40});
    input->pivot = {0.5f, 0};
    input->SetAnchoredPosition({0, 6});
    engine::Text* inputLabel = ui::AddText(*input, "\\", INPUT_FONT_SIZE);
    inputLabel->color = TEXT_COLOR;
    inputLabel->raycastTarget = false;
    auto* underline = input->gameObject().AddComponent<Quorvel::UI::UnderLine>();
    underline->size = {1, 1.5f};

    // The log grows upwards from just above the input line.
    engine::RectTransform* history = ui::MakeRect("History", panelTransform, {0, 0}, {1, 0}, {-24, LINE_HEIGHT});
    history->pivot = {0.5f, 0};
    history->SetAnchoredPosition({0, 52});

    engine::RectTransform* line = ui::MakeRect("LogLineTemplate", panelTransform, {0, 0}, {1, 0}, {0, LINE_HEIGHT});
    line->pivot = {0.5f, 0};
    engine::Text* lineLabel = ui::AddText(*line, "", LOG_FONT_SIZE);
    lineLabel->color = TEXT_COLOR;
    lineLabel->raycastTarget = false;
    engine::RectTransform* flashRect = ui::MakeStretched("Flash", &line->gameObject().transform());
    engine::Image* flash = ui::AddImage(*flashRect, "", FLASH_COLOR);
    flash->raycastTarget = false;
    auto* entry = line->gameObject().AddComponent<ConsoleLogEntry>();
    entry->textField = lineLabel;
    entry->flashImage = flash;

    // The resize handle along the panel's lower edge.
    engine::RectTransform* handle = ui::MakeRect("ResizeHandle", panelTransform, {0, 0}, {1, 0}, {0, 12});
    handle->pivot = {0.5f, 1};
    ui::AddImage(*handle, "", Color{1, 1, 1, 0.25f});

    // The information area (frame-rate counter) below the panel's bottom edge when it is open.
    engine::RectTransform* info = ui::MakeRect("InfoContents", parent, {0, 1}, {1, 1}, {0, 60});
    info->pivot = {0.5f, 1};
    engine::RectTransform* fps = ui::MakeRect("Fps", &info->gameObject().transform(), {0, 1}, {0, 1}, {220, 50});
    fps->pivot = {0, 1};
    fps->SetAnchoredPosition({12, -8});
    engine::Text* fpsLabel = ui::AddText(*fps, "FPS 0", 36);
    fpsLabel->color = Color{0.3f, 1, 0.3f, 1};
    fpsLabel->raycastTarget = false;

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

void BuildDebugTools(engine::Transform* uiRoot) { (void)uiRoot; }

}  // namespace content
