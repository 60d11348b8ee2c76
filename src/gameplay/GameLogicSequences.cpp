// The cut-scenes of play: the blender rising, the hand bringing blendables down and carrying them
// away between tasks, the hand leaving at the end and a fresh glass flying in for a bonus level.
#include <cmath>
#include <cstdint>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Coroutines.h"
#include "foundation/QuorvelMath.h"
#include "foundation/RandomExt.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/PlayView.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/TableSkin.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Time.h"

using engine::Mathf::Lerp;
using engine::Vector3;
using Quorvel::Math::Curves;

namespace {
// Extra height added above the resting point plus the blendable's height when the hand comes in,
// and above the blender's top when it leaves between tasks.
constexpr float HAND_OUT_OF_VIEW = 4.5f;

PlayerHand* Hand() {
    Player* player = The::player.Get();
    return player ? player->hand.Get() : nullptr;
}

// World height of the skin's top point. Without a blender, skin or top point it gives 0, and the
// hand moves that use it still run, measured from height 0.
float BlenderTop() {
    Blender* blender = The::blender.Get();
    if (!blender || !blender->skin || !blender->skin->topPoint) return 0;
    return blender->skin->topPoint->position().y;
}

// Switches the visible part alone, so the blendable object keeps its data, such as its height,
// while the hand is being placed.
void ShowBlendableSkin(bool visible) {
    BlendableObject* blendable = The::blendable.Get();
    if (blendable && blendable->skin) blendable->skin->gameObject().SetActive(visible);
}

void ShowBlendMark(float duration) {
    PlayView* view = The::playView.Get();
    BlendableObject* blendable = The::blendable.Get();
    if (view && blendable) view->ShowBlendMark(0, blendable->perfectCutAmount, duration);
}
}  // namespace

// The hand is looked up each frame: if it is missing, the time still runs on and the caller is not
// left waiting. At speed 2 a move takes 0.5 s, and the mark, due at t = 0.3, appears after about
// 0.15 s.
engine::Sequence GameLogic::MoveHand(float from, float to, float speed, const engine::AnimationCurve* curve,
                                     float markDuration) {
    // A duration of zero or less marks the grade as already shown, which turns it off for this
    // move.
    bool markShown = markDuration <= 0;
    float t = 0;
    while (t < 1) {
        t += speed * engine::Time::deltaTime();
        const float k = curve ? curve->Evaluate(t) : t;
        if (PlayerHand* hand = Hand()) hand->ApplyHeight(Lerp(from, to, k));
        if (!markShown && t >= 0.3f) {
            markShown = true;
            ShowBlendMark(markDuration);
        }
        co_yield nullptr;
    }
}

engine::Sequence GameLogic::ShowBlenderSequence() {
    Blender* blender = The::blender.Get();
    if (!blender) co_return;
    // Taken once, so the curve runs from a fixed start to the world origin in 0.4 s.
    const Vector3 start = blender->transform().position();
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / 0.4f;
        const Vector3 position = Vector3::Lerp(start, Vector3::zero(), Curves::easeOut.Evaluate(t));
        if (Blender* b = The::blender.Get()) b->transform().SetPosition(position);
        // The table content follows the blender's start, not its own.
        World* world = The::world.Get();
        if (world && world->table && world->table->tableContent) world->table->tableContent->SetPosition(position);
        co_yield nullptr;
    }
}

engine::Sequence GameLogic::StartGameSequence() {
    // Stays set while the hand comes down. It is cleared even when the hand or the blendable is
    // missing, as that case only skips the move.
    cutscene = true;
    if (PlayView* view = The::playView.Get()) view->HideCurrency();
    if (Blender* blender = The::blender.Get()) blender->TurnOn();
    PlayerHand* hand = Hand();
    BlendableObject* blendable = The::blendable.Get();
    if (hand && blendable) {
        hand->Enable();
        // Must come before handPointY is read, here and as the target of the move.
        hand->CalculateHandPoint();
        // The skin is hidden while the hand jumps to its start height, so the jump does not show.
        // With a hand point of 1 and a blendable height of 2, that start is 1 + 2 + 4.5 = 7.5.
        ShowBlendableSkin(false);
        const float from = hand->handPointY + blendable->height + HAND_OUT_OF_VIEW;
        hand->ApplyHeight(from);
        ShowBlendableSkin(true);
        co_yield MoveHand(from, hand->handPointY, 2.0f, nullptr, 0);
    }
    World* world = The::world.Get();
    if (world && world->table && world->table->topSignCanvas) world->table->topSignCanvas->SetActive(false);
    cutscene = false;
}

// Carries the old blendable out, gets the next one and brings it down. In normal play it waits for
// the player's choice in between; in a bonus level it goes straight on. NewGlassFlyInSequence runs
// it alongside the glass's flight.
engine::Sequence GameLogic::ChangeBlendableSequence(bool stageChanged) {
    cutscene = true;
    // False in normal play, so an earlier choice cannot end the wait below; true in a bonus level,
    // where nothing is chosen.
    blendableSelected = isBonusLevel;
    const int overallLevel = Var::gameSaveData.levelPack.overallLevel;
    if (World* world = The::world.Get()) world->GenerateBlendableList(overallLevel, stageIndex, blendedCount, false);

    if (PlayerHand* hand = Hand()) {
        const float top = BlenderTop();
        // The hand leaves in two moves of 0.5 s: first to the blender's top, then 4.5 units
        // higher. The grade mark belongs to the first and is left out when the stage has changed.
        co_yield MoveHand(hand->height, top, 2.0f, &Curves::smooth, stageChanged ? 0.0f : 1.5f);
        if ((hand = Hand())) co_yield MoveHand(hand->height, top + HAND_OUT_OF_VIEW, 2.0f, &Curves::easeIn, 0);
    }
    // Hidden after the hand has left, so the old blendable does not vanish in view and is not seen
    // while the next one is set up.
    ShowBlendableSkin(false);

    if (isBonusLevel) {
        if (BlendableObject* blendable = The::blendable.Get()) blendable->Setup(0);
    } else {
        if (PlayView* view = The::playView.Get()) view->ShowBlendableSelect(0, true);
        co_yield engine::WaitUntil{[this] { return blendableSelected; }};
    }

    // The wait for a choice has no time limit, so both pointers are fetched again before use.
    PlayerHand* hand = Hand();
    BlendableObject* blendable = The::blendable.Get();
    if (hand && blendable) {
        hand->CalculateHandPoint();
        const float from = hand->handPointY + blendable->height + HAND_OUT_OF_VIEW;
        hand->ApplyHeight(from);
        ShowBlendableSkin(true);
        co_yield engine::WaitForSeconds{0.2f};
        if ((hand = Hand())) co_yield MoveHand(from, hand->handPointY, 2.0f, &Curves::easeOut, 0);
    }
    cutscene = false;
}

// Leaves in two moves like the change between tasks, but goes 8 units above the blender's top
// instead of 4.5. The top is read once at the start, so the second move does not depend on the
// blender still being there.
engine::Sequence GameLogic::MoveHandUpSequence() {
    PlayerHand* hand = Hand();
    if (!hand) co_return;
    const float top = BlenderTop();
    co_yield MoveHand(hand->height, top, 2.0f, &Curves::easeIn, 1.0f);
    if ((hand = Hand())) co_yield MoveHand(hand->height, top + 8.0f, 2.0f, &Curves::easeIn, 0);
}

engine::Sequence GameLogic::NewGlassFlyInSequence(float delay) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    // Reset after the delay and before the change starts, because ChangeBlendableSequence passes
    // blendedCount to the list it generates.
    blendedCount = 0;
    cutscene = false;
    previousTotalBlendAmount = 0;
    totalBlendAmount = 0;

    World* world = The::world.Get();
    ResourceManager* resources = The::resources.Get();
    const int overallLevel = Var::gameSaveData.levelPack.overallLevel;
    if (world) {
        if (isBonusLevel) {
            if (resources && !resources->bonusLevelVegetables.empty())
                world->GenerateBlendableListForBonusLevel(resources->bonusLevelVegetables.front());
        } else {
            world->GenerateBlendableList(overallLevel, stageIndex, 0, false);
        }
    }
    // Started alongside, so the hand changes its blendable while the glass flies in; the tracker
    // lets the end of this sequence wait for it.
    auto change = CoroutineExt::StartTrackableCoroutine(*this, ChangeBlendableSequence(true));

    Blender* blender = The::blender.Get();
    engine::Ref<BlenderSkin> skin = blender ? blender->skin : engine::Ref<BlenderSkin>();
    if (!skin || !resources || !world) {
        cutscene = false;
        co_return;
    }
    // The same level and stage give the same seed, so the random draws that follow start from the
    // same point: level 3 with stage index 1 gives 3 * 2 = 6. The product is formed in 64 bits, so
    // the multiplication itself cannot overflow an int.
    engine::Random::InitState(static_cast<int>(static_cast<std::int64_t>(overallLevel) * (stageIndex + 1)));
    JuiceGlass* glassTemplate = resources->GetStageGlass(false, false);
    engine::Ref<JuiceGlass> glass = InstantiateTemplate(glassTemplate, Vector3{-3, 0, -3},
                                                        skin->transform().rotation(), &skin->transform());
    if (!glass) {
        cutscene = false;
        co_return;
    }
    glass->transform().SetPosition(Vector3{-3, 0, -3});
    skin->glass = glass;
    glass->selfTemplate = glassTemplate;
    std::shared_ptr<GameStage> stage;
    // An index outside the stage list leaves the stage null, and the glass is then set up with the
    // task colors alone.
    if (stageIndex >= 0 && stageIndex < static_cast<int>(world->stages.size())) stage = world->stages[stageIndex];
    glass->Setup(world->TaskEntryColors(), stage);
    co_yield engine::WaitForSeconds{0.15f};

    // Either object may have gone during the short wait, and the flight needs both.
    if (!glass || !skin) {
        cutscene = false;
        co_return;
    }
    const Vector3 start = glass->transform().position();
    float t = 0;
    while (t < 1 && glass && skin) {
        t += engine::Time::deltaTime() / 0.35f;
        // Read every frame, so the glass still arrives at the skin if the blender moves during the
        // 0.35 s flight. The sine term adds a forward bend of up to 0.75 at t = 0.5.
        const Vector3 end = skin->transform().position();
        const float k = Curves::smooth.Evaluate(t);
        glass->transform().SetPosition(Vector3::Lerp(start, end, k) +
                                       Vector3::forward() * (0.75f * std::sin(engine::Mathf::PI * t)));
        co_yield nullptr;
    }
    if (glass && skin) glass->transform().SetParent(&skin->transform());
    // The change may outlast the flight, so the cut-scene flag is not cleared here until the hand
    // has finished as well.
    if (change) co_yield change->GetWaiterForEnded();
    cutscene = false;
}
