// The blender holder in the scene: its switch, its motor and blending sounds and the skin it
// wears.
#pragma once

#include "gameplay/SceneOrder.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Object.h"

class BlenderSkin;

class Blender : public engine::Component {
public:
    engine::Ref<engine::AudioSource> motorAudioSource;
    engine::Ref<engine::AudioSource> blendingAudioSource;
    engine::Ref<BlenderSkin> skin;
    bool turnedOn = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Its place in the scene's order (gameplay/SceneOrder.h says why).
    int ExecutionOrder() const override { return SceneOrder::BLENDER; }

    /// Replaces the skin by a fresh copy of the template.
    void SetSkin(BlenderSkin* skinTemplate);
    void TurnOn();
    void TurnOff();
};
