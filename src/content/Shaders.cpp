#include "content/Shaders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Rendering.h"
#include "platform/SceneRenderer.h"

namespace content {

namespace {

using engine::Color;
using engine::Material;
using engine::ShaderPoint;

constexpr int LIQUID_COLOR_SLOTS = 6;
constexpr int LIQUID_FILL_SLOTS = 5;
const Color HIDDEN = Color::clear();

// Height of a point on its shape, 0 at the bottom and 1 at the top.
float Height(const ShaderPoint& p) { return p.unit.y + 0.5f; }

// A skin fades as a whole with "_Visibility" when the material has it.
Color Visible(const Material& m, Color c) {
    if (m.HasProperty("_Visibility")) c.a *= std::clamp(m.GetFloat("_Visibility"), 0.0f, 1.0f);
    return c;
}

// The juice in a glass: layers stacked from the bottom, each ending at its "_ColorFill" height
// (the last one open), shown up to "_FillAmount" and tinted by "_ColorTint".
Color LayeredLiquid(const Material& m, const ShaderPoint& p) {
    const float h = Height(p);
    const int count = std::clamp(m.GetInt("_ColorCount"), 0, LIQUID_COLOR_SLOTS);
    if (count == 0 || h > m.GetFloat("_FillAmount")) return HIDDEN;
    int layer = count - 1;
    for (int i = 0; i < std::min(count - 1, LIQUID_FILL_SLOTS); ++i)
        if (h <= m.GetFloat("_ColorFill" + std::to_string(i))) {
            layer = i;
            break;
        }
    return m.GetColor("_Color" + std::to_string(layer)) * m.GetColor("_ColorTint");
}

// Hands are cut away from the bottom up to "_CutAmount".
Color Cut(const Material& m, const ShaderPoint& p) {
    if (Height(p) < m.GetFloat("_CutAmount")) return HIDDEN;
    return Visible(m, m.color());
}

// Blendables are cut the same way and show where to let go: a band of "_PerfectColor" (its alpha
// the share it covers the skin's colour) "_PerfectAreaHeight" high about "_PerfectPoint", both in
// the skin's heights, whose shape spans "_Bottom" to "_Top".
Color BlendableCut(const Material& m, const ShaderPoint& p) {
    const float h = Height(p);
    if (h < m.GetFloat("_CutAmount")) return HIDDEN;
    Color c = m.color();
    if (m.GetFloat("_UsePerfectLine") != 0) {
        const float y = m.GetFloat("_Bottom") + (m.GetFloat("_Top") - m.GetFloat("_Bottom")) * h;
        const Color band = m.GetColor("_PerfectColor");
        const float share = std::clamp(band.a, 0.0f, 1.0f);
        if (std::fabs(y - m.GetFloat("_PerfectPoint")) <= m.GetFloat("_PerfectAreaHeight") * 0.5f && share > 0)
            c = Color{c.r + (band.r - c.r) * share, c.g + (band.g - c.g) * share, c.b + (band.b - c.b) * share, c.a};
    }
    return Visible(m, c);
}

// The reward screen's fill: the first colour up to "_FillAmount".
Color RewardFill(const Material& m, const ShaderPoint& p) {
    if (Height(p) > m.GetFloat("_FillAmount")) return HIDDEN;
    return m.GetColor("_Color0");
}

Color Skin(const Material& m, const ShaderPoint&) { return Visible(m, m.color()); }

}  // namespace

void RegisterShaders() {
    engine::SceneRenderer::RegisterShader("Pelmora/LayeredLiquid", LayeredLiquid, true);
    engine::SceneRenderer::RegisterShader("Pelmora/BlendableCut", BlendableCut, true);
    engine::SceneRenderer::RegisterShader("Pelmora/HandCut", Cut, true);
    engine::SceneRenderer::RegisterShader("Pelmora/RewardFill", RewardFill, true);
    engine::SceneRenderer::RegisterShader("Pelmora/Skin", Skin);
    // The room behind the play: what the background cover paints over while the player blends.
    for (const char* background : {"Pelmora/Env", "Pelmora/Cloud", "Pelmora/BackgroundPattern", "Pelmora/Shadow"})
        engine::SceneRenderer::SetBackgroundAware(background);
}

}  // namespace content
