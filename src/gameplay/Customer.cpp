/*
 * Brings a customer to life: looks, voice, movement and drinking. Awake picks the looks and then
 * attaches the voice, and Start chooses one entrance: offer customer, bar patron or automatic
 * walk-in. Walking, drinking, leaving and puking are coroutines that share the transform and the
 * animators, while turns run in a slot of their own, so a turn can go on during a walk. Animation
 * events come back through CharacterSoundTrigger, which plays the customer's voice group at the
 * customer's pitch.
 */
#include "gameplay/Customer.h"

#include "gameplay/CharacterSoundTrigger.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "data/The.h"
#include "foundation/Audio.h"
#include "foundation/ObjectRandomizer.h"
#include "foundation/QuorvelMath.h"
#include "gameplay/BarController.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/PlayView.h"
#include "gameplay/StreamEffect.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/Time.h"

using engine::Animator;
using engine::Vector3;

// The strings must match the parameters of the animator controllers. Drink, Happy and Neutral are
// also sent to the head animator, so the heads' controllers need them too.
const int Customer::WALK_TRIGGER = Animator::StringToHash("Walk");
const int Customer::WALK_PLATE_TRIGGER = Animator::StringToHash("WalkPlate");
const int Customer::SIT_TRIGGER = Animator::StringToHash("Sit");
const int Customer::DRINK_TRIGGER = Animator::StringToHash("Drink");
const int Customer::HAVE_GLASS_BOOL = Animator::StringToHash("HaveGlass");
const int Customer::STAND_TRIGGER = Animator::StringToHash("Stand");
const int Customer::STAND_PLATE_TRIGGER = Animator::StringToHash("StandPlate");
const int Customer::CATCH_GLASS_TRIGGER = Animator::StringToHash("CatchGlass");
const int Customer::CATCH_GLASS_ID_INTEGER = Animator::StringToHash("GlassCatchId");
const int Customer::NEUTRAL_TRIGGER = Animator::StringToHash("Neutral");
const int Customer::HAPPY_TRIGGER = Animator::StringToHash("Happy");
const int Customer::LINE_IDLE_TRIGGER = Animator::StringToHash("LineIdle");
const int Customer::LINE_INDEX_INT = Animator::StringToHash("LineIndex");

namespace {

// Where a default walk-in starts, from the spot the customer walks to, and how it faces then.
const Vector3 COME_IN_OFFSET{-10, 0, 5};
// In degrees. It lies close to the yaw of the walk itself, about -63 for COME_IN_OFFSET, so the
// first turn is small.
constexpr float COME_IN_YAW = -70;
// The way out: a turn, a short pause, then a walk off to the side.
constexpr float GO_AWAY_YAW = -110;
// Added to the place where the customer stands. Its length is about 31.6, so at the default
// walkSpeed of 8 the walk takes about 4 seconds.
const Vector3 GO_AWAY_OFFSET{30, 0, 10};
constexpr float STRAW_DROP = 0.3f;
constexpr float USUAL_DRINK_TIME = 2.2f;

// A uniform index in [0, count), or the given one.
int Pick(int id, std::size_t count) {
    // -1 means there is nothing to pick, so test for it before indexing. An id past the end is
    // drawn anew, not clamped: with a count of 3, id 5 gives a random 0, 1 or 2.
    if (count == 0) return -1;
    return id < 0 || id >= static_cast<int>(count) ? engine::Random::Range(0, static_cast<int>(count)) : id;
}

// Walks the whole list so that an earlier choice does not stay visible beside the new one. Null
// entries are skipped but keep their index.
template <class List>
void ActivateOnly(const List& list, int index) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->SetActive(static_cast<int>(i) == index);
}

float YawOfLook(Vector3 direction) {
    // A zero vector has no direction, so it gives yaw 0 and never reaches LookRotation.
    if (direction.sqrMagnitude() <= 0) return 0;
    return engine::Quaternion::LookRotation(direction).eulerAngles().y;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Voice

void CharacterSoundTrigger::Awake() {
    // The animations' events call the voice by name on the animator of this object.
    Animator* animator = GetComponent<Animator>();
    if (!animator) return;
    // The lambdas read the voice group and the pitch when an event fires, so SetupAnimatorSound
    // can fill them in after adding the component. The names must match those in the animations.
    animator->RegisterEvent("PlayGreeting", [this] { PlayGreeting(); }, this);
    animator->RegisterEvent("PlayOffer", [this] { PlayOffer(); }, this);
    animator->RegisterEvent("PlaySad", [this] { PlaySad(); }, this);
    animator->RegisterEvent("PlayPuke", [this] { PlayPuke(); }, this);
    animator->RegisterEvent("PlayHappy", [this] { PlayHappy(); }, this);
    animator->RegisterEvent("PlayDrink", [this] { PlayDrink(); }, this);
}

// An empty group plays nothing, so a voice group may leave sounds out.
void CharacterSoundTrigger::Play(const ResourceManager::SoundGroup& group) const {
    if (group) Audio::PlayClip(group.get(), 1.0f, charPitch, false);
}

void CharacterSoundTrigger::PlayGreeting() {
    GameLogic* logic = The::gameLogic.Get();
    World* world = The::world.Get();
    if (!logic || logic->currentGameState != GameLogic::GameState::MainMenu) return;
    PlayView* view = The::playView.Get();
    if (!view || !view->IsScreenOpen("MainMenu")) return;
    // Each customer has its own trigger, so this identity check keeps the others silent when their
    // animations fire the same event.
    if (!world || !customerParent || world->customer.Get() != customerParent.Get()) return;
    Play(voiceGroup.greetVoice);
}

void CharacterSoundTrigger::PlayOffer() {
    if (!customerParent || !customerParent->isRandomOfferCharacter) return;
    // A missing view does not silence the offer; that takes an open reward screen.
    if (PlayView* view = The::playView.Get(); view && view->IsScreenOpen("RewardScreen")) return;
    Play(voiceGroup.offerVoice);
}

void CharacterSoundTrigger::PlaySad() { Play(voiceGroup.sadVoice); }
void CharacterSoundTrigger::PlayPuke() { Play(voiceGroup.pukeGroup); }
void CharacterSoundTrigger::PlayHappy() { Play(voiceGroup.happyGroup); }
void CharacterSoundTrigger::PlayDrink() { Play(voiceGroup.drinkSoundGroup); }

// ---------------------------------------------------------------------------------------------
// Looks and voice set-up

void Customer::Awake() {
    // An animator assigned in the template wins over the one on this object.
    if (!animator) animator = GetComponent<Animator>();
    SetHeadId(-1);
    SetTopId(-1);
    SetPantsId(-1);
    // Must follow SetHeadId, which chooses the headAnimator that receives a voice here.
    SetupAnimatorSound();
}

void Customer::OnEnable() {
    // Runs at each enabling, so the pose is asked for again when the object is switched back on.
    if (sittingCharacter) SetAnimatorTrigger(SIT_TRIGGER);
    if (lineIdleIndex > 0) LineIdle(lineIdleIndex);
}

// Shows one head, then renews what belongs to it: the puke stream and the hair. A given id takes
// the hair from hairId, so set hairId first to bring back a known look. A negative id draws both
// and stores them in headId and hairId.
void Customer::SetHeadId(int id) {
    for (const auto& head : headAnimators)
        if (head) head->gameObject().SetActive(false);
    headId = Pick(id, headAnimators.size());
    headAnimator = headId >= 0 ? headAnimators[static_cast<std::size_t>(headId)] : engine::Ref<Animator>();
    if (headAnimator) headAnimator->gameObject().SetActive(true);
    // Without heads, the stream and the hair stay as they were.
    if (headId < 0) return;
    const auto index = static_cast<std::size_t>(headId);

    ResourceManager* resources = The::resources.Get();
    // The list may be shorter than headAnimators, hence the bounds check. A head without a mouth
    // point gets no stream, and PlayYuckPukeSequence then does nothing.
    engine::Transform* mouth = index < headSadMouth.size() ? headSadMouth[index] : nullptr;
    // The old stream hangs on the previous head's mouth, so it goes before a new one is made.
    if (pukeEffect) engine::Destroy(&pukeEffect->gameObject());
    pukeEffect = {};
    if (resources && resources->effects.puke && mouth) {
        pukeEffect = InstantiateTemplate(resources->effects.puke.Get(), mouth->position(), mouth->rotation(), mouth);
        // Stays off until PukeSequence switches it on.
        if (pukeEffect) pukeEffect->gameObject().SetActive(false);
    }

    ObjectRandomizer* hair = index < hairRandomizers.size() ? hairRandomizers[index].Get() : nullptr;
    if (!hair) return;
    if (id >= 0) {
        hair->EnableObjectByIndex(hairId);
    } else {
        // With a single active object, the first entry of lastRandIndexes is the hair on show. It
        // is kept so that the same hair can be enabled by index later.
        hair->activeObjectCount = 1;
        hair->Randomize(true, true);
        hairId = hair->lastRandIndexes && !hair->lastRandIndexes->empty() ? hair->lastRandIndexes->front() : -1;
    }
}

void Customer::SetTopId(int id) {
    topId = Pick(id, tops.size());
    ActivateOnly(tops, topId);
}

void Customer::SetPantsId(int id) {
    pantsId = Pick(id, pants.size());
    ActivateOnly(pants, pantsId);
}

void Customer::SetupAnimatorSound() {
    ResourceManager* resources = The::resources.Get();
    const ResourceManager::VoiceGroup voice =
        resources ? resources->GetVoiceGroup(customerVoiceType) : ResourceManager::VoiceGroup{};
    // Drawn once, outside the loop, so that body and head sound like one person.
    const float pitch = engine::Random::Range(voice.minPitch, voice.maxPitch);
    for (Animator* target : {animator.Get(), headAnimator.Get()}) {
        if (!target) continue;
        // Each call adds another trigger without looking for an earlier one, so a second call
        // would leave two on the body. Heads other than the active one get none.
        auto* trigger = target->gameObject().AddComponent<CharacterSoundTrigger>();
        trigger->customerParent = this;
        trigger->voiceGroup = voice;
        trigger->charPitch = pitch;
    }
}

void Customer::SetAnimatorTrigger(int id) {
    if (animator) animator->SetTrigger(id);
}

// ---------------------------------------------------------------------------------------------
// Entrance

void Customer::Start() {
    World* world = The::world.Get();
    BarController* bar = world ? world->bar.Get() : nullptr;
    // The first matching case wins: an offer customer ignores barCharacter and autoComeIn. The
    // flag must therefore be set before Start runs.
    if (isRandomOfferCharacter) {
        if (plate) plate->SetActive(true);
        engine::Transform* spot = bar && !bar->customerGameViewPoints.empty() ? bar->customerGameViewPoints.front() : nullptr;
        // Without a spot, spawnPosition and spawnEulers keep the values they had.
        if (spot) {
            spawnPosition = spot->position();
            // The customer ends up facing against the spot's own yaw: a spot at 30 degrees gives
            // 210.
            spawnEulers = spot->eulerAngles() + Vector3{0, 180, 0};
        }
        const Vector3 from = bar && bar->randomOfferSpawnPoint ? bar->randomOfferSpawnPoint->position() : transform().position();
        StartCoroutine(ComeInSequence(from, COME_IN_YAW, false));
        return;
    }
    if (barCharacter) {
        // A seated patron, or one without an end point, gets neither the walk nor the drinking
        // loop that follows it.
        if (!sittingCharacter && endWalkPosition) ComeInBar(endWalkPosition->position());
        return;
    }
    if (autoComeIn) {
        // The current placement is saved as the goal, because the walk-in moves the body away to
        // its starting point.
        spawnPosition = transform().position();
        spawnEulers = transform().eulerAngles();
        ComeIn();
    }
}

void Customer::LineIdle(int index) {
    // A pose would cut into the walk animation. During a walk-in it is enough to set
    // lineIdleIndex, which ComeInSequence applies on arrival.
    if (moving || !animator) return;
    animator->SetInteger(LINE_INDEX_INT, index);
    animator->SetTrigger(LINE_IDLE_TRIGGER);
}

void Customer::ResetPositionAndRotation(Vector3 position, Vector3 eulers) {
    transform().SetEulerAngles(eulers);
    transform().SetPosition(position);
}

void Customer::ComeIn() { StartCoroutine(ComeInSequence(spawnPosition + COME_IN_OFFSET, COME_IN_YAW, false)); }

// Only the goal's position is taken from the transform. The final yaw comes from spawnEulers, so
// call SetSpawnRotation first if it has to change.
void Customer::ComeIn(Vector3 fromPosition, bool useLocalRotation, float startRotation) {
    spawnPosition = transform().position();
    StartCoroutine(ComeInSequence(fromPosition, startRotation, useLocalRotation));
}

void Customer::ComeInBar(Vector3 toPosition) {
    spawnPosition = transform().position();
    StartCoroutine(ComeInBarSequence(toPosition));
}

engine::Sequence Customer::ComeInSequence(Vector3 from, float startYaw, bool useLocalRotation) {
    // Also covers the wait below, so LineIdle is ignored from the start until arrival.
    moving = true;
    SetDirection(startYaw, useLocalRotation);
    transform().SetPosition(from);
    while (waitToAutoComeIn) co_yield nullptr;
    // The goal is read after the wait, so spawnPosition may still be changed while the customer is
    // held back.
    co_yield WalkSequence(spawnPosition, false, true, 0);
    moving = false;
    if (lineIdleIndex > 0) LineIdle(lineIdleIndex);
    else SetAnimatorTrigger(isRandomOfferCharacter ? STAND_PLATE_TRIGGER : STAND_TRIGGER);
    // The walk left the body facing along its path. This turn to the resting yaw is only started
    // here, and the view hears of the arrival while it is still running.
    TurnToDirection(spawnEulers.y, useLocalRotation);
    if (PlayView* view = The::playView.Get()) view->CustomerArrived(*this);
}

engine::Sequence Customer::WalkSequence(Vector3 target, bool haveGlass, bool keepFacing, float endYaw) {
    // Set before the trigger, so the flag is in place when the walk animation is chosen.
    if (animator) animator->SetBool(HAVE_GLASS_BOOL, haveGlass);
    SetAnimatorTrigger(isRandomOfferCharacter ? WALK_PLATE_TRIGGER : WALK_TRIGGER);
    const Vector3 start = transform().position();
    const float distance = (start - target).magnitude();
    // The vector points back to the start because the body faces against its own forward axis: a
    // walk along +z gives a yaw of 180.
    if (distance > 0) TurnToDirection(YawOfLook(start - target), false);
    const Vector3 startEulers = transform().localEulerAngles();
    ResourceManager* resources = The::resources.Get();
    // The covered share of the way. With a distance of 10, a speed of 8 and a frame of 0.05 s it
    // grows by 0.04, so the walk takes 1.25 s. The cap at 1 makes the last step land exactly on
    // the target.
    float t = 0;
    while (true) {
        // A walk of no length, or a speed that cannot cover it, ends at the target at once.
        t = distance > 0 && walkSpeed > 0 ? std::min(1.0f, t + engine::Time::deltaTime() / distance * walkSpeed) : 1.0f;
        transform().SetPosition(Vector3::Lerp(start, target, t));
        if (!keepFacing) {
            const Vector3 endEulers{startEulers.x, endYaw, startEulers.z};
            const float k = resources ? resources->curves.luckyWheelCharComeInRotation.Evaluate(t) : t;
            transform().SetLocalRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(startEulers),
                                                                  engine::Quaternion::Euler(endEulers), k));
        }
        if (t >= 1) break;
        co_yield nullptr;
    }
}

// Has no end of its own: after the walk it loops until the coroutine is stopped.
engine::Sequence Customer::ComeInBarSequence(Vector3 toPosition) {
    if (animator) animator->SetBool(HAVE_GLASS_BOOL, true);
    SetAnimatorTrigger(WALK_TRIGGER);
    const Vector3 start = transform().position();
    const float distance = (start - toPosition).magnitude();
    if (distance > 0) TurnToDirection(YawOfLook(start - toPosition), false);
    float t = 0;
    // A patron already within 0.05 of the goal skips the walk.
    while ((transform().position() - toPosition).magnitude() >= 0.05f) {
        t = distance > 0 && walkSpeed > 0 ? std::min(1.0f, t + engine::Time::deltaTime() / distance * walkSpeed) : 1.0f;
        transform().SetPosition(Vector3::Lerp(start, toPosition, t));
        // Leaves at once on arrival, without spending another frame in the walk.
        if ((transform().position() - toPosition).magnitude() < 0.05f) break;
        co_yield nullptr;
    }
    SetAnimatorTrigger(STAND_TRIGGER);
    co_yield engine::WaitForSeconds{1};
    // One round lasts 1.5 + 2 + 6 = 9.5 seconds: a drink, a happy face for 2 seconds, then a
    // neutral one.
    while (true) {
        SetAnimatorTrigger(DRINK_TRIGGER);
        co_yield engine::WaitForSeconds{1.5f};
        if (headAnimator) headAnimator->SetTrigger(HAPPY_TRIGGER);
        co_yield engine::WaitForSeconds{2};
        if (headAnimator) headAnimator->SetTrigger(NEUTRAL_TRIGGER);
        co_yield engine::WaitForSeconds{6};
    }
}

// ---------------------------------------------------------------------------------------------
// Turning

void Customer::TurnToDirection(float yaw, bool useLocalRotation) {
    turn_.Run(TurnSequence(yaw, useLocalRotation));
}

void Customer::SetDirection(float yaw, bool useLocalRotation) {
    // TurnSequence starts from this stored yaw and not from the transform, so rotate through this
    // method to keep later turns smooth. The other two angles are set to 0.
    direction = yaw;
    const auto rotation = engine::Quaternion::Euler(0, yaw, 0);
    if (useLocalRotation) transform().SetLocalRotation(rotation);
    else transform().SetRotation(rotation);
}

engine::Sequence Customer::TurnSequence(float yaw, bool useLocalRotation) {
    const float from = direction;
    float t = 0;
    while (true) {
        t = std::min(1.0f, t + 2 * engine::Time::deltaTime());
        // LerpAngle takes the short way round, so mixed ranges are fine: from -70 to 300 it turns
        // by 10 degrees, not 370.
        SetDirection(engine::Mathf::LerpAngle(from, yaw, Quorvel::Math::Curves::smooth.Evaluate(t)), useLocalRotation);
        if (t >= 1) break;
        co_yield nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The glass

void Customer::StandWithGlass() {
    if (animator) animator->SetBool(HAVE_GLASS_BOOL, true);
    SetAnimatorTrigger(STAND_TRIGGER);
}

void Customer::CatchGlass(int animId) {
    if (!animator) return;
    // The id goes in first, so it is in place when the trigger starts the catch.
    animator->SetInteger(CATCH_GLASS_ID_INTEGER, animId);
    animator->SetTrigger(CATCH_GLASS_TRIGGER);
}

void Customer::DrinkGlass(float drinkTime) { StartCoroutine(DrinkSequence(drinkTime)); }

engine::Sequence Customer::DrinkSequence(float drinkTime) {
    drinking = true;
    if (animator) animator->speed = drinkTime / USUAL_DRINK_TIME;
    SetAnimatorTrigger(DRINK_TRIGGER);
    if (headAnimator) headAnimator->SetTrigger(DRINK_TRIGGER);
    // The level-complete screen has put its copy of the served glass into the hand.
    JuiceGlass* glass = glassPoint ? glassPoint->gameObject().GetComponentInChildren<JuiceGlass>() : nullptr;
    if (glass && glass->decoration) glass->decoration->Drink();
    // Must be stored before the loop empties the glass. The fill counts only if the glass suits
    // the drinker: Frank needs a rotten vegetable in it, the others need none. A Normal customer
    // with a rotten glass filled to 0.8 gives 0, as does a missing glass.
    if (GameLogic* logic = The::gameLogic.Get())
        logic->fillBeforeDrink =
            glass && glass->hasRottenVegetable == (customerType == CustomerType::Frank) ? glass->fillAmount : 0.0f;

    if (glass) {
        const float startFill = glass->fillAmount;
        engine::SceneObject* straw = glass->drinkingStraw.Get();
        // The straw sinks together with the liquid, from its present local position down by
        // STRAW_DROP.
        const Vector3 top = straw ? straw->transform().localPosition() : Vector3{};
        const Vector3 bottom = top - Vector3{0, STRAW_DROP, 0};
        float t = 0;
        while (true) {
            // A drink time of 0 or less empties the glass in one step.
            t = drinkTime > 0 ? t + engine::Time::deltaTime() / drinkTime : 1.0f;
            const float k = Quorvel::Math::Curves::smooth.Evaluate(std::min(t, 1.0f));
            // Looked up again in each step because the glass may leave the hand during the drink.
            // It is touched only while the same one is found; otherwise the time simply runs out.
            if (JuiceGlass* alive = glassPoint ? glassPoint->gameObject().GetComponentInChildren<JuiceGlass>() : nullptr;
                alive == glass) {
                glass->SetLiquidFill(engine::Mathf::Lerp(startFill, 0, k), false);
                if (straw && glass->drinkingStraw) straw->transform().SetLocalPosition(Vector3::Lerp(top, bottom, k));
            }
            if (t >= 1) break;
            co_yield nullptr;
        }
    }
    if (animator) animator->speed = 1;
    // The flag outlasts the drink by one frame. Without a glass the loop is skipped and this is
    // the only wait.
    co_yield nullptr;
    drinking = false;
}

// ---------------------------------------------------------------------------------------------
// Leaving and puking

void Customer::GoAway(bool haveGlass) { StartCoroutine(GoAwaySequence(haveGlass)); }

engine::Sequence Customer::GoAwaySequence(bool haveGlass) {
    TurnToDirection(GO_AWAY_YAW, false);
    // A head start for the turn to -110. WalkSequence then replaces it with a turn to the exact
    // yaw of the path, about -108.
    co_yield engine::WaitForSeconds{0.2f};
    co_yield WalkSequence(transform().position() + GO_AWAY_OFFSET, haveGlass, true, 0);
    // Reached only after the whole walk; switching off earlier would make the customer vanish on
    // the way.
    gameObject().SetActive(false);
}

void Customer::PlayGreeting() {
    if (!animator) return;
    // Goes through the body's trigger, so its conditions for a greeting apply here too.
    if (auto* trigger = animator->gameObject().GetComponent<CharacterSoundTrigger>()) trigger->PlayGreeting();
}

void Customer::PlayYuckPukeSequence() {
    if (pukeEffect) StartCoroutine(PukeSequence());
}

engine::Sequence Customer::PukeSequence() {
    // An own reference, since SetHeadId may destroy and replace pukeEffect during a wait. That is
    // why it is tested again after the waits.
    engine::Ref<StreamEffect> effect = pukeEffect;
    effect->gameObject().SetActive(true);
    // Being switched on is not enough to be visible: the mouth point above it must be active as
    // well, so the particles are held until then.
    effect->StopAllParticleSystems();
    // The head's animation shows and hides the mouth point; the stream follows it.
    while (effect && !effect->gameObject().activeInHierarchy()) co_yield nullptr;
    if (!effect) co_return;
    effect->PlayAllParticleSystems();
    while (effect && effect->gameObject().activeInHierarchy()) co_yield nullptr;
    // Prepares a second burst: after the mouth point has hidden, it pauses, waits for the point to
    // show again and streams for one more second.
    co_yield engine::WaitForSeconds{0.4f};
    while (effect && !effect->gameObject().activeInHierarchy()) co_yield nullptr;
    if (!effect) co_return;
    effect->PlayAllParticleSystems();
    co_yield engine::WaitForSeconds{1};
    if (effect) effect->StopAllParticleSystems();
}
