/*
 * Turns a held finger into cuts, once a frame and only during play. HandleControls takes the blade
 * height first, then the pressed path compares it with the world heights of hand and blendable:
 * CutFinger runs when the blade is above the hand's lowest point, otherwise Blend does. Both leave
 * their result in blendingType, which then decides how the hand moves. A stroke lives across
 * frames in cutting, localCuttingCurveT and curvedCutAmountOffset, while blendableCut remembers
 * that there is a cut to judge on release. Letting go either counts the blendable, leaves it for
 * another stroke, or, after a finger cut, ends the level.
 */
#include "gameplay/Player.h"

#include <algorithm>

#include "data/CatalogueSounds.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/GameEffect.h"
#include "foundation/Vibration.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/LevelLoopView.h"
#include "gameplay/PlayView.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/Templating.h"
#include "gameplay/VibrationEffects.h"
#include "gameplay/World.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Time.h"

using engine::Mathf::Clamp01;
using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;

namespace {
// Looked up anew on each call instead of being stored, so a swapped skin or glass is picked up at
// once. Callers have to accept null.
BlenderSkin* CurrentBlenderSkin() {
    Blender* blender = The::blender.Get();
    return blender ? blender->skin.Get() : nullptr;
}

JuiceGlass* CurrentGlass() {
    BlenderSkin* skin = CurrentBlenderSkin();
    return skin ? skin->glass.Get() : nullptr;
}

// A missing point counts as world height 0, so the comparisons still run without it.
float Height(const engine::Transform* point) { return point ? point->position().y : 0.0f; }

void Shake(float duration, float positionPower, float rotationPower) {
    if (GameCamera* camera = The::camera.Get()) camera->Shake(duration, positionPower, rotationPower);
}

}  // namespace

void Player::Awake() { The::player = this; }

void Player::Start() {
    ResourceManager* resources = The::resources.Get();
    if (hand && resources) hand->SetSkin(resources->GetCurentHandSkin());
    if (BlendableObject* blendable = The::blendable.Get()) blendable->Setup(0);
    // The level starts below zero, under the glass's bottom mark. With onlyIfLess true the call
    // would be refused, since -0.5 is less than the initial fill of 0.
    if (JuiceGlass* glass = CurrentGlass()) glass->SetLiquidFill(-0.5f, false);
    // The start-of-play cut-scene shows the hand.
    if (hand) hand->gameObject().SetActive(false);
}

void Player::LateUpdate() {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic || logic->cutscene) return;

    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    BlendableObject* blendable = The::blendable.Get();
    if (blendable && blendable->sourceBlendable) {
        const Vegetable& source = *blendable->sourceBlendable;
        // The time a stroke takes follows the current blendable, and a rotten one uses its own
        // multiplier: a blendTime of 2 and a multiplier of 1.5 give 3. It is refreshed before the
        // controls, which use it in the same frame.
        remoteBlendTime =
            config.blendTime * (source.isInstanceRotten ? source.rottenBlendTimeMultiplier : source.blendTimeMultiplier);
    }

    if (logic->currentGameState == GameLogic::GameState::Gameplay && logic->blendableSelected && !logic->levelFinished)
        HandleControls();
    else if (hand)
        hand->GoUp();
}

bool Player::PressBeganOnUI() {
    raycastResults.clear();
    PlayView* view = The::playView.Get();
    // Without a view nothing can cover the play area, so the press counts as play.
    if (!view) return false;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    engine::PointerEventData data;
    data.position = engine::Vector2{pointer.x, pointer.y};
    view->RaycastScreen(data, raycastResults);
    return !raycastResults.empty();
}

void Player::HandleControls() {
    const bool wasTouching = touching;
    const bool held = engine::Input::GetMouseButton(0);
    // A press that began on a button or panel stays out of play until the finger is lifted,
    // even when it slides off the element.
    if (!held) pressStartedOnUI = false;
    touching = held && !pressStartedOnUI;
    BlenderSkin* skin = CurrentBlenderSkin();
    bladePoint = skin ? Height(skin->bladePoint) : 0.0f;
    // Cleared each frame before the press is handled. If it is still None afterwards, the blade is
    // cutting nothing and has not passed the blendable, which is what FixCutLine needs to know.
    blendingType = BlendingType::None;

    // The screen is tested only on the frame the press begins. A press on the UI is handled as a
    // release and never reports OnStartedBlending, so no OnEndedBlending follows it either.
    if (touching && !wasTouching) {
        if (PressBeganOnUI()) {
            pressStartedOnUI = true;
            touching = false;
            HandleReleasedFinger();
        } else {
            if (PlayView* view = The::playView.Get()) view->OnStartedBlending();
            HandlePressedFinger();
        }
    } else if (touching) {
        HandlePressedFinger();
    } else if (wasTouching) {
        if (PlayView* view = The::playView.Get()) view->OnEndedBlending();
        HandleReleasedFinger();
    } else {
        HandleReleasedFinger();
    }

    if (!hand) return;
    BlendableObject* blendable = The::blendable.Get();
    // Only a blendable stroke places the hand by the cut. A finger cut also sets cutting, but its
    // type is Hand, so the hand keeps going down in the next branch.
    if (cutting && blendingType == BlendingType::Blendable && blendable) {
        // The hand stands so that the blendable's cut line lies on the blade.
        const float cutLine =
            Lerp(blendableBottomPoint, blendableTopPoint, curvedCutAmountOffset + curvedCutAmount);
        // With the bottom at 1, the top at 3 and a cut of 0.25, the cut line is at 1.5; a blade at
        // 2 then gives 2 + 1.5 = 3.5 plus the offset. Only the distance from top to cut line
        // enters, so the hand's present height drops out.
        hand->height = bladePoint + (blendableTopPoint - cutLine) + blendable->handBlendableOffset;
        hand->ApplyHeight();
    } else if (touching) {
        hand->GoDown(localCuttingCurveT);
        FixCutLine();
    } else {
        hand->GoUp();
    }
}

void Player::FixCutLine() {
    BlendableObject* blendable = The::blendable.Get();
    if (!blendable || blendable->blended || blendingType != BlendingType::None || !blendable->skin) return;
    const float bottom = Height(blendable->skin->bottomPoint);
    const float top = Height(blendable->skin->topPoint);
    const float cutLine = Lerp(bottom, top, blendable->cutAmount);
    // The hand keeps its distance to the cut line. With the blade at 2, the line at 1.7 and the
    // hand at 5, the new height is 5.299, which moves the line up to 1.999. At a full cut the line
    // is the top itself, so the next pressed frame finds the blendable passed.
    if (cutLine <= bladePoint) {
        // Put the cut line just under the blade, so the next pressed frame starts a stroke at the
        // cut already reached instead of the descent carrying it past.
        hand->height = bladePoint + (hand->height - cutLine - 0.001f);
        hand->ApplyHeight();
    }
}

void Player::HandlePressedFinger() {
    HandSkin* handSkin = hand ? hand->skin.Get() : nullptr;
    handBottomPoint = handSkin ? Height(handSkin->bottomPoint) : 0.0f;
    handTopPoint = handSkin ? Height(handSkin->topPoint) : 0.0f;
    BlendableObject* blendable = The::blendable.Get();
    if (blendable && blendable->skin) {
        blendableBottomPoint = Height(blendable->skin->bottomPoint);
        blendableTopPoint = Height(blendable->skin->topPoint);
    }
    if (PlayView* view = The::playView.Get()) view->HideInGameTutorial(true);

    // The finger goes first: once the blade is above the hand's lowest point, no blendable is cut
    // in that frame.
    if (handSkin && bladePoint > handBottomPoint)
        CutFinger();
    else
        Blend();
}

void Player::Blend() {
    BlendableObject* blendable = The::blendable.Get();
    if (!blendable || !blendable->skin) return;
    BlendableSkin& skin = *blendable->skin;
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    const float bottom = Height(skin.bottomPoint);
    const float top = Height(skin.topPoint);
    blendableBottomPoint = bottom;
    blendableTopPoint = top;
    const float area = skin.GetPerfectAreaHeight();
    blendablePerfectPoint = skin.GetPerfectPointValue();

    if (!blendable->blended) {
        // A new stroke needs the blade between the cut line and the top: with bottom 1, top 3 and
        // a cut of 0.25, from 1.5 up to but not including 3. A running stroke drops the lower
        // limit, because the hand is then placed by the cut itself, and lasts until the cut is
        // full.
        const bool cuts = cutting ? (bladePoint < top && blendable->cutAmount < 1.0f)
                                  : (bladePoint >= Lerp(bottom, top, blendable->cutAmount) && bladePoint < top);
        if (cuts) {
            if (!cutting) {
                Shake(0.2f, 0.025f, 1.0f);
                cutting = true;
                if (hand) hand->handPositionCalculated = false;
                // Each stroke reads the curve from its start and adds to the cut already made.
                // After a stop at 0.4, a curve value of 0.1 gives 0.5.
                localCuttingCurveT = 0;
                curvedCutAmountOffset = blendable->cutAmount;
            }
            curvedCutAmount = hand ? hand->GetBlendingCurve().Evaluate(Clamp01(localCuttingCurveT)) : 0.0f;
            const float newCut = curvedCutAmount + curvedCutAmountOffset;
            // Has to run before cutAmount is updated: it compares the new cut with the last one,
            // and afterwards a growing cut would look like one standing still.
            RefreshBlendingEffects(newCut, blendable->cutAmount);

            // The cut never shrinks, even where the curve gives less than before. The unclamped
            // value may go past 1 and is scored together with the clamped one.
            blendable->unclampedCutAmount = std::max(newCut, blendable->cutAmount);
            blendable->cutAmount = Clamp01(blendable->unclampedCutAmount);

            const CutScore score = BlendMath::ScoreCut(bottom, top, blendablePerfectPoint, area, blendable->cutAmount,
                                                       blendable->unclampedCutAmount, config.blendGood);
            reachedPerfect = score.reachedPerfect;
            blendable->perfectCutAmount = score.perfectCutAmount;
            skin.RefreshGraphics();

            blendableCut = true;
            blendingType = BlendingType::Blendable;
            localCuttingCurveT = BlendMath::AdvanceCurveTime(localCuttingCurveT, engine::Time::deltaTime(), remoteBlendTime);

            GameLogic* logic = The::gameLogic.Get();
            World* world = The::world.Get();
            JuiceGlass* glass = CurrentGlass();
            if (logic) {
                const int entries = world ? world->TaskEntryCount() : 1;
                // Worked out afresh from the total before this blendable, so frames do not add up.
                // With 4 entries, 0.25 before and a perfectCutAmount of 0.6, the total is 0.25 +
                // 0.15 = 0.4; a reached perfect counts as 1 and gives 0.5. The max keeps an empty
                // task from dividing by zero.
                logic->totalBlendAmount = logic->previousTotalBlendAmount +
                                          (reachedPerfect ? 1.0f : blendable->perfectCutAmount) /
                                              static_cast<float>(std::max(entries, 1));
                if (glass) glass->SetLiquidFill(logic->totalBlendAmount, true);
            }
            const bool rotten = blendable->sourceBlendable && blendable->sourceBlendable->isInstanceRotten;
            // From a cut of 0.3 the rot shows in the glass, and from 0.5 it leaves the blendable,
            // so both show it in between.
            if (rotten && blendable->cutAmount >= 0.3f && glass) glass->EnableRottenEffect();
            if (rotten && blendable->cutAmount >= 0.5f) skin.DisableRottenEffect();
            return;
        }
        // Reached below the top when no stroke can start yet or the cut is already full. The hand
        // then goes on down until the blade gets to the top.
        if (bladePoint < top) return;
        // The whole blendable has passed the blade.
        cutting = false;
        Vibration::Impact(ImpactFeedback::Medium);
        blendable->GetBlendedCompletely();
    }
    blendingType = BlendingType::AfterBlendable;
    blendable->unclampedCutAmount = BlendMath::UnclampedCutPastBlendable(bladePoint, bottom, top);
}

void Player::RefreshBlendingEffects(float newCut, float currentCut) {
    BlenderSkin* skin = CurrentBlenderSkin();
    BlendableObject* blendable = The::blendable.Get();
    const Vegetable* source = blendable ? blendable->sourceBlendable.get() : nullptr;
    // The two comparisons differ on purpose for a standing cut: at 0.4 against 0.4 the blending
    // effects run but the stream does not, and a smaller new cut stops both. The flags remember
    // the last state, so the skin is called only on a change.
    const bool effectsWanted = newCut >= currentCut;
    if (effectsWanted != blendingEffectsActive) {
        if (skin) {
            if (effectsWanted) {
                const engine::Color color = source ? source->effectsColor : engine::Color::white();
                skin->PlayBlendableEffects(color);
                skin->SpawnJuiceSplatter(color);
            } else {
                skin->StopBlendableEffects();
            }
        }
        if (effectsWanted) {
            if (VibrationEffects* vibrations = The::vibrationEffects.Get()) vibrations->StartBlendingVibrations();
        }
        blendingEffectsActive = effectsWanted;
    }
    const bool streamWanted = newCut > currentCut;
    if (streamWanted != streamEffectActive) {
        if (skin) {
            if (streamWanted)
                skin->PlayStreamEffect(source ? source->GetColor(false) : engine::Color::white());
            else
                skin->StopStreamEffect();
        }
        streamEffectActive = streamWanted;
    }
}

void Player::StopBlendingEffects() {
    if (BlenderSkin* skin = CurrentBlenderSkin()) {
        skin->StopBlendableEffects();
        skin->StopStreamEffect();
    }
    // The flags must be cleared with the effects; left true, they would keep the next stroke from
    // starting the effects again.
    blendingEffectsActive = false;
    streamEffectActive = false;
    if (VibrationEffects* vibrations = The::vibrationEffects.Get()) vibrations->StopBlendingVibrations();
}

void Player::CutFinger() {
    blendingType = BlendingType::Hand;
    cutting = true;
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    BlenderSkin* blenderSkin = CurrentBlenderSkin();
    JuiceGlass* glass = CurrentGlass();
    BlendableObject* blendable = The::blendable.Get();

    // Sound, shake, gore and the loss of the blendable happen once, on the first frame of the
    // finger cut; later frames only deepen it.
    if (!handCut) {
        handCut = true;
        if (config.bloodEnabled == 1 && glass) StartCoroutine(glass->GetBloodySequence());
        if (blenderSkin) blenderSkin->EnableLightGoreEffects();
        if (blendable) {
            blendable->GetBlendedCompletely();
            blendable->gameObject().SetActive(false);
        }
        PlayCatalogueSound(&ResourceManager::Sounds::cutFinger);
        StartCoroutine(AuchSequence());
        Shake(0.3f, 0.1f, 5.0f);
        if (PlayView* view = The::playView.Get()) view->ShowPainVignette();
        if (LevelLoopView* loop = The::levelLoopView.Get()) loop->ShowPainText(false);
    }

    if (hand) {
        // The cut is the blade's place along the hand: with the bottom at 1, the top at 6 and the
        // blade at 2 it is 0.2.
        hand->cutAmount = InverseLerp(handBottomPoint, handTopPoint, bladePoint);
        if (hand->skin) hand->skin->RefreshGraphics();
    }
    GameLogic* logic = The::gameLogic.Get();
    if (glass && logic) glass->SetLiquidFill(logic->totalBlendAmount, true);
    // A heavy tick comes for each further 0.05 of depth, at most one per frame, so a fast cut
    // catches up over the following frames.
    if (hand && nextHandTickAmount < hand->cutAmount) {
        Vibration::Impact(ImpactFeedback::Heavy);
        nextHandTickAmount += 0.05f;
    }
    // The arm stops once the blade is more than 2 units above the hand's lowest point, even if the
    // finger stays down.
    if (bladePoint > handBottomPoint + 2.0f) StopArmCutting();
}

engine::Sequence Player::AuchSequence() {
    co_yield engine::WaitForSeconds{0.15f};
    PlayCatalogueSound(&ResourceManager::Sounds::auch);
}

void Player::StopArmCutting() {
    // Both flags are cleared so that HandleControls, which is still running, raises the hand in
    // this same frame.
    cutting = false;
    touching = false;
    if (BlenderSkin* skin = CurrentBlenderSkin()) skin->StopGoreEffects();
    if (BlendableObject* blendable = The::blendable.Get()) blendable->gameObject().SetActive(false);
    if (VibrationEffects* vibrations = The::vibrationEffects.Get()) vibrations->StopBlendingVibrations();

    ResourceManager* resources = The::resources.Get();
    HandSkin* handSkin = hand ? hand->skin.Get() : nullptr;
    if (PelmoraGameConfig::Current().bloodEnabled == 1 && resources && handSkin) {
        const engine::Vector3 fallback = hand->transform().position();
        const engine::Vector3 bottom = handSkin->bottomPoint ? handSkin->bottomPoint->position() : fallback;
        const engine::Vector3 top = handSkin->topPoint ? handSkin->topPoint->position() : fallback;
        // The blood starts at the cut's depth between the hand's two points and hangs on the hand,
        // so it moves along as the hand rises. A missing point is replaced by the hand's own
        // position.
        if (GameEffect* blood = InstantiateTemplate(resources->effects.drippingBlood.Get(),
                                                    engine::Vector3::Lerp(bottom, top, hand->cutAmount),
                                                    engine::Quaternion::identity(), &hand->transform()))
            blood->SetParticleColor(handSkin->GetBloodColor());
    }
    if (GameLogic* logic = The::gameLogic.Get()) logic->GameOver();
}

// Runs on every frame without a valid touch, not only on the one where the finger lifts, so each
// step has to bear repeating.
void Player::HandleReleasedFinger() {
    cutting = false;
    if (handCut) {
        // Letting go during a finger cut loses the level too; it never counts a blendable.
        StopArmCutting();
        return;
    }
    BlendableObject* blendable = The::blendable.Get();
    if (!blendable) return;
    const float good = PelmoraGameConfig::Current().blendGood;
    // With blendGood at 0.8, a release at 0.85 counts the blendable, and clearing blendableCut
    // keeps the next idle frame from counting it again. A release at 0.6 leaves the flag and the
    // cut as they are, so another stroke can continue.
    if (blendableCut) {
        StopBlendingEffects();
        if (blendable->perfectCutAmount >= good) {
            if (GameLogic* logic = The::gameLogic.Get()) logic->FruitBlended();
            blendableCut = false;
            blendable->blended = false;
        }
    }
    // Asked for again on each idle frame while the cut is too small; the view ignores the request
    // when the hint is up or on its way.
    if (blendable->perfectCutAmount < good) {
        if (PlayView* view = The::playView.Get()) view->ShowInGameTutorial(1.5f);
    }
}
