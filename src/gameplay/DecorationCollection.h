// Decoration sets: the straws, umbrellas and slices shown on a 3D glass or on a 2D glass picture.
#pragma once

#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include <map>
#include "gameplay/GameLevel.h"
#include "gameplay/JuiceGlass.h"

class UnlockableTag;
class UIGlass;
namespace engine {
class Animator;
}

/// A set of decoration objects grouped by kind; each object is named after its decoration.
class DecorationCollection : public engine::Component {
public:
    /// Kinds of decoration; the key of the chosen decorations.
    enum class DecorType { Straw = 0, Umbrella = 1, Slice = 2, None = 10 };

    engine::Transform* strawsRoot = nullptr;
    engine::Transform* umbrellasRoot = nullptr;
    engine::Transform* slicesRoot = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> strawDecors;
    std::vector<engine::Ref<engine::SceneObject>> umbrellaDecors;
    std::vector<engine::Ref<engine::SceneObject>> sliceDecors;

    // ---- behaviour ----
    /// Shows the chosen decoration of every kind present and hides the rest of their objects.
    void EnableRandomDecorations(const std::map<DecorType, std::string>& enabledDecors);
    /// A copy of a live set points its kind roots into its own tree.
    void OnCopied(const engine::ObjectCopies& copies) override;
};

/// The decoration set of a 3D glass; the catalogue's copy holds the decoration unlockables.
class Decorations3D : public DecorationCollection {
public:
    /// Integer "GlassType", boolean "StartIdle", trigger "Drink".
    engine::Ref<engine::Animator> animator;
    engine::Transform* decorHolder = nullptr;
    std::vector<engine::Ref<UnlockableTag>> strawUnlockables;
    std::vector<engine::Ref<UnlockableTag>> umbrellaUnlockables;
    std::vector<engine::Ref<UnlockableTag>> sliceUnlockables;

    /// The first present tag among the straws, then umbrellas, then slices with that unlockable
    /// name; null when none.
    UnlockableTag* FindUnlockableByName(const std::string& name) const;

    // ---- behaviour ----
    static const int GLASS_TYPE;
    static const int START_IDLE;
    static const int DRINK;

    void SetGlassType(JuiceGlass::GlassType glassType, bool idle);
    /// The customer drinks.
    void Drink();
    /// A copy of a live set also points its holder into its own tree.
    void OnCopied(const engine::ObjectCopies& copies) override;
};

/// The decoration set of a 2D glass picture.
class Decorations2D : public DecorationCollection {
public:
    using DecorationCollection::EnableRandomDecorations;
    /// The above, then the set moves to the picture's edge on that side (mirrored on the right).
    void EnableRandomDecorations(const std::map<DecorType, std::string>& enabledDecors, const UIGlass& uiGlass,
                                 GameStage::DecorationPosition position);
};

/// Helpers on decoration kinds.
class DecorTypeExtensions {
public:
    /// DecorStraw, DecorUmbrella or DecorSlice; throws ArgumentOutOfRangeError("decorType") for None.
    static UnlockableType ToUnlockableType(DecorationCollection::DecorType decorType);
};
