/*
 * Hangs one blendable at a time under the holder. Setup picks it from GameLogic's list, tints the
 * glass layer, then calls SetSkin, which draws the hanging offset, places a copy of the template
 * and hands it this object as owner. The layer index and the blended count live in GameLogic, so
 * the result depends on its state at that moment.
 */
#include "gameplay/BlendableObject.h"

#include <cstdint>
#include <string>

#include "data/PelmoraGameConfig.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "foundation/RandomExt.h"
#include "gameplay/BlendMath.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Templating.h"
#include "platform/Log.h"
#include "platform/Random.h"

void BlendableObject::Awake() { The::blendable = this; }

void BlendableObject::Setup(int blendableId) {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    // A bad index or an empty slot leaves the previous blendable, its skin and colorIndex as they
    // were.
    if (blendableId < 0 || blendableId >= static_cast<int>(logic->blendables.size()) || !logic->blendables[blendableId]) {
        engine::Debug::LogError("No offered blendable at index " + std::to_string(blendableId));
        return;
    }
    sourceBlendable = logic->blendables[blendableId];

    // Colour this blendable's layer and close the previous one at the fill reached so far.
    Blender* blender = The::blender.Get();
    JuiceGlass* glass = blender && blender->skin ? blender->skin->glass.Get() : nullptr;
    if (glass) {
        const engine::Color juice = sourceBlendable->GetColor(false);
        glass->SetColorByID(logic->colorIndex, juice);
        glass->SetColorFill(logic->colorIndex - 1, juice);
    }

    // sourceBlendable has to be set by now, since SetSkin draws the offset from it; height is
    // measured on the new copy and so comes after.
    SetSkin(sourceBlendable->GetSkin());
    cutAmount = 0;
    height = skin && skin->bottomPoint ? skin->transform().position().y - skin->bottomPoint->position().y : 0.0f;
    logic->colorIndex += 1;
}

float BlendableObject::DrawHangingOffset(const Vegetable& blendable, int overallLevel, int stageIndex,
                                         int blendedCount) {
    // The + 1 terms keep stage 0 and the first task from turning the product into 0. Level 7,
    // stage 1 and 2 blended give 7 * 2 * 3 = 42. The product is formed in 64 bits and narrowed to
    // int only for the generator.
    const std::int64_t seed = static_cast<std::int64_t>(overallLevel) * (stageIndex + 1) * (blendedCount + 1);
    const engine::Random::State saved = RandomExt::InitState(static_cast<int>(seed));
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    const OffsetRange range = BlendMath::HangingOffsetRange(
        config.useHandBlendableOffsetRemotes != 0, config.handBlendableOffsetMin, config.handBlendableOffset,
        blendable.handOffsetRange.min, blendable.handOffsetRange.max, Var::gameSaveData.GetBlendableOffset(blendable));
    const float value = engine::Random::Range(range.min, range.max);
    RandomExt::RestoreState(saved);
    return value;
}

void BlendableObject::SetSkin(BlendableSkin* skinTemplate) {
    if (skin) engine::Destroy(&skin->gameObject());
    skin = nullptr;
    // A null template just takes the skin away; handBlendableOffset then keeps its last value.
    if (!skinTemplate) return;

    GameLogic* logic = The::gameLogic.Get();
    const float value = sourceBlendable
                            ? DrawHangingOffset(*sourceBlendable, Var::gameSaveData.levelPack.overallLevel,
                                                GameLogic::stageIndex, logic ? logic->blendedCount : 0)
                            : 0.0f;

    // Hang the copy so that its top point sits `value` below the holder.
    const engine::Vector3 topLocal =
        skinTemplate->topPoint ? skinTemplate->transform().InverseTransformPoint(skinTemplate->topPoint->position())
                               : engine::Vector3::zero();
    // A holder at y 5, a top point 0.6 above the template's origin and a value of 0.3 put the
    // origin at 4.1 and the top point at 4.7.
    const engine::Vector3 position = transform().position() - topLocal + engine::Vector3{0, -value, 0};
    skin = InstantiateTemplate(skinTemplate, position, transform().rotation(), &transform());
    if (skin) skin->Setup(this);
    Blender* blender = The::blender.Get();
    if (blender && blender->skin) blender->skin->ClearEffects();
    handBlendableOffset = value;
}

void BlendableObject::GetBlendedCompletely() {
    if (blended) return;
    blended = true;
    cutAmount = 1;
}
