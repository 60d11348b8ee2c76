#include "content/Shaders.h"

#include <algorithm>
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

// Blendables and hands are cut away from the bottom up to "_CutAmount".
Color Cut(const Material& m, const ShaderPoint& p) {
    if (Height(p) < m.GetFloat("_CutAmount")) return HIDDEN;
    return Visible(m, m.color());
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
    engine::SceneRenderer::RegisterShader("Pelmora/BlendableCut", Cut, true);
    engine::SceneRenderer::RegisterShader("Pelmora/HandCut", Cut, true);
    engine::SceneRenderer::RegisterShader("Pelmora/RewardFill", RewardFill, true);
    engine::SceneRenderer::RegisterShader("Pelmora/Skin", Skin);
}

}  // namespace content
