#pragma once
// Placing UI elements over points of the 3D world, and small UI components: the world-point
// follower, the full-screen input blocker, the text bent around a cylinder and the pointer query
// of the input module.
//
// Hook: UIFollowWorldPoint::SetCanvasLookup lets the UI root hand out its canvas rectangle.

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace Quorvel::UI {

/// UI placement helpers.
class UI {
public:
    /// The anchored position that puts `rect` over the world point `target` on the canvas whose
    /// rectangle is `canvasRect`, seen through the main camera; with `clampInView` the whole
    /// element stays on the canvas. Without a main camera the canvas centre.
    static engine::Vector2 WorldToCanvas(const engine::RectTransform& rect, engine::Vector3 target,
                                         const engine::RectTransform& canvasRect, bool clampInView);
    /// The same for a transform's position.
    static engine::Vector2 WorldToCanvas(const engine::RectTransform& rect, const engine::Transform& target,
                                         const engine::RectTransform& canvasRect, bool clampInView);
};

}  // namespace Quorvel::UI

/// Keeps its UI rectangle over a world transform, after every frame's updates.
class UIFollowWorldPoint : public engine::Component {
public:
    /// The point to follow, or none.
    engine::Ref<engine::SceneObject> targetPoint;
    /// Its own rectangle (taken from the object when unset).
    engine::Ref<engine::RectTransform> rectTransform;

    void LateUpdate() override;

    /// Installs the UI root's answer for its canvas rectangle.
    static void SetCanvasLookup(std::function<engine::RectTransform*()> lookup);
};

/// A full-screen blocker with a text that stops input while shown.
class InteractivityBlocker : public engine::Component {
public:
    engine::Ref<engine::Text> blockerText;

    /// Activates the blocker with a label.
    void Show(const std::string& text);
    /// Deactivates the blocker.
    void Hide();
};

/// A text that wraps its line once around a vertical cylinder of `diameter` (canvas units).
class BendedText : public engine::Text {
public:
    float diameter = 50;

    bool HasMeshModifier() const override { return true; }
    /// Each vertex (x, y, z) goes to (-cos(a) × diameter, y, sin(a) × diameter) with
    /// a = x / preferredWidth × 2π. A text without width is left flat.
    void ModifyMesh(std::vector<engine::Vector3>& vertices, float preferredWidth) const override;
};

/// Answers which object the last pointer event hit.
class StandaloneInputModuleV2 : public engine::Component {
public:
    /// The object under the last event of `pointerId` (-1: primary pointer); null when none.
    engine::SceneObject* SceneObjectUnderPointer(int pointerId = -1) const;
};
