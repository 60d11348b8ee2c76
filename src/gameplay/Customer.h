// Customer characters: the queued customers, the one being served, the random-offer customer and
// the bar's patrons. A customer picks its looks, speaks with its voice group, walks in and out,
// turns, waits in a pose, drinks the finished glass, pukes on a spoiled drink and, as a patron,
// loops a drinking routine.
#pragma once

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"

class ObjectRandomizer;
class StreamEffect;
class UIChestBox;
class Customer;
class CharacterSoundTrigger;

/// Kinds of customers; several rules depend on it (rotten blendables, decoys, music).
enum class CustomerType { Normal = 0, Witch = 1, Robot = 2, Yeti = 3, Frank = 4, Mexican = 5 };

/// Which voice group a customer speaks with.
enum class CustomerVoiceType { Male = 0, Female = 1, Robot = 2, Monster = 3 };

/// A customer template's root component.
class Customer : public engine::Component {
public:
    static const int WALK_TRIGGER;
    static const int WALK_PLATE_TRIGGER;
    static const int SIT_TRIGGER;
    static const int DRINK_TRIGGER;
    static const int HAVE_GLASS_BOOL;
    static const int STAND_TRIGGER;
    static const int STAND_PLATE_TRIGGER;
    static const int CATCH_GLASS_TRIGGER;
    static const int CATCH_GLASS_ID_INTEGER;
    static const int NEUTRAL_TRIGGER;
    static const int HAPPY_TRIGGER;
    static const int LINE_IDLE_TRIGGER;
    static const int LINE_INDEX_INT;

    // ---- template data ----
    CustomerType customerType = CustomerType::Normal;
    CustomerVoiceType customerVoiceType = CustomerVoiceType::Male;
    engine::Ref<engine::Animator> animator;                       // body animator
    /// Where the finished glass is put in the hand.
    engine::Transform* glassPoint = nullptr;
    /// Where the offered skin sits on the offer customer's plate.
    engine::Transform* randomOfferPoint = nullptr;
    std::vector<engine::Ref<engine::Animator>> headAnimators;     // alternative heads; one is active
    std::vector<engine::Ref<ObjectRandomizer>> hairRandomizers;   // per head, may be shorter or hold nulls
    std::vector<engine::Transform*> headSadMouth;                 // per head, the puke point, may hold nulls
    engine::Ref<engine::SceneObject> plate;
    std::vector<engine::Ref<engine::SceneObject>> pants;
    std::vector<engine::Ref<engine::SceneObject>> tops;
    engine::Transform* endWalkPosition = nullptr;
    bool barCharacter = false;
    bool sittingCharacter = false;
    /// The lucky-box chest this customer offers; none for most.
    engine::Ref<::UIChestBox> UIChestBox;
    float walkSpeed = 8;
    bool autoComeIn = true;

    // ---- run-time state ----
    engine::Ref<engine::Animator> headAnimator;
    bool drinking = false;
    /// While set, a walking-in customer waits at its starting point.
    bool waitToAutoComeIn = false;
    bool isRandomOfferCharacter = false;
    bool moving = false;
    int headId = -1;
    int hairId = -1;
    int topId = -1;
    int pantsId = -1;
    /// The waiting pose; 0 means none.
    int lineIdleIndex = 0;
    float direction = 0;
    engine::Vector3 spawnPosition{};
    engine::Vector3 spawnEulers{};
    engine::Ref<StreamEffect> pukeEffect;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    /// Chooses a head (and its hair); a negative id draws one from the shared generator.
    void SetHeadId(int id);
    void SetTopId(int id);
    void SetPantsId(int id);
    /// Gives the body and the active head a voice at one drawn pitch.
    void SetupAnimatorSound();
    /// Plays a waiting pose unless walking.
    void LineIdle(int index);
    void SetSpawnRotation(engine::Vector3 eulers) { spawnEulers = eulers; }
    void ResetPositionAndRotation(engine::Vector3 position, engine::Vector3 eulers);
    /// Walks in from the default start beside the bar.
    void ComeIn();
    /// Walks in from `fromPosition` to where it stands now.
    void ComeIn(engine::Vector3 fromPosition, bool useLocalRotation, float startRotation);
    /// A patron's walk to `toPosition`, then the drinking loop.
    void ComeInBar(engine::Vector3 toPosition);
    void StandWithGlass();
    void CatchGlass(int animId);
    /// Drinks the glass in the hand over `drinkTime` seconds.
    void DrinkGlass(float drinkTime);
    /// Turns away, walks off and switches itself off.
    void GoAway(bool haveGlass);
    void PlayGreeting();
    void PlayYuckPukeSequence();
    /// Replaces a running turn by a new one of about 0.5 s.
    void TurnToDirection(float yaw, bool useLocalRotation);
    void SetDirection(float yaw, bool useLocalRotation);

private:
    engine::Sequence ComeInSequence(engine::Vector3 from, float startYaw, bool useLocalRotation);
    engine::Sequence ComeInBarSequence(engine::Vector3 toPosition);
    engine::Sequence WalkSequence(engine::Vector3 target, bool haveGlass, bool keepFacing, float endYaw);
    engine::Sequence TurnSequence(float yaw, bool useLocalRotation);
    engine::Sequence DrinkSequence(float drinkTime);
    engine::Sequence GoAwaySequence(bool haveGlass);
    engine::Sequence PukeSequence();
    void SetAnimatorTrigger(int id);
    engine::SequenceSlot turn_{*this};
};
