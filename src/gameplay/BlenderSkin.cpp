/*
 * Drives a blender model: blade spin, sounds, particles, splatters and the juice glass. Awake
 * hides the splatters; Setup stores the owner, makes the effects at the blade and stream points
 * and calls SetupGlass. From then on UpdateGraphics, run by Blender::Update, turns the owner's
 * switch into bladeSpinSpeed, from which the swirl colour, motor volume and pitch follow. The
 * methods that play or stop effects act on the instances from Setup and skip those that could not
 * be made.
 */
#include "gameplay/BlenderSkin.h"

#include <cstdint>

#include "data/Environment.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/GameEffect.h"
#include "gameplay/Blender.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/StreamEffect.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Animator.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;

const int BlenderSkin::TURNED_ON = engine::Animator::StringToHash("TurnedOn");
const int BlenderSkin::BLENDING = engine::Animator::StringToHash("Blending");

namespace {
// Any value other than 1 selects the friendly materials and effects.
bool BloodEnabled() { return PelmoraGameConfig::Current().bloodEnabled == 1; }

engine::Color HandBloodColor() {
    PlayerHand* hand = The::hand.Get();
    // The worn hand skin decides the colour; the resource colour, then plain red, stand in when it
    // is absent.
    if (hand && hand->skin) return hand->skin->GetBloodColor();
    ResourceManager* resources = The::resources.Get();
    return resources ? resources->colors.blood : engine::Color::red();
}

template <class T>
engine::Ref<T> SpawnEffect(const engine::Ref<T>& source, engine::Transform* at) {
    // An unset template or point gives an empty reference, which the methods using the effects
    // test for. The instance is parented to the point.
    if (!source || !at) return {};
    return InstantiateTemplate(source.Get(), at->position(), engine::Quaternion::identity(), at);
}
}  // namespace

void BlenderSkin::Awake() {
    Skin::Awake();
    if (bloodSplatterRenderer) bloodSplatterRenderer->SetEnabled(false);
    // The enabled flag doubles as the busy mark: SpawnJuiceSplatter picks only disabled renderers,
    // so one left on here would not be chosen.
    for (auto& splatter : juiceSplatterRenderers)
        if (splatter) splatter->SetEnabled(false);
    RefreshSwirlColor();
}

void BlenderSkin::Setup(Blender* blender) {
    owner = blender;
    renderers.clear();
    // Gathered before the effects and the glass are made, so a fresh copy's list holds the model's
    // own renderers and not theirs.
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) renderers.emplace_back(r);

    ResourceManager* resources = The::resources.Get();
    if (bloodSplatterRenderer && resources)
        bloodSplatterRenderer->SetSharedMaterial(BloodEnabled() ? resources->materials.jarBlood
                                                                : resources->materials.jarBloodFriendly);
    ApplyEnvironmentMaterial(*this, &Environment::OverrideMaterialSettings::blenderOverrideMaterial);
    if (resources) {
        lightGoreEffects = SpawnEffect(BloodEnabled() ? resources->effects.lightGore : resources->effects.lightGoreFriendly,
                                       bladePoint);
        heavyGoreEffects = SpawnEffect(BloodEnabled() ? resources->effects.heavyGore : resources->effects.heavyGoreFriendly,
                                       bladePoint);
        vegetableEffects = SpawnEffect(resources->effects.blenderVegetableTop, bladePoint);
        streamEffect = SpawnEffect(resources->effects.blenderStream, streamPoint);
    }
    SetupGlass(nullptr);
}

void BlenderSkin::SetupGlass(JuiceGlass* glassTemplate) {
    ResourceManager* resources = The::resources.Get();
    if (!glassTemplate && resources) {
        // Seeded by the level, so every screen that shows this visit's glass shows the same one.
        const std::int64_t seed =
            static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallLevel) * (GameLogic::stageIndex + 1);
        // Level 7 at stage 1 gives seed 7 * 2 = 14; the + 1 keeps stage 0 from reducing every
        // level to seed 0. Another draw between this line and GetStageGlass would change which
        // glass comes out.
        engine::Random::InitState(static_cast<int>(seed));
        glassTemplate = resources->GetStageGlass(false, false);
    }
    glass = InstantiateTemplate(glassTemplate, transform().position(), transform().rotation(), &transform());
    if (!glass) return;
    glass->selfTemplate = glassTemplate;

    World* world = The::world.Get();
    std::shared_ptr<GameStage> stage;
    if (world && GameLogic::stageIndex >= 0 && GameLogic::stageIndex < static_cast<int>(world->stages.size()))
        stage = world->stages[GameLogic::stageIndex];
    glass->Setup(world ? world->TaskEntryColors() : std::vector<engine::Color>{}, stage);
    glass->SetLiquidFill(-0.5f, false);
}

void BlenderSkin::UpdateGraphics() {
    const float dt = engine::Time::deltaTime();
    const bool on = owner && owner->turnedOn;
    // From rest the blade needs 2000 / 5000 = 0.4 seconds to reach full speed, and 2000 / 1000 = 2
    // seconds to run down. The last step up may pass the maximum by less than one frame's gain.
    if (on && bladeSpinSpeed < MAX_BLADE_SPIN_SPEED) {
        bladeSpinSpeed += 5000 * dt;
        RefreshSwirlColor();
    } else if (!on && bladeSpinSpeed > 0) {
        bladeSpinSpeed -= 1000 * dt;
        RefreshSwirlColor();
        if (bladeSpinSpeed < 0) bladeSpinSpeed = 0;
    }

    // The wrap precedes the step, so the angle may pass 360 for a frame: 350 plus 2000 * 0.02
    // shows as 390, and the next frame goes on from 30. Without it the float would grow and lose
    // precision.
    if (bladeSpinRot > 360)
        bladeSpinRot -= 360;
    else if (bladeSpinRot < 0)
        bladeSpinRot += 360;
    bladeSpinRot += bladeSpinSpeed * dt;
    if (blade) blade->SetLocalRotation(engine::Quaternion::Euler(0, bladeSpinRot, 0));

    // The sounds belong to the blender, so a skin without an owner ends here with its blade
    // handled.
    if (!owner) return;
    const float k = InverseLerp(0, MAX_BLADE_SPIN_SPEED, bladeSpinSpeed);
    // At speed 1000 k is 0.5, which gives volume 0.05 and pitch 0.6.
    if (engine::AudioSource* motor = owner->motorAudioSource.Get()) {
        motor->volume = 0.1f * k;
        motor->SetPitch(Lerp(0.2f, 1.0f, k));
    }
    if (engine::AudioSource* blending = owner->blendingAudioSource.Get()) {
        Player* player = The::player.Get();
        const bool cutting = player && player->cutting;
        // At 5 per second a full fade takes 0.2 seconds; it follows the player's cutting flag and
        // not the blender's switch.
        if (cutting && blending->volume < 1)
            blending->volume += 5 * dt;
        else if (!cutting && blending->volume > 0)
            blending->volume -= 5 * dt;
    }
}

void BlenderSkin::RefreshSwirlColor() {
    if (!bladeSwirlRenderer) return;
    if (engine::Material* material = bladeSwirlRenderer->material())
        material->SetColor("_Color", engine::Color::Lerp(swirlOffColor, swirlOnColor,
                                                         InverseLerp(0, MAX_BLADE_SPIN_SPEED, bladeSpinSpeed)));
}

void BlenderSkin::TurnOn() {
    if (animator) animator->SetBool(TURNED_ON, true);
    if (owner && owner->motorAudioSource) owner->motorAudioSource->Play();
}

void BlenderSkin::TurnOff() {
    // The motor source is not stopped here; UpdateGraphics brings its volume down with the blade.
    if (animator) animator->SetBool(TURNED_ON, false);
}

void BlenderSkin::PlayBlendableEffects(engine::Color color) {
    if (animator) animator->SetBool(BLENDING, true);
    if (vegetableEffects) {
        // The colour goes in first so that the particles started next can carry it.
        vegetableEffects->SetParticleColor(color);
        vegetableEffects->ForcePlayAllParticleSystems();
    }
}

void BlenderSkin::StopBlendableEffects() {
    if (animator) animator->SetBool(BLENDING, false);
    if (vegetableEffects) vegetableEffects->StopAllParticleSystems();
    if (streamEffect) streamEffect->StopAllParticleSystems();
}

void BlenderSkin::PlayStreamEffect(engine::Color color) {
    if (!streamEffect) return;
    streamEffect->SetParticleColor(color);
    streamEffect->ForcePlayAllParticleSystems();
}

void BlenderSkin::StopStreamEffect() {
    if (streamEffect) streamEffect->StopAllParticleSystems();
}

void BlenderSkin::ClearEffects() {
    if (vegetableEffects) vegetableEffects->ClearAllParticleSystems();
    if (streamEffect) streamEffect->ClearAllParticleSystems();
}

void BlenderSkin::SetupForUI(int renderQueue, std::shared_ptr<engine::Material> overrideMaterial, bool changeRenderQ) {
    // Switching off the whole object keeps the splatter hidden even if its renderer is enabled
    // later.
    if (bloodSplatterRenderer) bloodSplatterRenderer->gameObject().SetActive(false);
    Skin::SetupForUI(renderQueue, std::move(overrideMaterial), changeRenderQ);
}

void BlenderSkin::SpawnJuiceSplatter(engine::Color color) {
    std::vector<engine::Renderer*> idle;
    for (auto& splatter : juiceSplatterRenderers)
        if (splatter && !splatter->enabled()) idle.push_back(splatter.Get());
    if (idle.empty()) return;
    // The integer draw has to leave out its upper end: with 3 idle renderers it must give 0 to 2.
    engine::Renderer* chosen = idle[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(idle.size())))];
    StartCoroutine(SplatterSequence(chosen, color));
}

// Fades one splatter over many frames. The parameters are held by value in the coroutine, and the
// reference is tested again after each co_yield because the renderer may have been destroyed in
// between.
engine::Sequence BlenderSkin::SplatterSequence(engine::Ref<engine::Renderer> splatter, engine::Color color) {
    if (!splatter) co_return;
    splatter->SetEnabled(true);
    splatter->transform().SetLocalRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    const engine::Color start{color.r, color.g, color.b, 0.8f};
    const engine::Color end{color.r, color.g, color.b, 0.0f};
    engine::Material* material = splatter->material();
    if (material) {
        material->SetMainTextureOffset({0, 0});
        material->SetMainTextureScale({1, 1});
    }
    ResourceManager* resources = The::resources.Get();
    float t = 0;
    while (t < 1) {
        // t grows by 0.3 per second, so a splatter lasts about 3.3 seconds; at t 0.5 its alpha is
        // halfway from 0.8 to 0, at 0.4.
        t += 0.3f * engine::Time::deltaTime();
        const float curve = resources ? resources->curves.juiceSplatterY.Evaluate(t) : t;
        if (!splatter) co_return;
        if ((material = splatter->material())) {
            material->SetColor("_Color", engine::Color::Lerp(start, end, t));
            material->SetMainTextureOffset({0, engine::Mathf::LerpUnclamped(0.5f, 0.55f, curve)});
            material->SetMainTextureScale({1, Lerp(0.5f, 0.55f, t)});
        }
        co_yield nullptr;
    }
    if (splatter) splatter->SetEnabled(false);
}

void BlenderSkin::EnableLightGoreEffects() {
    const bool blood = BloodEnabled();
    if (lightGoreEffects) {
        if (blood) lightGoreEffects->SetParticleColor(HandBloodColor());
        lightGoreEffects->PlayAllParticleSystems();
    }
    ResourceManager* resources = The::resources.Get();
    if (bladeRenderer && resources) bladeRenderer->SetSharedMaterial(resources->materials.bloodyBlade);
    if (vegetableEffects) vegetableEffects->StopAllParticleSystems();
    if (streamEffect) {
        // The stream takes the hand's colour with blood on and stops in friendly mode, where the
        // light gore also keeps its own particle colour.
        if (blood) {
            streamEffect->SetParticleColor(HandBloodColor());
            streamEffect->PlayAllParticleSystems();
        } else {
            streamEffect->StopAllParticleSystems();
        }
    }
}

void BlenderSkin::EnableHeavyGoreEffects() {
    const engine::Color bloodColor = HandBloodColor();
    if (heavyGoreEffects && BloodEnabled()) heavyGoreEffects->SetParticleColor(bloodColor);
    // Heavy gore takes over from light gore, while a stream started by EnableLightGoreEffects is
    // left running.
    if (lightGoreEffects) lightGoreEffects->StopAllParticleSystems();
    if (heavyGoreEffects) heavyGoreEffects->PlayAllParticleSystems();
    if (bloodSplatterRenderer) {
        if (engine::Material* material = bloodSplatterRenderer->material()) material->SetColor("_Color", bloodColor);
        bloodSplatterRenderer->transform().SetLocalRotation(
            engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
        bloodSplatterRenderer->SetEnabled(true);
    }
}

// Ends the gore particles, the stream and the blending animation; a jar splatter shown by
// EnableHeavyGoreEffects stays on.
void BlenderSkin::StopGoreEffects() {
    if (animator) animator->SetBool(BLENDING, false);
    if (lightGoreEffects) lightGoreEffects->StopAllParticleSystems();
    if (heavyGoreEffects) heavyGoreEffects->StopAllParticleSystems();
    if (streamEffect) streamEffect->StopAllParticleSystems();
}
