// The content's particle effects, cocktail effects and sound groups.

#include "content/ContentBuilder.h"
#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/SoundContent.h"
#include "data/ResourceManager.h"
#include "foundation/Audio.h"
#include "foundation/GameEffect.h"
#include "gameplay/StreamEffect.h"
#include "platform/Audio.h"
#include "platform/Particles.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace content {

using engine::SceneObject;

namespace {

// Puts the particle system on a child object of its own and returns a pointer for the caller to
// list in its effect. Play on awake is switched off here, so a caller that wants the particles
// running from the start must turn it back on afterwards, as AddRotEffect does.
engine::ParticleSystem* AddParticles(SceneObject& root, engine::Color color, float duration, bool loop) {
    SceneObject* object = SceneObject::Create("Particles", &root.transform());
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->startColor = engine::MinMaxGradient(color);
    particles->duration = duration;
    particles->loop = loop;
    particles->playOnAwake = false;
    return particles;
}

// Shared by plain effects and streams. The definition's lifetime serves twice, as the effect's
// lifetime and as the duration of its particles, so the two stay equal.
void FillEffect(SceneObject& root, GameEffect& effect, const EffectDef& def) {
    effect.lifetime = def.lifetime;
    // A looping effect has no end that a timer could wait for, so it is marked for manual
    // collection; a one-shot effect is marked to go after its time.
    effect.garbageCollectType = def.loop ? GameEffect::GarbageCollectType::Manually : GameEffect::GarbageCollectType::AfterTime;
    effect.particleSystems.emplace_back(AddParticles(root, def.color, def.lifetime, def.loop));
}

// Works for ordinary and special cocktail effects alike. The appear sound may be null, which is
// what a definition without a sound name leads to.
void BuildCocktailEffect(SceneObject& root, const CocktailEffectDef& def, const std::shared_ptr<AudioGroup>& appearSound) {
    auto* effect = root.AddComponent<CocktailEffect>();
    effect->stageBackground = def.stageBackground;
    effect->uiIcon = def.uiIcon;
    effect->whiteIcon = def.whiteIcon;
    effect->isUnlockedFromStart = def.isUnlockedFromStart;
    effect->unlockablePrice = def.unlockablePrice;
    effect->isProgressionUnlockOnly = def.isProgressionUnlockOnly;
    effect->luckyWheelWeight = def.luckyWheelWeight;
    effect->garbageCollectType = GameEffect::GarbageCollectType::Manually;
    effect->particleSystems.emplace_back(AddParticles(root, def.color, 2, true));
    // Sparkles that appear a moment after the effect.
    SceneObject* late = SceneObject::Create("Sparkles", &root.transform());
    // The main particles are listed first and the sparkles second. The sparkles take no colour or
    // duration from the definition and keep the component's defaults.
    effect->particleSystems.emplace_back(late->AddComponent<engine::ParticleSystem>());
    // The same object is also listed here, because its appearance is delayed separately from the
    // main particles.
    effect->enableObjectsAterTime.emplace_back(late);
    effect->appearSoundEffect = appearSound;
}

// The caller chooses the name: sound groups use their field name, voice groups a joined one such
// as "maleVoiceGroup.sadVoice".
std::shared_ptr<AudioGroup> MakeGroup(const ContentSet& content, const std::string& name, const SoundGroupDef& def) {
    auto group = std::make_shared<AudioGroup>();
    group->name = name;
    group->type = static_cast<AudioGroup::Type>(def.type);
    group->volume = def.volume;
    group->pitch = def.pitch;
    group->minVelocity = def.minVelocity;
    group->maxVelocity = def.maxVelocity;
    // Clearing first means the list holds exactly the definition's clips, in their order, whatever
    // a new group starts with.
    group->clipList.clear();
    for (const std::string& clip : def.clips) group->clipList.push_back(MakeClip(content, clip));
    return group;
}

}  // namespace

// Registers builders by name; an effect object comes into being only when its template is
// instantiated. Appear sounds are looked up during this call, so the catalogue's sound table must
// be filled before it.
void RegisterEffectTemplates(const ContentSet& content, const ResourceManager& catalogue) {
    for (const auto& [field, def] : content.effects) {
        // The builder runs later, so it holds its own copy of the definition instead of a
        // reference into the content. The explicit copy is also needed because C++17 does not let
        // a lambda capture a structured binding directly.
        engine::Templates::Register(def.name, [def = def](SceneObject& root) {
            if (def.stream) {
                auto* stream = root.AddComponent<StreamEffect>();
                FillEffect(root, *stream, def);
                stream->floor = &SceneObject::Create("Floor", &root.transform())->transform();
                // The floor is a child of the effect, so this position is relative to the effect
                // and moves with it.
                stream->floor->SetLocalPosition(def.floor);
            } else {
                FillEffect(root, *root.AddComponent<GameEffect>(), def);
            }
        });
    }
    // The content gives only a name for this effect, so its lifetime and colour are set here.
    engine::Templates::Register(content.glassChangeEffect, [](SceneObject& root) {
        EffectDef def;
        def.lifetime = 1;
        def.color = engine::Color::white();
        FillEffect(root, *root.AddComponent<GameEffect>(), def);
    });
    // The catalogue is captured by reference only for use within this call. The builder registered
    // below holds the definition and the sound by value and does not go back to the catalogue.
    auto registerCocktailEffect = [&catalogue](const CocktailEffectDef& def) {
        std::shared_ptr<AudioGroup> sound = def.appearSound.empty() ? nullptr : catalogue.FindSoundGroup(def.appearSound);
        engine::Templates::Register(def.name, [def, sound](SceneObject& root) { BuildCocktailEffect(root, def, sound); });
    };
    for (const CocktailEffectDef& def : content.cocktailEffects) registerCocktailEffect(def);
    for (const auto& [field, def] : content.specialEffects) registerCocktailEffect(def);
}

// Builds the effect directly, without a template. It loops and is marked for manual collection, so
// no timer ends it, and its particles start on their own.
GameEffect* AddRotEffect(SceneObject& root, engine::Color color) {
    SceneObject* object = SceneObject::Create("RotEffect", &root.transform());
    auto* effect = object->AddComponent<GameEffect>();
    effect->garbageCollectType = GameEffect::GarbageCollectType::Manually;
    auto* particles = AddParticles(*object, color, 2, true);
    particles->playOnAwake = true;
    effect->particleSystems.emplace_back(particles);
    return effect;
}

// Works in three steps that depend on each other: fill the sound table, register the templates
// that read it, then instantiate those templates as prototypes for the catalogue.
void BuildEffectsAndSounds(ResourceManager& r, SceneObject& prototypes, const ContentSet& c, const Materials&) {
    // Sounds first: the cocktail effects take their appear sounds from the table.
    for (const auto& [field, def] : c.soundGroups)
        if (ResourceManager::SoundGroup* slot = r.SoundGroupSlot(field)) *slot = MakeGroup(c, field, def);
    r.sounds.blenderIdleLoop = MakeClip(c, c.soundClips.at("blenderIdleLoop"));
    r.sounds.blenderBlendLoop = MakeClip(c, c.soundClips.at("blenderBlendLoop"));
    // Pairs each content key with the catalogue member it fills. The pointers lead into the
    // catalogue itself, so the loop writes straight to it.
    const std::pair<const char*, ResourceManager::VoiceGroup*> voices[] = {
        {"maleVoiceGroup", &r.sounds.maleVoiceGroup},
        {"femaleVoiceGroup", &r.sounds.femaleVoiceGroup},
        {"robotVoiceGroup", &r.sounds.robotVoiceGroup},
        {"monsterVoiceGroup", &r.sounds.monsterVoiceGroup}};
    for (const auto& [key, voice] : voices) {
        const VoiceGroupDef& def = c.voiceGroups.at(key);
        voice->minPitch = def.minPitch;
        voice->maxPitch = def.maxPitch;
        // Pointers to members let one table serve every voice: the key finds the group's
        // definition and the pointer picks the matching slot of the current voice.
        const std::pair<const char*, ResourceManager::SoundGroup ResourceManager::VoiceGroup::*> slots[] = {
            {"greetVoice", &ResourceManager::VoiceGroup::greetVoice},
            {"sadVoice", &ResourceManager::VoiceGroup::sadVoice},
            {"pukeGroup", &ResourceManager::VoiceGroup::pukeGroup},
            {"happyGroup", &ResourceManager::VoiceGroup::happyGroup},
            {"drinkSoundGroup", &ResourceManager::VoiceGroup::drinkSoundGroup},
            {"offerVoice", &ResourceManager::VoiceGroup::offerVoice}};
        for (const auto& [group, slot] : slots) voice->*slot = MakeGroup(c, std::string(key) + "." + group, def.groups.at(group));
    }
    r.sounds.bleepCooldown = c.bleepCooldown;
    // Has to stand between the sounds above, which it looks up, and the prototypes below, which
    // are instantiated by the names it registers.
    RegisterEffectTemplates(c, r);

    // Builds one instance under the prototypes object and names it after its template. A template
    // that yields no object stops the whole build with a ContentError.
    auto prototype = [&prototypes](const std::string& name) -> SceneObject* {
        SceneObject* object = engine::Templates::Instantiate(name, &prototypes.transform());
        if (!object) throw ContentError("template \"" + name + "\" could not be built");
        object->name = name;
        return object;
    };
    auto effect = [&](const char* field) { return prototype(c.effects.at(field).name)->GetComponent<GameEffect>(); };
    // The content entry must have its stream flag set, since only then does its template add a
    // StreamEffect.
    auto stream = [&](const char* field) { return prototype(c.effects.at(field).name)->GetComponent<StreamEffect>(); };
    auto& e = r.effects;
    e.coinCollect = effect("coinCollect");
    e.barUpgradeEffect = effect("barUpgradeEffect");
    e.confettiEffect = effect("confettiEffect");
    e.rewardUnlockedEffect = effect("rewardUnlockedEffect");
    e.rewardDueDropsEffect = effect("rewardDueDropsEffect");
    e.blenderStream = stream("blenderStream");
    e.blenderVegetableTop = effect("blenderVegetableTop");
    e.drippingJuice = effect("drippingJuice");
    e.lightGoreFriendly = effect("lightGoreFriendly");
    e.lightGore = effect("lightGore");
    e.heavyGore = effect("heavyGore");
    e.heavyGoreFriendly = effect("heavyGoreFriendly");
    e.drippingBlood = effect("drippingBlood");
    // Unlike its neighbours this is kept as a template name, and no prototype is built for it
    // here.
    e.glassChangeEffect = c.glassChangeEffect;
    e.puke = stream("puke");
    // Appends in content order, so positions in the catalogue's list match those in the content.
    for (const CocktailEffectDef& def : c.cocktailEffects)
        e.cocktailEffects.emplace_back(prototype(def.name)->GetComponent<CocktailEffect>());
    // Special effects carry the same component but go into fields of their own and stay out of the
    // list above.
    auto special = [&](const char* field) { return prototype(c.specialEffects.at(field).name)->GetComponent<CocktailEffect>(); };
    e.rottenCocktailEffect = special("rottenCocktailEffect");
    e.yetiCocktailEffect = special("yetiCocktailEffect");
    e.robotCocktailEffect = special("robotCocktailEffect");
    e.witchCocktailEffect = special("witchCocktailEffect");
    e.mexicanCocktailEffect = special("mexicanCocktailEffect");
}

}  // namespace content
