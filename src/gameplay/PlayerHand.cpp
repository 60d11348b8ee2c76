/*
 * Keeps the hand as one number, its height, and moves it a frame at a time. The descent takes its
 * speed from what the player is cutting and the climb from the game state; both change `height`
 * and then let ApplyHeight write it to the transform. The climb ends at a rest point worked out
 * from the blender skin and the hanging blendable, which is cached after the first calculation.
 * The blending curve also comes from here, either from the blendable itself or from the shared
 * set.
 */
#include "gameplay/PlayerHand.h"

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLogic.h"
#include "gameplay/HandSkin.h"
#include "gameplay/Player.h"
#include "gameplay/Templating.h"
#include "platform/Time.h"

namespace {
BlenderSkin* CurrentBlenderSkin() {
    Blender* blender = The::blender.Get();
    return blender ? blender->skin.Get() : nullptr;
}
}  // namespace

void PlayerHand::Awake() { The::hand = this; }

void PlayerHand::SetSkin(HandSkin* skinTemplate) {
    // The old skin goes before the new one is made. With a null template the copy is null too, and
    // the hand then has no skin, a case GoDown allows for.
    if (skin) engine::Destroy(&skin->gameObject());
    skin = InstantiateTemplate(skinTemplate, transform().position(), transform().rotation(), &transform());
    if (skin) skin->Setup(this);
}

void PlayerHand::GoUp() {
    // Only the first climb calculates the rest point. A later change of skin or blendable moves it
    // only through another call of CalculateHandPoint.
    if (!handPositionCalculated) CalculateHandPoint();
    // A hand at or above the rest point stays where it is, so this method never lowers it.
    if (height >= handPointY) return;
    GameLogic* logic = The::gameLogic.Get();
    const auto state = logic ? logic->currentGameState : GameLogic::GameState::None;
    if (state == GameLogic::GameState::LevelComplete) return;
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    float speed = config.handSpeedNormal;
    if (state == GameLogic::GameState::StageComplete)
        speed = config.handSpeedUp;
    else if (state == GameLogic::GameState::GameOver)
        speed = config.handSpeedGore;
    // The last step may pass the rest point; it is not clamped.
    height += speed * engine::Time::deltaTime();
    ApplyHeight();
}

void PlayerHand::GoDown(float /*curveT*/) {
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    Player* player = The::player.Get();
    const auto type = player ? player->blendingType : Player::BlendingType::None;
    float speed = 0;
    switch (type) {
        case Player::BlendingType::None:
            speed = config.handSpeedBfCut;
            break;
        case Player::BlendingType::Blendable:
            speed = 0;
            break;
        case Player::BlendingType::Hand: {
            // The blade is compared with the skin's world height; without a skin the hand's own
            // height stands in.
            const float skinOrigin = skin ? skin->transform().position().y : height;
            // With the skin's origin at 1.0 the limit is 1.1: a blade at 1.15 triggers the deep
            // cut and a drop of 2 units per second, while one at 1.05 only creeps.
            if (player->bladePoint > skinOrigin + 0.1f) {
                if (!deepCut) GetDeepCut();
                speed = 2;
            } else {
                // The creep speeds up by 0.1 for each second of cutting, so from 0.04 it reaches
                // 0.14 after one second. The field keeps its value between frames.
                deepCutSpeed += 0.1f * engine::Time::deltaTime();
                speed = deepCutSpeed;
            }
            break;
        }
        case Player::BlendingType::AfterBlendable:
            speed = config.handSpeedAfCut;
            break;
    }
    height -= speed * engine::Time::deltaTime();
    ApplyHeight();
}

void PlayerHand::GetDeepCut() {
    // GoDown tests this flag to run the effects once; the method itself does not test it, so a
    // direct call plays them again.
    deepCut = true;
    if (ResourceManager* resources = The::resources.Get()) Audio::PlayClip(resources->sounds.cutHand.get(), 1.0f, 1.0f, false);
    if (BlenderSkin* blenderSkin = CurrentBlenderSkin()) blenderSkin->EnableHeavyGoreEffects();
    if (GameCamera* camera = The::camera.Get()) camera->Shake(0.4f, 0.2f, 15.0f);
}

void PlayerHand::ApplyHeight() { transform().SetPosition(engine::Vector3{0, height, 0}); }

void PlayerHand::ApplyHeight(float value) {
    height = value;
    ApplyHeight();
}

void PlayerHand::CalculateHandPoint() {
    handPositionCalculated = true;
    BlenderSkin* blenderSkin = CurrentBlenderSkin();
    const float top = blenderSkin && blenderSkin->topPoint ? blenderSkin->topPoint->position().y : 0.0f;
    const float lowest = blenderSkin && blenderSkin->lowestPoint ? blenderSkin->lowestPoint->position().y : top;
    BlendableObject* blendable = The::blendable.Get();
    handPointY = blendable ? BlendMath::HandPoint(top, lowest, blendable->cutAmount, blendable->height,
                                                  blendable->handBlendableOffset)
                           : top;
}

void PlayerHand::SetToTopOfBlender() {
    BlenderSkin* blenderSkin = CurrentBlenderSkin();
    if (blenderSkin && blenderSkin->topPoint) height = blenderSkin->topPoint->position().y;
    ApplyHeight();
}

void PlayerHand::Enable() { gameObject().SetActive(true); }

const engine::AnimationCurve& PlayerHand::GetBlendingCurve() const {
    // Gives the returned reference something lasting to refer to when there are no resources.
    static const engine::AnimationCurve none;
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    BlendableObject* blendable = The::blendable.Get();
    // The blendable's own curve wins unless the tuning forces the shared ones or the blendable
    // asks for them. A curve index outside 1 to 3 gives the first shared curve.
    if (config.forceDefaultCurve != 1 && blendable && blendable->sourceBlendable &&
        !blendable->sourceBlendable->useDefaultCurve)
        return blendable->sourceBlendable->blendingCurve;
    ResourceManager* resources = The::resources.Get();
    if (!resources) return none;
    switch (config.curveIndex) {
        case 1:
            return resources->curves.blending2;
        case 2:
            return resources->curves.blending3;
        case 3:
            return resources->curves.blending4;
        default:
            return resources->curves.blending;
    }
}
