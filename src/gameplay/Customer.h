// Customer characters: their type, voice and the looks authored in each template.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

class UIChestBox;

/// Kinds of customers; several rules depend on it (rotten blendables, decoys, music).
enum class CustomerType { Normal = 0, Witch = 1, Robot = 2, Yeti = 3, Frank = 4, Mexican = 5 };

/// Which voice group a customer speaks with.
enum class CustomerVoiceType { Male = 0, Female = 1, Robot = 2, Monster = 3 };

/// A customer template's root component.
class Customer : public engine::Component {
public:
    CustomerType customerType = CustomerType::Normal;
    CustomerVoiceType customerVoiceType = CustomerVoiceType::Male;
    /// Where the finished glass is put in the hand.
    engine::Transform* glassPoint = nullptr;
    /// Where the offered skin sits on the offer customer's plate.
    engine::Transform* randomOfferPoint = nullptr;
    engine::Ref<engine::SceneObject> plate;
    /// The lucky-box chest this customer offers, if any.
    engine::Ref<::UIChestBox> UIChestBox;
    engine::Transform* endWalkPosition = nullptr;
    bool barCharacter = false;
    bool sittingCharacter = false;
    float walkSpeed = 8;
    bool autoComeIn = true;
    /// The waiting pose; 0 means none.
    int lineIdleIndex = 0;

    // ---- behaviour ----
    bool waitToAutoComeIn = false;
    bool isRandomOfferCharacter = false;
    /// The facing the customer turns back to.
    engine::Vector3 spawnRotation{};

    void SetSpawnRotation(engine::Vector3 eulerAngles) { spawnRotation = eulerAngles; }
    /// Plays a waiting pose (the character's animations come with the customer work).
    void LineIdle(int /*index*/) {}
};
