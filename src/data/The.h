// The scene registry: one weak handle per scene singleton, through which the subsystems reach
// each other. A handle to an object of an unloaded scene reads as absent.
#pragma once

#include "platform/Object.h"

class GameLogic;
class GameUI;
class LevelLoopView;
class PlayView;
class World;
class ResourceManager;
class GameCamera;
class Player;
class PlayerHand;
class Blender;
class BlendableObject;
class VibrationEffects;

/// Static registry; each field is set by its owner at the owner's creation, to itself, and never
/// cleared, so after a scene reload the new objects overwrite the handles as they are created.
class The {
public:
    static inline engine::Ref<GameLogic> gameLogic;
    static inline engine::Ref<GameUI> gameUI;
    /// What the level loop tells the screen; registered by the UI component that implements it.
    static inline engine::Ref<LevelLoopView> levelLoopView;
    /// What play tells the screen; handed over by the scene assembly with the UI root.
    static inline engine::Ref<PlayView> playView;
    static inline engine::Ref<World> world;
    static inline engine::Ref<ResourceManager> resources;
    static inline engine::Ref<GameCamera> camera;
    static inline engine::Ref<Player> player;
    static inline engine::Ref<PlayerHand> hand;
    static inline engine::Ref<Blender> blender;
    static inline engine::Ref<BlendableObject> blendable;
    static inline engine::Ref<VibrationEffects> vibrationEffects;

    /// Forgets every handle (tests only; the game never clears the registry).
    static void ResetForTests();
};
