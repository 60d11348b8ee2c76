// What a player reads: on every page the scripted player reaches, each text that shows stands out
// from what lies behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Rendering.h"
#include "platform/ScreenCapture.h"
#include "platform/SceneObject.h"
#include "platform/TempFolder.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

namespace {

constexpr int W = 540, H = 960;
// Frames a page is left to open (its animation) before it is read.
constexpr long long SETTLE_FRAMES = 90;
constexpr double LEAST_CONTRAST = 3.0;

double Luminance(const std::array<uint8_t, 3>& p) {
    auto channel = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The open pages, by name: the key of what the player is looking at.
std::string OpenPages() {
    std::string key;
    for (const auto& page : MenuScreen::screens)
        if (page && page->open) key += page->gameObject().name + " ";
    return key;
}

struct Finding {
    std::string page, text;
    double contrast;
};

// Reads one screen: the picture with its texts and without them; a text's pixels are those that
// differ, and their brightness is set against what the picture without texts has there.
void ReadScreen(const std::string& page, engine::ScreenCapture& capture, std::vector<Finding>& findings, int& textsRead) {
    std::vector<engine::Text*> texts;
    for (engine::SceneObject* root : engine::AllRootObjects())
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false))
            // A text fading in or out with its group is on its way, not on the page.
            if (text->enabled() && !text->text.empty() && text->color.a > 0 && text->rectTransform() &&
                engine::CanvasGroup::EffectiveAlpha(text->gameObject()) >= 0.99f)
                texts.push_back(text);
    engine::Canvas::ForceUpdateCanvases();
    const auto with = capture.Render(W, H, engine::Camera::main(), nullptr);
    for (engine::Text* text : texts) text->SetEnabled(false);
    const auto without = capture.Render(W, H, engine::Camera::main(), nullptr);
    for (engine::Text* text : texts) text->SetEnabled(true);
    ASSERT_TRUE(with && without);
    const float sx = static_cast<float>(W) / static_cast<float>(engine::Screen::width());
    const float sy = static_cast<float>(H) / static_cast<float>(engine::Screen::height());
    for (engine::Text* text : texts) {
        const engine::Rect r = text->rectTransform()->GetScreenRect();
        const int x0 = std::max(0, static_cast<int>(r.x * sx)), x1 = std::min(W, static_cast<int>((r.x + r.width) * sx));
        const int y0 = std::max(0, static_cast<int>(H - (r.y + r.height) * sy)), y1 = std::min(H, static_cast<int>(H - r.y * sy));
        // The most changed half of the changed pixels: the letters' bodies, not their soft edges.
        std::vector<std::pair<int, std::pair<double, double>>> changed;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto a = with->At(x, y), b = without->At(x, y);
                const int difference = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                if (difference > 24) changed.push_back({difference, {Luminance(a), Luminance(b)}});
            }
        if (changed.size() < 12) continue;  // covered, or too small to read anyway
        std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        changed.resize(changed.size() / 2);
        double letters = 0, behind = 0;
        for (const auto& c : changed) {
            letters += c.second.first;
            behind += c.second.second;
        }
        ++textsRead;
        const double contrast = Contrast(letters / changed.size(), behind / changed.size());
        if (contrast < LEAST_CONTRAST) findings.push_back({page, text->text, contrast});
    }
}

TEST(PageLegibility, EveryTextOnThePagesOfThreeVisitsContrastsWithWhatIsBehindIt) {
    TempFolder data;
    auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--log-level", "none", "--autoplay", "3", "--seed", "3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    engine::ScreenCapture capture;
    std::vector<Finding> findings;
    std::map<std::string, int> pagesRead;
    int textsRead = 0;
    std::string lastKey;
    long long changedAt = 0;
    std::ostringstream out, err;
    const int status = app::RunGame(*parsed.options, out, err, [&](long long frame) {
        const std::string key = OpenPages();
        if (key != lastKey) {
            lastKey = key;
            changedAt = frame;
        }
        if (frame - changedAt == SETTLE_FRAMES && !key.empty() && !pagesRead.count(key)) {
            pagesRead[key] = textsRead;
            ReadScreen(key, capture, findings, textsRead);
        }
    });
    engine::Input::SetDriver(nullptr);
    engine::Application::SetPersistentDataPath("");
    engine::ProcessState::ResetAll();
    ASSERT_EQ(status, 0) << err.str();
    // The run reaches the bar, the menu, play, level complete and the wheel, and reads their texts.
    EXPECT_GE(pagesRead.size(), 5u);
    EXPECT_GT(textsRead, 5);
    for (const Finding& f : findings)
        ADD_FAILURE() << "on " << f.page << ": \"" << f.text << "\" contrasts " << f.contrast << ":1 with what is behind it";
}

}  // namespace
