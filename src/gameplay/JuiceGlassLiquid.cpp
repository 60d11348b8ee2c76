/*
 * Drives the liquid in a glass through the properties of one liquid material, with heights running
 * from 0 at the bottom point to 1 at the top point. Setup opens a layer per colour, SetLiquidFill
 * raises the level and takes the blender's stream floor with it, and SetColorFill closes a layer
 * at the level reached so far. SetupTopRenderer reads the stored fill and last colour, so it
 * belongs after them. CopyFrom replays the same steps from another glass. The particle effects
 * share one instance reference, which lets a single effect run at a time.
 */
#include "gameplay/JuiceGlass.h"

#include <algorithm>
#include <string>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/GameEffect.h"
#include "foundation/QuorvelMath.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/HandSkin.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/StreamEffect.h"
#include "gameplay/Templating.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {
const std::string& ColorProperty(int slot) {
    static const std::string names[JuiceGlass::COLOR_SLOTS] = {"_Color0", "_Color1", "_Color2",
                                                               "_Color3", "_Color4", "_Color5"};
    return names[slot];
}

const std::string& ColorFillProperty(int slot) {
    static const std::string names[JuiceGlass::FILL_SLOTS] = {"_ColorFill0", "_ColorFill1", "_ColorFill2",
                                                              "_ColorFill3", "_ColorFill4"};
    return names[slot];
}

float LocalHeight(const engine::Transform* point) { return point ? point->localPosition().y : 0.0f; }

engine::Vector3 Position(const engine::Transform* point) { return point ? point->position() : engine::Vector3{}; }
}  // namespace

// Null without a liquid renderer. Callers test it and still update the glass's own fields, so the
// stored state stays usable when nothing can be drawn.
engine::Material* JuiceGlass::LiquidMaterial() { return liquidRenderer ? liquidRenderer->material() : nullptr; }

void JuiceGlass::Awake() {
    Skin::Awake();
    SetDecorationActive(false, false);
    if (drinkingStraw) drinkingStraw->SetActive(false);
    if (liquidTopRenderer) liquidTopRenderer->gameObject().SetActive(false);
}

// The two points are raw pointers, so they have to be mapped through the copy table; otherwise the
// new glass would measure its fill between the points of the object it was copied from.
void JuiceGlass::OnCopied(const engine::ObjectCopies& copies) {
    Skin::OnCopied(copies);
    bottomPoint = copies.Map(bottomPoint);
    topPoint = copies.Map(topPoint);
}

void JuiceGlass::SetDecorationActive(bool isActive, bool idle) {
    if (!decoration) return;
    decoration->gameObject().SetActive(isActive);
    if (isActive) decoration->SetGlassType(glassType, idle);
}

// Opening a layer means a fill of 1 in the material. The `colorFills` member is not touched here,
// and colours and stage are stored even when there is no material. Seven colours give a
// `_ColorCount` of 6, colours in slots 0 to 5 and fills in slots 0 to 4, while `colors` keeps all
// seven.
void JuiceGlass::Setup(const std::vector<engine::Color>& liquidColors, std::shared_ptr<GameStage> glassStage) {
    colors = liquidColors;
    stage = std::move(glassStage);
    engine::Material* material = LiquidMaterial();
    if (!material) return;
    material->SetFloat("_Top", LocalHeight(topPoint));
    material->SetFloat("_Bottom", LocalHeight(bottomPoint));
    // The shader has six colour and five fill slots; layers past them are not drawn.
    const int count = static_cast<int>(colors.size());
    material->SetInt("_ColorCount", std::min(count, COLOR_SLOTS));
    for (int i = 0; i < count && i < COLOR_SLOTS; ++i) {
        material->SetColor(ColorProperty(i), colors[static_cast<size_t>(i)]);
        if (i < FILL_SLOTS) material->SetFloat(ColorFillProperty(i), 1.0f);
    }
}

void JuiceGlass::SetLiquidFill(float amount, bool onlyIfLess) {
    // With a stored fill of 0.6, a request for 0.5 returns here and leaves the stream floor where
    // it is too; 0.6 or more goes through.
    if (onlyIfLess && amount < fillAmount) return;
    fillAmount = amount;
    if (engine::Material* material = LiquidMaterial()) material->SetFloat("_FillAmount", amount);
    // The pour stream lands on the juice surface.
    Blender* blender = The::blender.Get();
    if (blender && blender->skin && blender->skin->streamEffect && blender->skin->streamEffect->floor)
        blender->skin->streamEffect->floor->SetPosition(
            engine::Vector3::Lerp(Position(bottomPoint), Position(topPoint), amount));
}

void JuiceGlass::SetColorByID(int id, engine::Color newColor) {
    if (id < 0 || id >= static_cast<int>(colors.size())) return;
    // The list is updated even for a layer past the drawn slots, because SetupTopRenderer takes
    // its tint from the last entry.
    colors[static_cast<size_t>(id)] = newColor;
    if (id >= COLOR_SLOTS) return;
    if (engine::Material* material = LiquidMaterial()) material->SetColor(ColorProperty(id), newColor);
}

void JuiceGlass::SetColorFill(int id, engine::Color /*newColor*/) {
    // Layers past the last fill slot stay open instead of writing beyond the slots.
    if (id < 0 || id >= FILL_SLOTS) return;
    // The current fill becomes the upper edge of this layer. Closing layer 0 at a fill of 0.4
    // writes 0.4 to `_ColorFill0`, while later layers keep the 1 that Setup gave them.
    colorFills[static_cast<size_t>(id)] = fillAmount;
    if (engine::Material* material = LiquidMaterial()) material->SetFloat(ColorFillProperty(id), fillAmount);
}

void JuiceGlass::SetupColorFills(const std::array<float, 5>& fills) {
    colorFills = fills;
    engine::Material* material = LiquidMaterial();
    if (!material) return;
    for (int i = 0; i < FILL_SLOTS; ++i) material->SetFloat(ColorFillProperty(i), fills[static_cast<size_t>(i)]);
}

void JuiceGlass::SetupTopRenderer() {
    if (!liquidTopRenderer) return;
    liquidTopRenderer->gameObject().SetActive(true);
    liquidTopRenderer->transform().SetPosition(
        engine::Vector3::Lerp(Position(bottomPoint), Position(topPoint), fillAmount) + engine::Vector3{0, -0.04f, 0});
    // The surface is a lighter shade of the last colour, each channel raised by 0.25. Without
    // colours the clear default ends up as an opaque dark grey of 0.25.
    const engine::Color last = colors.empty() ? engine::Color::clear() : colors.back();
    if (engine::Material* material = liquidTopRenderer->material())
        material->SetColor("_Color", engine::Color{last.r + 0.25f, last.g + 0.25f, last.b + 0.25f, last.a + 1.0f});
}

void JuiceGlass::CopyFrom(JuiceGlass& other) {
    colors = other.colors;
    fillAmount = other.fillAmount;
    colorFills = other.colorFills;
    // Setup resets the material's layer fills to 1, so SetupColorFills must come after it or the
    // copied layer edges would be lost.
    Setup(other.colors, other.stage);
    SetLiquidFill(other.fillAmount, false);
    SetupColorFills(other.colorFills);
    hasRottenVegetable = other.hasRottenVegetable;
    glassEffectTemplate = other.glassEffectTemplate;
    if (CocktailEffect* live = other.glassEffectInstance.Get()) {
        // A copy of the playing effect, so the swapped glass keeps what the player saw.
        CocktailEffect* copy = glassEffectTemplate ? InstantiateTemplate(glassEffectTemplate.Get(), transform().position(),
                                                                          live->transform().rotation(), &transform())
                                                   : nullptr;
        if (copy) {
            for (auto& system : copy->particleSystems)
                if (system) system->simulationSpeed = 1;
            copy->transform().SetLocalPosition(engine::Vector3::zero());
            copy->PlayAllParticleSystems();
            glassEffectInstance = copy;
        }
    }
}

bool JuiceGlass::EnableJuiceGlassEffect(CocktailEffect* effectTemplate) {
    // A live effect blocks a second one, and the result is true only when a new effect has
    // started. EnableRottenEffect relies on that: a glass that already shows an effect is not
    // flagged as rotten.
    if (glassEffectInstance || !effectTemplate) return false;
    glassEffectTemplate = effectTemplate;
    CocktailEffect* instance =
        InstantiateTemplate(effectTemplate, transform().position(), transform().rotation(), &transform());
    if (!instance) return false;
    instance->transform().SetLocalPosition(engine::Vector3::zero());
    instance->PlayAllParticleSystems();
    glassEffectInstance = instance;
    return true;
}

void JuiceGlass::EnableGlassEffect(CocktailEffect* effect) { EnableJuiceGlassEffect(effect); }

void JuiceGlass::EnableGlassEffect() {
    ResourceManager* resources = The::resources.Get();
    if (resources) EnableJuiceGlassEffect(resources->GetStageCocktailEffect(nullptr));
}

void JuiceGlass::EnableRottenEffect() {
    ResourceManager* resources = The::resources.Get();
    if (resources && EnableJuiceGlassEffect(resources->effects.rottenCocktailEffect.Get())) hasRottenVegetable = true;
}

void JuiceGlass::StopGlassEffect(bool setNull, float speed) {
    CocktailEffect* instance = glassEffectInstance.Get();
    if (!instance) return;
    for (auto& system : instance->particleSystems)
        if (system) system->simulationSpeed = speed;
    instance->StopAllParticleSystems();
    // Without `setNull` the reference stays, so no new effect can start while the stopped instance
    // exists. With it the glass forgets the instance and its template but does not destroy the
    // object here.
    if (setNull) {
        glassEffectInstance = nullptr;
        glassEffectTemplate = nullptr;
    }
}

// Tints the liquid over about 1.67 seconds, as `t` grows by 0.6 per second. The start is already
// 20% blood: a white tint and pure red give (1, 0.8, 0.8), and the end is half of every blood
// channel, alpha included.
engine::Sequence JuiceGlass::GetBloodySequence() {
    const engine::Ref<JuiceGlass> self = this;
    PlayerHand* hand = The::hand.Get();
    const engine::Color blood = hand && hand->skin ? hand->skin->GetBloodColor() : engine::Color::red();
    engine::Material* material = LiquidMaterial();
    const engine::Color current = material ? material->GetColor("_ColorTint") : engine::Color::white();
    const engine::Color start = engine::Color::Lerp(current, blood, 0.2f);
    const engine::Color end{blood.r * 0.5f, blood.g * 0.5f, blood.b * 0.5f, blood.a * 0.5f};
    float t = 0;
    while (t < 1) {
        co_yield nullptr;
        // The glass can be destroyed while the sequence waits, so it is checked before any member
        // is used, and the material is fetched again on each frame.
        if (!self) co_return;
        t += 0.6f * engine::Time::deltaTime();
        if ((material = LiquidMaterial()))
            material->SetColor("_ColorTint", engine::Color::Lerp(start, end, Quorvel::Math::Curves::smooth.Evaluate(t)));
    }
}
