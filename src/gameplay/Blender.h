// The blender holder in the scene: its switch, its motor and blending sounds and the skin it
// wears.
#pragma once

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
    /// Begins after the visit builder and before the player, which needs the skin and its glass.
    int ExecutionOrder() const override { return -80; }

    /// Replaces the skin by a fresh copy of the template.
    void SetSkin(BlenderSkin* skinTemplate);
    void TurnOn();
    void TurnOff();
};
