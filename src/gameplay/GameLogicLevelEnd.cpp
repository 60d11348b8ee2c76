// The end of a level: the table and blender slide away, the glass is lifted for the glass,
// cocktail-effect and decoration choices, the level is saved as done and reported, the glass goes
// to the customer, who drinks, and the level-complete page takes over. Also the bonus level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/CollectionExt.h"
#include "foundation/QuorvelMath.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/LevelLoopView.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/TableSkin.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Math.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "data/Unlockables.h"

using engine::Vector3;
using Quorvel::Math::Curves;

namespace {
// Looked up afresh at each step, because a sequence may resume many frames after its last lookup;
// a null result skips that step and lets the rest go on.
LevelLoopView* View() { return The::levelLoopView.Get(); }

// The glass is found through the blender's skin, so replacing skin->glass redirects later lookups
// to the new one. Null when there is no blender, skin or glass.
JuiceGlass* CurrentGlass() {
    Blender* blender = The::blender.Get();
    return blender && blender->skin ? blender->skin->glass.Get() : nullptr;
}

// Moves `target` from `from` to `to` along `curve`, t growing by `speed` per scaled second.
engine::Sequence Move(engine::Ref<engine::SceneObject> target, Vector3 from, Vector3 to, float speed,
                      const engine::AnimationCurve& curve, bool local) {
    // The duration is 1 / speed scaled seconds: a speed of 4 takes 0.25 s. Both end points are
    // fixed by the caller, so a target moved by other code meanwhile is pulled back onto this
    // path.
    float t = 0;
    while (t < 1) {
        t += speed * engine::Time::deltaTime();
        // The target can disappear between two frames; ending here only ends the move, and the
        // sequence that yielded it goes on.
        if (!target) co_return;
        const Vector3 position = Vector3::Lerp(from, to, curve.Evaluate(t));
        if (local) {
            target->transform().SetLocalPosition(position);
        } else {
            target->transform().SetPosition(position);
        }
        co_yield nullptr;
    }
}

// The overall stage number the analytics events of this visit carry, summed wide and held in the
// int range so the completed event always equals the started one.
int ClampedStageNumber(std::int64_t number) {
    // With an overall stage of 2147483647 and a stage index of 1, the 64-bit sum is 2147483648 and
    // the result is held at 2147483647 instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}
}  // namespace

// The limit is worked out again after every frame, so a speed change acts on the wait in progress.
// For 1.7 s at speed 1, raising the speed to 2 after 1 s lowers the limit to 0.85 s, and the wait
// ends at the next check.
engine::Sequence GameLogic::WaitAtPageSpeed(float seconds) {
    float waited = 0;
    for (;;) {
        LevelLoopView* view = View();
        const float speed = view ? view->LevelCompleteAnimationSpeed() : 1.0f;
        // A speed of zero or less counts as 1, which avoids dividing by zero and a limit that is
        // never reached.
        if (waited >= seconds / (speed > 0 ? speed : 1.0f)) co_return;
        co_yield nullptr;
        waited += engine::Time::deltaTime();
    }
}

// The hand leaves in parallel, while the fly-away sequence is yielded and so must end first: it
// contains the player's choices and the saving of the level. The customer's drink and the rating
// follow, and the cut-scene flag is cleared last.
engine::Sequence GameLogic::LevelCompleteSequence() {
    cutscene = true;
    StartCoroutine(MoveHandUpSequence());
    co_yield BlenderFlyAwaySequence();

    SetGameState(GameState::LevelComplete, false);
    World* world = The::world.Get();
    if (world) world->FadeIntoEnvironment(true);
    // The state change above was asked not to move the camera, so the camera is told directly,
    // after the fade into the environment has been started.
    if (GameCamera* camera = The::camera.Get()) camera->GameStateChanged(GameState::LevelComplete);
    if (world && world->customer) world->customer->StandWithGlass();
    if (Blender* blender = The::blender.Get()) blender->gameObject().SetActive(false);
    if (PlayerHand* hand = The::hand.Get()) hand->gameObject().SetActive(false);
    co_yield engine::WaitForSeconds{0.5f};

    // The world is looked up again because the pointer from before the half-second wait may be out
    // of date.
    if ((world = The::world.Get()) && world->customer) world->customer->DrinkGlass(2.2f);
    co_yield WaitAtPageSpeed(0.1f);
    if (LevelLoopView* view = View()) view->ShowRatingContent();
    co_yield WaitAtPageSpeed(1.7f);

    if ((world = The::world.Get()) && world->customer && world->customer->headAnimator)
        world->customer->headAnimator->SetTrigger("Neutral");
    if (LevelLoopView* view = View()) view->GirlEmote();
    cutscene = false;
}

// Runs the level end from the sliding table to the glass leaving the view. Each choice opens a
// page and then waits on a member flag that is set elsewhere, so the sequence can stay suspended
// for as long as the player takes. Pointers needed after such a wait are therefore fetched again.
engine::Sequence GameLogic::BlenderFlyAwaySequence() {
    cutscene = true;
    engine::Ref<JuiceGlass> glass = CurrentGlass();
    if (glass) {
        // Detached before the table content moves: the blender is hung under that content below,
        // and a glass still attached to the blender would slide away with it.
        glass->transform().SetParent(nullptr, true);
        glass->SetupTopRenderer();
    }
    // Gives the hand time to leave first: MoveHandUpSequence makes two moves at speed 2, about 0.5
    // s each.
    co_yield engine::WaitForSeconds{1.0f};

    if (LevelLoopView* view = View()) view->HideGlassMarkers(true);
    World* world = The::world.Get();
    engine::Ref<engine::SceneObject> tableContent;
    if (world && world->table && world->table->tableContent) tableContent = &world->table->tableContent->gameObject();
    if (tableContent) {
        // With the blender as a child, one move carries both the table content and the blender 8
        // units to the left in 0.65 s. StartBonusLevelSequence later sets the content's x back to
        // 0.
        if (Blender* blender = The::blender.Get()) blender->transform().SetParent(&tableContent->transform(), true);
        const Vector3 start = tableContent->transform().localPosition();
        co_yield Move(tableContent, start, start + Vector3{-8, 0, 0}, 1.0f / 0.65f, Curves::easeOut, true);
    }
    co_yield engine::WaitForSeconds{0.15f};

    // Hiding the content also hides the blender parented to it. The glass stays visible because it
    // was detached earlier.
    if (tableContent) tableContent->SetActive(false);
    SetGameState(GameState::Decoration, true);
    if (glass) {
        const Vector3 start = glass->transform().position();
        co_yield Move(&glass->gameObject(), start, start + Vector3{0, 2.5f, 0}, 4.0f, Curves::smooth, false);
    }
    co_yield engine::WaitForSeconds{0.15f};

    if (LevelLoopView* view = View()) view->ShowCompleteHeader();
    bool moneyShown = false;
    // The money is shown at most once, at the first choice that has something locked. If the glass
    // page has no locked item but the effect page has one, it appears with the effect page. The
    // flag captured by reference lives in this coroutine's frame and so survives the waits.
    auto showMoney = [&moneyShown](bool due) {
        if (moneyShown || !due) return;
        moneyShown = true;
        if (LevelLoopView* view = View()) view->ShowMoneyForChoices();
    };

    // The glass choice: never in the very first level.
    if (Var::gameSaveData.levelPack.overallLevel >= 1) {
        const LevelLoopView::Offer offer = View() ? View()->ShowGlassSelect(0) : LevelLoopView::Offer{};
        showMoney(offer.hasLocked);
        if (offer.shown) {
            co_yield engine::WaitUntil{[this] { return glassSelected; }};
        } else {
            // With no page open there is nothing to choose, so the step is marked as done here
            // instead of waiting for a selection.
            glassSelected = true;
        }
    }

    glass = CurrentGlass();  // the swap may have replaced it
    if (glass) glass->SetupTopRenderer();

    // The effect choice depends on the stage having an effect, and the customer type Frank is
    // passed over. In that case the flag is still set, so the step counts as decided.
    if (glass && glass->stage && glass->stage->effect) {
        world = The::world.Get();
        const bool frank = world && world->customer && world->customer->customerType == CustomerType::Frank;
        if (!frank) {
            co_yield engine::WaitForSeconds{0.6f};
            const LevelLoopView::Offer offer = View() ? View()->ShowEffectSelect(0) : LevelLoopView::Offer{};
            showMoney(offer.hasLocked);
            // Nothing that can be taken or bought: skipped as for a customer who skips it.
            if (offer.shown) {
                co_yield engine::WaitUntil{[this] { return effectSelected; }};
            } else {
                effectSelected = true;
            }
        } else {
            effectSelected = true;
        }
    }

    {
        const LevelLoopView::Offer offer = View() ? View()->ShowDecorationSelect(0) : LevelLoopView::Offer{};
        showMoney(offer.hasLocked);
        // An earlier choice may have swapped the glass, so it is fetched again. Its decoration
        // object is hidden while the player chooses and is shown again after the selected
        // decorations have been applied.
        if ((glass = CurrentGlass()) && glass->decoration) glass->decoration->gameObject().SetActive(false);
        if (offer.shown) {
            co_yield engine::WaitUntil{[this] { return decorationSelected; }};
        } else {
            decorationSelected = true;
        }
    }
    if ((glass = CurrentGlass())) {
        if (glass->decoration) glass->decoration->EnableRandomDecorations(selectedDecorations);
        glass->SetDecorationActive(true, false);
    }

    // The inventory: each stage blendable once, then the stage's decoration (a special one is
    // also claimed, whatever decoration the player placed).
    if ((world = The::world.Get())) {
        // Stage index 0 is read here whatever stageIndex holds. Empty entries are skipped because
        // SavedUnlockable is built from the dereferenced blendable.
        for (const auto& blendable : world->GetVegetablesForStageIdx(0)) {
            if (!blendable) continue;
            CollectionExt::AddIfNotContains(Var::gameSaveData.unlockedSkinsForInventory,
                                            Var::GameSaveData::SavedUnlockable(*blendable, false, false));
        }
    }
    if (ResourceManager* resources = The::resources.Get()) {
        const auto stageDecor = resources->GetStageDecor(false);
        if (stageDecor && stageDecor->unlockableTag) {
            const UnlockableTag& tag = *stageDecor->unlockableTag;
            CollectionExt::AddIfNotContains(Var::gameSaveData.unlockedSkinsForInventory,
                                            Var::GameSaveData::SavedUnlockable(tag, false, false));
            if (tag.IsSpecial()) Var::gameSaveData.ClaimUnlockable(tag);
        }
    }

    world = The::world.Get();
    // Comes after the inventory block, so the blendables and the decoration are looked up before
    // the save moves on. Without a world the level counts as having one stage.
    Var::AdvanceLevel(world ? world->levelStageCount : 1);
    engine::Pelmora::trackLevelCompleted(
        ClampedStageNumber(static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallStage) + stageIndex), 0);

    if (LevelLoopView* view = View()) {
        view->HideCompleteHeader();
        view->HideDeleteCocktailButton();
        view->HideOrderCards();
    }
    co_yield engine::WaitForSeconds{2.0f};

    if ((glass = CurrentGlass())) {
        // The glass travels 3 units along x and -3 along z in 0.35 s. The sine term bends the path
        // forward: it adds nothing at t = 0 and the full 0.55 at t = 0.5, then shrinks again
        // towards the end.
        const Vector3 start = glass->transform().position();
        const Vector3 end = start + Vector3{3, 0, -3};
        float t = 0;
        while (t < 1) {
            t += engine::Time::deltaTime() / 0.35f;
            // Leaving here ends only the fly-away; LevelCompleteSequence still continues with the
            // customer's part.
            if (!glass) co_return;
            glass->transform().SetPosition(Vector3::Lerp(start, end, Curves::easeIn.Evaluate(t)) +
                                           Vector3::forward() * (0.55f * std::sin(engine::Mathf::PI * t)));
            co_yield nullptr;
        }
        if (glass) glass->gameObject().SetActive(false);
    }
}

// Builds the new glass in the old one's place, under the same parent, and then copies the old
// glass's contents into it. The old glass is deactivated but not destroyed here, since CopyFrom
// still reads from it. A missing blender, skin, old glass or template ends the sequence before
// anything has changed.
engine::Sequence GameLogic::GlassChangeSequence(JuiceGlass* newGlassSkin) {
    Blender* blender = The::blender.Get();
    engine::Ref<JuiceGlass> old = CurrentGlass();
    if (!blender || !blender->skin || !old || !newGlassSkin) co_return;
    old->StopGlassEffect(false, 5);
    old->gameObject().SetActive(false);

    engine::Ref<JuiceGlass> glass = InstantiateTemplate(newGlassSkin, old->transform().position(),
                                                        old->transform().rotation(), old->transform().parent());
    if (!glass) co_return;
    glass->selfTemplate = newGlassSkin;
    // This list is static and outlives a scene reload, so an entry for the old glass must be
    // replaced. Overwriting it in place keeps the order and the number of finished glasses.
    const auto found = std::find(completedGlasses.begin(), completedGlasses.end(), old);
    if (found != completedGlasses.end()) {
        *found = glass;
    } else {
        completedGlasses.push_back(glass);  // the old glass was not a finished one: keep the new
    }
    // From here on CurrentGlass() returns the new glass, which BlenderFlyAwaySequence picks up
    // once the choice is made.
    blender->skin->glass = glass;
    glass->CopyFrom(*old);

    ResourceManager* resources = The::resources.Get();
    if (resources && !resources->effects.glassChangeEffect.empty() &&
        engine::Templates::Exists(resources->effects.glassChangeEffect)) {
        engine::SceneObject* effect = engine::Templates::Instantiate(resources->effects.glassChangeEffect);
        if (effect) {
            // The template's own position is used as an offset in the glass's space, so the effect
            // appears at the same spot relative to the glass wherever the glass stands. It is not
            // parented to the glass here.
            const Vector3 local = effect->transform().localPosition();
            effect->transform().SetPositionAndRotation(glass->transform().TransformPoint(local),
                                                       glass->transform().rotation());
        }
    }
    co_yield nullptr;
}

// With an effect already present, the old one is stopped, the new one starts 0.3 s later, and the
// old one is removed 0.3 s after that. Without one, the new effect starts at once and the sequence
// lasts 0.3 s. The effect pointer must stay valid through the first wait.
engine::Sequence GameLogic::SetCocktailEffectSequence(CocktailEffect* effect) {
    engine::Ref<JuiceGlass> glass = CurrentGlass();
    if (!glass) co_return;
    // Held separately before the new effect is enabled, so that the last step removes the old
    // effect and not the one that took its place.
    engine::Ref<CocktailEffect> existing = glass->glassEffectInstance;
    if (existing) {
        glass->StopGlassEffect(true, 7);
        co_yield engine::WaitForSeconds{0.3f};
    }
    if (glass) glass->EnableGlassEffect(effect);
    co_yield engine::WaitForSeconds{0.3f};
    // The old effect lives on for a moment so that the two overlap.
    if (existing) existing->Kill();
}

void GameLogic::OpenRewardLuckyWheel(CustomerType customerType, LuckyWheelStyle style) {
    StartCoroutine(OpenRewardLuckyWheelSequence(customerType, style));
}

engine::Sequence GameLogic::OpenRewardLuckyWheelSequence(CustomerType customerType, LuckyWheelStyle style) {
    SetGameState(GameState::RewardLuckyWheel, true);
    if (LevelLoopView* view = View()) view->OpenRewardLuckyWheel(customerType, style);
    // There is no wait in this body, so this statement is what makes the function a coroutine.
    co_return;
}

void GameLogic::PrepareDecorateGlass() { StartCoroutine(PrepareDecorateGlassSequence()); }

engine::Sequence GameLogic::PrepareDecorateGlassSequence() {
    co_yield engine::WaitForSeconds{1.0f};
    if (LevelLoopView* view = View()) view->HideOrderCards();
    SetGameState(GameState::StageComplete, true);
}

void GameLogic::StartBonusLevel() {
    // Set before the sequence starts, because NewGlassFlyInSequence and ChangeBlendableSequence
    // read it to use the bonus blendables and to skip the choice page.
    isBonusLevel = true;
    StartCoroutine(StartBonusLevelSequence());
}

// Rebuilds the play scene behind the closed curtain and undoes what the level end left behind: the
// hidden table content, the hidden blender and the shifted position. The curtain opens after the
// background fade has ended, so the player does not see the change.
engine::Sequence GameLogic::StartBonusLevelSequence() {
    cutscene = true;
    if (LevelLoopView* view = View()) view->CloseCurtain(true);
    co_yield engine::WaitForSeconds{0.5f};

    SetGameState(GameState::Gameplay, true);
    if (LevelLoopView* view = View()) view->HideChoicesAtOnce();
    World* world = The::world.Get();
    engine::Transform* tableContent = world && world->table ? world->table->tableContent : nullptr;
    if (tableContent) {
        tableContent->gameObject().SetActive(true);
        if (Blender* blender = The::blender.Get()) {
            blender->transform().SetParent(tableContent, true);
            blender->gameObject().SetActive(true);
        }
        // Only x is reset, because the fly-away moved the content along x alone; y and z keep
        // their values.
        Vector3 local = tableContent->localPosition();
        local.x = 0;
        tableContent->SetLocalPosition(local);
    }
    // The glass of the finished level is hidden here; NewGlassFlyInSequence later puts a new one
    // into the blender's skin.
    if (JuiceGlass* glass = CurrentGlass()) glass->gameObject().SetActive(false);
    if (PlayerHand* hand = The::hand.Get()) hand->gameObject().SetActive(false);
    if (world) {
        const engine::Coroutine fade = world->FadeIntoBackgroundColor(false);
        // The handle is captured by value, so the condition does not depend on the world pointer
        // while the sequence is suspended.
        co_yield engine::WaitWhile{[fade] { return fade.IsRunning(); }};
    }

    blendableSelected = true;
    if (LevelLoopView* view = View()) view->OpenCurtain();
    if (PlayerHand* hand = The::hand.Get()) hand->gameObject().SetActive(true);
    co_yield NewGlassFlyInSequence(0.5f);
    cutscene = false;
}

// The hand needs about 1 s to leave and so is gone before the curtain starts to close at 2 s. The
// wheel page opens at 2.5 s and the curtain opens on it at 3 s.
engine::Sequence GameLogic::BonusLevelCompleteSequnce() {
    cutscene = true;
    StartCoroutine(MoveHandUpSequence());
    co_yield engine::WaitForSeconds{2.0f};
    if (LevelLoopView* view = View()) view->CloseCurtain(true);
    co_yield engine::WaitForSeconds{0.5f};
    if (LevelLoopView* view = View()) view->OpenLuckyWheelScreen();
    co_yield engine::WaitForSeconds{0.5f};
    if (LevelLoopView* view = View()) view->OpenCurtain();
    // The cut-scene flag stays set: the wheel page ends the visit.
}
