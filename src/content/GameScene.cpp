/*
 * Puts the game scene together in code and registers it under its name. RegisterGameScene stores a
 * builder that the scene manager can run for a load; BuildGameScene then creates the services, the
 * world with its sound sources, the blender, the hand, the player, the camera and finally the UI.
 * Objects are wired by plain pointers as they appear, so a part has to be created before the line
 * that hands it on, as the mixer group is before the pool and the blender loops.
 */
#include "content/GameScene.h"

#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/GameUiLayout.h"
#include "content/SoundContent.h"
#include "data/GameInitializer.h"
#include "foundation/Audio.h"
#include "foundation/ObjectPooling.h"
#include "foundation/QuorvelUI.h"
#include "foundation/SaferInterstitials.h"
#include "data/The.h"
#include "data/ZarnokInitializer.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Blender.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLogic.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/VibrationEffects.h"
#include "gameplay/World.h"
#include "ui/GameUI.h"
#include "platform/Audio.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace content {

namespace {
engine::AudioSource* AddSource(engine::Transform* parent, const char* name, float volume, bool loop) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->volume = volume;
    source->loop = loop;
    // Sources stay quiet on creation unless the caller turns this back on, as the ambient and
    // blending loops do below.
    source->playOnAwake = false;
    return source;
}

// A looping source of one of the content's clips.
engine::AudioSource* AddLoop(engine::Transform* parent, const char* name, float volume, const ContentSet* content,
                             const char* clip) {
    engine::AudioSource* source = AddSource(parent, name, volume, true);
    if (content) {
        const auto found = content->soundClips.find(clip);
        // With no content, or no clip of that name, the source is still returned, only without a
        // clip, so the fields it is assigned to are never null.
        if (found != content->soundClips.end()) source->clip = MakeClip(*content, found->second);
    }
    return source;
}

// The pulse strength against how far the hand moved between two pulses.
engine::AnimationCurve VibrationIntensityCurve() { return engine::AnimationCurve::Linear(0, 0.3f, 0.09f, 1.0f); }
}  // namespace

// Content may be null: the initializer step is then skipped, the loops have no clips, no camera
// orientations are filled in and the UI gets an empty tint list. The objects themselves are still
// created.
void BuildGameScene(const std::shared_ptr<const ContentSet>& content) {
    // Started directly: the initializer with the catalogue, as the loading scene would have made.
    if (!GameInitializer::Instance() && content) {
        engine::SceneObject* initializer = engine::SceneObject::Create("GameInitializer");
        // The catalogue goes on the object before the initializer component does, so it is already
        // there when that component is created. If an initializer exists, this whole step is
        // skipped and its catalogue stays in use.
        BuildResourceManager(*initializer, content);
        initializer->AddComponent<ZarnokInitializer>();
    }

    // The scene's services: the pool of sound and effect hosts, the master mixer and the host of
    // the interstitial waits.
    engine::SceneObject* services = engine::SceneObject::Create("Services");
    services->AddComponent<SaferInterstitials>();
    auto* pool = services->AddComponent<ObjectPooling>();
    auto* audioManager = services->AddComponent<AudioManager>();
    audioManager->masterAudioMixer = engine::AudioMixer::Create("Master");
    audioManager->masterAudioMixer->ExposeParameter(AudioManager::VOLUME_PARAMETER_NAME, AudioManager::MAX_VOLUME_BOUND);
    audioManager->masterAudioMixerGroup = audioManager->masterAudioMixer->AddGroup("Master");
    // The pool gets the group inside the mixer, not the mixer itself; it is the same group the
    // blender's loops are sent to below.
    pool->audioMixer = audioManager->masterAudioMixerGroup;

    engine::SceneObject* worldObject = engine::SceneObject::Create("World");
    auto* world = worldObject->AddComponent<World>();
    world->levelHolder = &engine::SceneObject::Create("LevelHolder", &worldObject->transform())->transform();
    world->luckyWheelPoint = &engine::SceneObject::Create("LuckyWheelPoint", &worldObject->transform())->transform();
    world->luckyWheelPoint->SetLocalPosition({0, 1.5f, -2});
    engine::SceneObject* background = engine::SceneObject::Create("LevelCompleteBackground", &worldObject->transform());
    world->levelCompleteBackground = background;
    engine::Transform* audio = &engine::SceneObject::Create("Audio", &worldObject->transform())->transform();
    const ContentSet* set = content.get();
    engine::AudioSource* ambient = AddLoop(audio, "Ambient", 1, set, "ambientLoop");
    // Ambient sound is the one loop of the world that starts by itself, at full volume. The five
    // music loops are built at volume 0 and not playing.
    ambient->playOnAwake = true;
    world->ambientSource = ambient;
    world->mainMenuSource = AddLoop(audio, "MainMenuMusic", 0, set, "mainMenuMusic");
    world->presentFruitSource = AddLoop(audio, "PresentFruitMusic", 0, set, "presentFruitMusic");
    world->luckyWheelSource = AddLoop(audio, "LuckyWheelMusic", 0, set, "luckyWheelMusic");
    world->ingameSource = AddLoop(audio, "IngameMusic", 0, set, "ingameMusic");
    world->ingameSourceSpecial = AddLoop(audio, "IngameMusicSpecial", 0, set, "ingameMusicSpecial");
    // Reads the five fields back, so it must follow their assignments. The ambient source is left
    // out; a new music source needs adding here as well as in its own field.
    world->musicSources = {world->mainMenuSource, world->presentFruitSource, world->luckyWheelSource,
                           world->ingameSource, world->ingameSourceSpecial};

    engine::SceneObject::Create("GameLogic")->AddComponent<GameLogic>();

    engine::SceneObject* blenderObject = engine::SceneObject::Create("Blender");
    auto* blender = blenderObject->AddComponent<Blender>();
    // The blender's loops are sound effects: they go through the master group, which the sound
    // switch silences. The blending loop runs all along; its volume follows the cut.
    engine::AudioSource* motor = AddLoop(&blenderObject->transform(), "MotorSound", 0, set, "blenderIdleLoop");
    engine::AudioSource* blending = AddLoop(&blenderObject->transform(), "BlendingSound", 0, set, "blenderBlendLoop");
    for (engine::AudioSource* source : {motor, blending}) source->outputAudioMixerGroup = audioManager->masterAudioMixerGroup;
    // Has to come after AddLoop, which creates each source with this flag off. Starting at volume
    // 0, the loop runs unheard until its volume is raised.
    blending->playOnAwake = true;
    blender->motorAudioSource = motor;
    blender->blendingAudioSource = blending;

    // The blendable hangs from the hand's origin, where every hand skin has its finger tip.
    engine::SceneObject* handObject = engine::SceneObject::Create("Hand");
    auto* hand = handObject->AddComponent<PlayerHand>();
    engine::SceneObject::Create("Blendable", &handObject->transform())->AddComponent<BlendableObject>();

    auto* player = engine::SceneObject::Create("Player")->AddComponent<Player>();
    player->hand = hand;

    auto* vibrations = engine::SceneObject::Create("VibrationEffects")->AddComponent<VibrationEffects>();
    // The curve is a straight line from 0.3 at no movement to 1.0 at 0.09, so a move of 0.045
    // between two pulses gives 0.65.
    vibrations->blendingVibrationIntensityCurve = VibrationIntensityCurve();

    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, 6.2f, -6.2f});
    cameraObject->transform().SetEulerAngles({41, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 41;
    auto* gameCamera = cameraObject->AddComponent<GameCamera>();
    // Poses are stored by a state that is cast straight to GameState, so the keys in the content
    // must match the values of that enum. States without a pose get no entry here.
    if (content)
        for (const auto& [state, pose] : content->cameraPoses)
            gameCamera->cameraOrientations[static_cast<GameLogic::GameState>(state)] =
                CameraOrientation{pose.offset, pose.rotation, pose.distance, pose.fieldOfView};

    // Comes last, when the world, blender, player and camera objects already exist.
    BuildGameUi(content ? content->orderCardTints : std::vector<engine::Color>{});
}

void RegisterGameScene(const std::shared_ptr<const ContentSet>& content) {
    // Foundation pieces that ask the game about its state and its canvas.
    AnimationSoundTriggers::SetGameplayCheck([] {
        GameLogic* game = The::gameLogic.Get();
        return game && game->currentGameState == GameLogic::GameState::Gameplay;
    });
    // Also looked up per call; the result is null while no game UI exists, so callers have to
    // allow for that.
    UIFollowWorldPoint::SetCanvasLookup([]() -> engine::RectTransform* {
        GameUI* ui = The::gameUI.Get();
        return ui ? ui->canvasRect.Get() : nullptr;
    });
    // The lambda holds its own shared pointer, which keeps the content alive for as long as the
    // registration lasts.
    engine::SceneManager::RegisterScene(GAME_SCENE_NAME, [content] { BuildGameScene(content); });
}

}  // namespace content
