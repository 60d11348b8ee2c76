// The voice of a customer: the targets of the animations' sound events.
#pragma once

#include <string>

#include "data/ResourceManager.h"
#include "gameplay/Customer.h"
#include "platform/Component.h"
#include "platform/Object.h"

/// Plays a customer's voice; its operations are the targets of the animations' events.
class CharacterSoundTrigger : public engine::Component {
public:

    ResourceManager::VoiceGroup voiceGroup;
    float charPitch = 1;
    engine::Ref<Customer> customerParent;

    void Awake() override;
    /// The greeting, only on the open main menu and only for the served customer.
    void PlayGreeting();
    /// The offer line, only for the random-offer customer while the reward screen is closed.
    void PlayOffer();
    void PlaySad();
    void PlayPuke();
    void PlayHappy();
    void PlayDrink();

private:
    void Play(const ResourceManager::SoundGroup& group) const;
};

