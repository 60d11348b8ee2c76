// A short autoplayed run looked at as a player would: a picture every 20 frames must not stay one
// flat colour for long, and no two texts a player can see may sit on one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/ScreenCapture.h"
#include "platform/TempFolder.h"
#include "platform/UI.h"

namespace {

using engine::Rect;

// At 120 frames a second this takes a picture every sixth of a second. The same number is the
// length each flat picture adds to a run, so changing it changes both the sampling and how finely
// runs are measured.
constexpr long long EVERY = 20;
constexpr float FRAME_SECONDS = 1.0f / 120.0f;

// What the UI draws, in drawing order: the texts with the box their characters fill, and the
// opaque pictures that may cover them.
struct Drawn {
    // Points into the live scene, so an entry is good only within the frame that built it;
    // OverlappingTexts() therefore hands back copied strings.
    const engine::Text* text = nullptr;  // null: an opaque picture
    Rect box;
    std::string name;
};

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
    const float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
    // Without this exit, boxes apart on both axes would have two negative sides, whose product
    // Area() would take for a real overlap.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
float Area(const Rect& r) { return r.width * r.height; }

// The part of a label's rectangle its characters cover: about 0.55 of the font size across per
// character, one font size high per line, placed by the alignment and cut by the rectangle.
Rect TextBox(const engine::Text& text, const Rect& world, float scale) {
    // Rich-text tags take no room on screen: "<b>Go</b>" is measured as two characters.
    const std::string plain = std::regex_replace(text.text, std::regex("<[^>]*>"), "");
    std::istringstream in(plain);
    std::size_t longest = 0, lines = 0;
    for (std::string line; std::getline(in, line); ++lines) longest = std::max(longest, line.size());
    const float size = static_cast<float>(text.fontSize) * scale;
    // With a scaled size of 20 and a line spacing of 1, "Hi\nthere" has a longest line of 5 and 2
    // lines, so it fills 55 by 40 unless the rectangle is smaller.
    const float w = std::min(world.width, 0.55f * size * static_cast<float>(longest));
    const float h = std::min(world.height, size * static_cast<float>(lines) * text.lineSpacing);
    // The alignment value is read as a cell of a 3 by 3 grid, column by remainder and row by
    // quotient, top row first. Value 5 is column 2, row 1: against the right edge, halfway up. As
    // y grows upward, the top row gets the factor 1.
    const int a = static_cast<int>(text.alignment);
    const float fx = a % 3 == 0 ? 0.0f : a % 3 == 1 ? 0.5f : 1.0f;
    const float fy = a / 3 == 0 ? 1.0f : a / 3 == 1 ? 0.5f : 0.0f;
    return {world.x + (world.width - w) * fx, world.y + (world.height - h) * fy, w, h};
}

// Adds a parent before its children and siblings in order, so a later entry in `out` is drawn over
// an earlier one. The covering check in OverlappingTexts() rests on that order.
void Collect(const engine::SceneObject& o, const engine::Canvas* canvas, float alpha, std::vector<Drawn>& out) {
    if (!o.activeInHierarchy()) return;
    // A nested canvas with its own sorting is left out here because CollectCanvases() lists it
    // separately; walking into it would enter its texts twice and at the wrong depth.
    if (const auto* c = o.GetComponent<engine::Canvas>(); c && c != canvas && (!c->enabled() || c->overrideSorting)) return;
    if (const auto* g = o.GetComponent<engine::CanvasGroup>(); g && g->enabled())
        alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    if (alpha <= 0) return;
    if (const auto* rect = o.GetComponent<engine::RectTransform>()) {
        const Rect world = rect->GetScreenRect();
        // Turns the font size from local units into screen units: a rectangle 200 wide shown 100
        // wide gives 0.5, so font size 40 counts as 20.
        const float scale = rect->rect().width > 0 ? world.width / rect->rect().width : 0.0f;
        for (const engine::Graphic* g : o.GetComponents<engine::Graphic>()) {
            if (!g->enabled() || world.width <= 0 || world.height <= 0) continue;
            const float a = g->color.a * alpha;
            if (const auto* text = dynamic_cast<const engine::Text*>(g)) {
                // Nearly invisible texts are dropped, while a picture must be almost solid to be
                // recorded, since a half-transparent one would not hide the text below it.
                if (a > 0.05f && !text->text.empty()) out.push_back({text, TextBox(*text, world, scale), o.name});
            } else if (a >= 0.95f) {
                out.push_back({nullptr, world, o.name});
            }
        }
    }
    for (const engine::Transform* child : o.transform().children()) Collect(child->gameObject(), canvas, alpha, out);
}

// Lists each root canvas and each nested one that overrides sorting, keyed by render mode and then
// sorting order. Other nested canvases are drawn with the one above them, and Collect() reaches
// them from there.
void CollectCanvases(const engine::SceneObject& o, const engine::Canvas* root,
                     std::vector<std::pair<std::pair<int, int>, const engine::Canvas*>>& out) {
    if (!o.activeInHierarchy()) return;
    if (const auto* c = o.GetComponent<engine::Canvas>()) {
        if (!c->enabled()) return;
        if (!root || c->overrideSorting) {
            const engine::Canvas* r = root ? root : c;
            // The mode comes from the root canvas, also for a nested one. Pairs compare rank
            // first, so a camera canvas of order 50, {1, 50}, still sorts below an overlay of
            // order 0, {2, 0}.
            const int rank = r->renderMode == engine::RenderMode::WorldSpace ? 0
                             : r->renderMode == engine::RenderMode::ScreenSpaceCamera ? 1 : 2;
            out.push_back({{rank, c->sortingOrder}, c});
        }
        if (!root) root = c;
    }
    for (const engine::Transform* child : o.transform().children()) CollectCanvases(child->gameObject(), root, out);
}

// Pairs of visible texts whose characters overlap, as "A / B".
std::vector<std::string> OverlappingTexts() {
    std::vector<std::pair<std::pair<int, int>, const engine::Canvas*>> canvases;
    for (const engine::SceneObject* root : engine::AllRootObjects()) CollectCanvases(*root, nullptr, canvases);
    // Must be stable: canvases with equal keys keep the order in which the hierarchy walk found
    // them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Drawn> drawn;
    for (const auto& [order, canvas] : canvases) {
        if (canvas->renderMode == engine::RenderMode::WorldSpace) continue;  // labels in the 3D scene
        const engine::Transform* parent = canvas->transform().parent();
        // A nested canvas starts with the fading of the groups above it, which Collect() would
        // otherwise miss; the canvas's own group is applied inside Collect().
        Collect(canvas->gameObject(), canvas, parent ? engine::CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f,
                drawn);
    }
    // A text under an opaque picture drawn later is not seen.
    std::vector<const Drawn*> seen;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i].text) continue;
        bool covered = false;
        // One later picture must cover 90% of the text box by itself; several partial covers are
        // not added up.
        for (std::size_t j = i + 1; j < drawn.size() && !covered; ++j)
            covered = !drawn[j].text && Area(Intersection(drawn[j].box, drawn[i].box)) >= 0.9f * Area(drawn[i].box);
        if (!covered) seen.push_back(&drawn[i]);
    }
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const float smaller = std::min(Area(seen[i]->box), Area(seen[j]->box));
            // Measured against the smaller box, so a short label lying on a long one still counts:
            // for areas 1000 and 300, a shared area above 60 is reported.
            if (smaller > 0 && Area(Intersection(seen[i]->box, seen[j]->box)) > 0.2f * smaller)
                pairs.push_back("\"" + seen[i]->text->text + "\" (" + seen[i]->name + ") / \"" + seen[j]->text->text +
                                "\" (" + seen[j]->name + ")");
        }
    return pairs;
}

// True when one colour covers nearly the whole picture.
bool OneColour(const engine::CapturedImage& image) {
    std::map<std::array<uint8_t, 3>, int> counts;
    int top = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) top = std::max(top, ++counts[image.At(x, y)]);
    // For the 135 by 240 pictures taken below, 32238 of the 32400 pixels must share one exact
    // colour.
    return static_cast<float>(top) >= 0.995f * static_cast<float>(image.width * image.height);
}

TEST(CaptureRunTest, AShortRunNeverShowsOneColourForLongNorTextsOnOneAnother) {
    TempFolder data;
    auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--log-level", "none", "--autoplay", "3",
                                     "--seed", "3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    engine::ScreenCapture capture;
    long long runStart = -1, longestRun = 0, longestAt = 0, pictures = 0;
    std::map<std::string, long long> overlaps;  // pair -> first frame seen
    std::ostringstream out, err;
    const int status = app::RunGame(*parsed.options, out, err, [&](long long frame) {
        if (frame % EVERY != 0) return;
        ++pictures;
        const auto picture = capture.Render(135, 240, engine::Camera::main(), nullptr);
        if (picture && OneColour(*picture)) {
            if (runStart < 0) runStart = frame;
            if (frame - runStart + EVERY > longestRun) {
                // Counts from the first flat picture through the interval after the latest: flat
                // at frames 400, 420 and 440 gives 60 frames. A picture that is missing or not
                // flat ends the run.
                longestRun = frame - runStart + EVERY;
                longestAt = runStart;
            }
        } else {
            runStart = -1;
        }
        // emplace keeps the existing entry, so a pair that stays on screen is reported once, with
        // the first frame it was seen.
        for (const std::string& pair : OverlappingTexts()) overlaps.emplace(pair, frame);
    });
    // These process-wide settings outlive the run; they are put back before the checks so that
    // later tests in the same process do not inherit them.
    engine::Input::SetDriver(nullptr);
    engine::Application::SetPersistentDataPath("");
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
    engine::ProcessState::ResetAll();

    EXPECT_EQ(status, 0) << err.str();
    // Guards against passing on a run too short to show anything.
    EXPECT_GT(pictures, 100);
    // Eight flat pictures in a row make 160 frames, about 1.33 s, and pass; ten make 200 frames,
    // about 1.67 s, and fail.
    EXPECT_LE(static_cast<float>(longestRun) * FRAME_SECONDS, 1.5f) << "one colour from frame " << longestAt;
    for (const auto& [pair, frame] : overlaps) ADD_FAILURE() << "frame " << frame << ": " << pair;
}

}  // namespace
