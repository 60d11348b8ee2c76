// The exchangeable model of the player's hand.
#pragma once

#include "data/Skin.h"
#include "platform/Math.h"

class PlayerHand;
namespace engine {
class Renderer;
}

/// A hand skin template's root component; the finger cut is measured between its points.
class HandSkin : public Skin {
public:
    enum class Category { Normies = 0, Hipsters = 1, Jacks = 2, Aces = 3 };

    engine::Transform* topPoint = nullptr;
    engine::Transform* bottomPoint = nullptr;
    /// "_InsideColor" and "_CutAmount".
    engine::Ref<engine::Renderer> skinRenderer;
    /// "_CutAmount".
    engine::Ref<engine::Renderer> boneRenderer;
    engine::Ref<PlayerHand> owner;
    Category category = Category::Normies;
    bool showInInventory = true;
    engine::Color bloodColor{1, 0, 0, 1};
    engine::Color friendlyBloodColor = engine::Color::yellow();
    engine::Color handBloodyInsideColor = engine::Color::yellow();
    engine::Color handFriendlyInsideColor = engine::Color::yellow();

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Hand; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return false; }

    // ---- behaviour ----
    /// Takes the owner and sets the inside colour of the cut.
    void Setup(PlayerHand* hand);
    void SetupRenderers() override;
    /// The cut shader of skin and bone at the owner's cut.
    void RefreshGraphics();
    engine::Color GetBloodColor() const;
    engine::Color GetInsideColor() const;
};
