/*
 * Links a hanging blendable to its cut material, band marker and juice particles. Setup has to run
 * first: it fetches the material the other methods write to and reads the band fields that
 * GetPerfectPointValue passes to BlendMath. After that, RefreshGraphics copies the owner's
 * cutAmount to the shader and moves the drip along the line between the two cut points.
 */
#include "gameplay/BlendableSkin.h"

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "foundation/GameEffect.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Templating.h"
#include "platform/Animator.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"

const int BlendableSkin::SHOW = engine::Animator::StringToHash("Show");
const int BlendableSkin::HIDE = engine::Animator::StringToHash("Hide");
const int BlendableSkin::HIDE_UNSCALED = engine::Animator::StringToHash("Hide Unscaled");

namespace {
float Height(const engine::Transform* point) { return point ? point->position().y : 0.0f; }
float LocalHeight(const engine::Transform* point) { return point ? point->localPosition().y : 0.0f; }
}  // namespace

void BlendableSkin::Setup(BlendableObject* blendableOwner) {
    owner = blendableOwner;
    material = renderer ? renderer->material() : nullptr;
    if (material) {
        material->SetFloat("_Top", LocalHeight(topPoint));
        material->SetFloat("_Bottom", LocalHeight(bottomPoint));
        // Each of these properties is optional: when the shader lacks one, the field keeps the
        // value it had before.
        if (material->HasProperty("_UsePerfectLine")) usePerfectLine = material->GetFloat("_UsePerfectLine") != 0;
        if (material->HasProperty("_PerfectPoint")) perfectPointLocal = material->GetFloat("_PerfectPoint");
        if (material->HasProperty("_PerfectAreaHeight")) perfectAreaHeight = material->GetFloat("_PerfectAreaHeight");
    }
    // Called for its side effect of placing the marker, which needs the band fields read above.
    GetPerfectPointValue();
    cachedTransform = &transform();

    ResourceManager* resources = The::resources.Get();
    if (resources && resources->effects.drippingJuice && bottomPoint) {
        drippingJuice = InstantiateTemplate(resources->effects.drippingJuice.Get(), bottomPoint->position(),
                                            engine::Quaternion::identity(), &transform());
        if (drippingJuice && owner && owner->sourceBlendable)
            drippingJuice->SetParticleColor(owner->sourceBlendable->GetColor(false));
    }
}

float BlendableSkin::GetPerfectAreaHeight() const { return usePerfectLine ? perfectAreaHeight : 0.0f; }

float BlendableSkin::GetPerfectPointValue() {
    // Top and bottom are world heights, so the result holds only for the skin's present position
    // and has to be asked for again after it moves.
    const float p = BlendMath::PerfectPoint(usePerfectLine, Height(bottomPoint), Height(topPoint), LocalHeight(topPoint),
                                            perfectPointLocal, perfectAreaHeight, PelmoraGameConfig::Current().blendPerfect);
    if (usePerfectLine && perfectPoint) {
        engine::Vector3 marker = perfectPoint->position();
        marker.y = p;
        perfectPoint->SetPosition(marker);
    }
    return p;
}

void BlendableSkin::RefreshGraphics() {
    const float cut = owner ? owner->cutAmount : 0.0f;
    if (material) material->SetFloat("_CutAmount", cut);
    // The drip waits for a cut above 0, while the shader is given 0 as well. With the points at
    // heights 1 and 3, a cut of 0.25 puts the drip at 1.5.
    if (cut > 0 && drippingJuice) {
        drippingJuice->PlayAllParticleSystems();
        if (bottomPoint && topPoint)
            drippingJuice->transform().SetPosition(engine::Vector3::Lerp(bottomPoint->position(), topPoint->position(), cut));
    }
}

void BlendableSkin::DisableRottenEffect() {
    if (!rottenEffect) return;
    for (auto& system : rottenEffect->particleSystems)
        if (system) system->simulationSpeed = 5;
    rottenEffect->StopAllParticleSystems();
}

void BlendableSkin::DisablePerfectLine() {
    if (!material) return;
    // Only the alpha of the line's colour changes; usePerfectLine and the band values stay, so
    // GetPerfectPointValue answers as before.
    engine::Color color = material->GetColor("_PerfectColor");
    color.a = 0;
    material->SetColor("_PerfectColor", color);
}

void BlendableSkin::Show() {
    if (animator) animator->SetTrigger(SHOW);
}

void BlendableSkin::Hide() {
    if (animator) animator->SetTrigger(HIDE);
}

void BlendableSkin::HideUnscaled() {
    if (animator) animator->SetTrigger(HIDE_UNSCALED);
}
