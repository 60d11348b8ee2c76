/*
 * Gives the hand's materials their colour and cut: Setup picks the inside colour by the blood
 * setting, and RefreshGraphics has to run after each change of the owner's cutAmount, because the
 * shaders keep the old cut until then.
 */
#include "gameplay/HandSkin.h"

#include "data/Environment.h"
#include "data/PelmoraGameConfig.h"
#include "data/The.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/World.h"
#include "platform/Rendering.h"

void HandSkin::Setup(PlayerHand* hand) {
    owner = hand;
    if (skinRenderer) {
        if (engine::Material* material = skinRenderer->material()) material->SetColor("_InsideColor", GetInsideColor());
    }
    SetupRenderers();
}

void HandSkin::SetupRenderers() {
    Skin::SetupRenderers();
    ApplyEnvironmentMaterial(*this, &Environment::OverrideMaterialSettings::handOverrideMaterial);
}

void HandSkin::RefreshGraphics() {
    const float cut = owner ? owner->cutAmount : 0.0f;
    if (skinRenderer) {
        if (engine::Material* material = skinRenderer->material()) material->SetFloat("_CutAmount", cut);
    }
    // The bone's cut lies 0.005 below the skin's: a cut of 0.4 gives the bone 0.395. Without an
    // owner the cut counts as 0.
    if (boneRenderer) {
        if (engine::Material* material = boneRenderer->material()) material->SetFloat("_CutAmount", cut - 0.005f);
    }
}

engine::Color HandSkin::GetBloodColor() const {
    return PelmoraGameConfig::Current().bloodEnabled == 1 ? bloodColor : friendlyBloodColor;
}

engine::Color HandSkin::GetInsideColor() const {
    return PelmoraGameConfig::Current().bloodEnabled == 1 ? handBloodyInsideColor : handFriendlyInsideColor;
}
