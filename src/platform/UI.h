#pragma once
// The UI canvas as data: rectangles laid out against the screen, graphics, canvas groups,
// buttons, a raycaster that answers what lies under a screen point, and the event system that
// turns pointer input into clicks.
//
// Layout. A RectTransform keeps the anchored position and writes the matching local position
// into its object's Transform, so the Transform tree (parents, scale, rotation) places every
// element. A root canvas in a screen-space mode sits at the screen centre scaled by its scale
// factor, so world coordinates under it are screen pixels. Rectangles are laid out only when
// something they depend on changed: assigning anchors, pivot or size, setting the anchored
// position, moving the Transform or reparenting marks the rectangle and everything below it;
// each root canvas's LateUpdate (or Canvas::ForceUpdateCanvases()) lays out the marked trees
// top-down, and reading a marked rectangle lays it out at once. Moving a UI object through its
// Transform is picked up as a new anchored position. A new screen size or scaler setting
// reaches the rectangles at the next layout pass, or when a marked rectangle is read.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class Camera;
class Canvas;
class Material;

class RectTransform;

/// A Vector2 setting of a RectTransform: reads as a Vector2; assigning a new value marks the
/// rectangle for layout. Components read through x and y; assign the whole value to change it.
class LayoutVector2 {
public:
    /// A setting of `owner` with a starting value.
    LayoutVector2(RectTransform& owner, Vector2 value) : owner_(&owner), value_(value) {}
    LayoutVector2(const LayoutVector2&) = delete;
    /// Copies the other setting's value (not its owner).
    LayoutVector2& operator=(const LayoutVector2& other) { return *this = other.value_; }
    /// Sets the value; a change marks the rectangle for layout.
    LayoutVector2& operator=(Vector2 value);
    /// Adds to the value.
    LayoutVector2& operator+=(Vector2 d) { return *this = value_ + d; }
    /// Subtracts from the value.
    LayoutVector2& operator-=(Vector2 d) { return *this = value_ - d; }
    /// The value.
    operator const Vector2&() const { return value_; }
    /// The value (for calls that take no conversion).
    const Vector2& value() const { return value_; }
    /// A component by index: 0 is x, 1 is y.
    float operator[](int i) const { return value_[i]; }
    /// Sum with a vector.
    friend Vector2 operator+(const LayoutVector2& a, Vector2 b) { return a.value_ + b; }
    /// Difference with a vector.
    friend Vector2 operator-(const LayoutVector2& a, Vector2 b) { return a.value_ - b; }
    /// Scaled copy.
    friend Vector2 operator*(const LayoutVector2& a, float s) { return a.value_ * s; }
    /// Divided copy.
    friend Vector2 operator/(const LayoutVector2& a, float s) { return a.value_ / s; }
    /// Equality with a vector.
    friend bool operator==(const LayoutVector2& a, Vector2 b) { return a.value_ == b; }

private:
    RectTransform* owner_;
    Vector2 value_;

public:
    const float& x = value_.x;  ///< The x component (read-only).
    const float& y = value_.y;  ///< The y component (read-only).
};

/// A UI rectangle: anchors in the parent rectangle, a pivot, an anchored position and a size.
class RectTransform : public Component {
public:
    /// An axis of the rectangle.
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    /// A copy of another rectangle's settings and placement (the engine's copies of live objects).
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    LayoutVector2 anchorMin{*this, {0.5f, 0.5f}};  ///< Lower-left anchor as a fraction of the parent rectangle.
    LayoutVector2 anchorMax{*this, {0.5f, 0.5f}};  ///< Upper-right anchor as a fraction of the parent rectangle.
    LayoutVector2 pivot{*this, {0.5f, 0.5f}};      ///< The point the rectangle is placed, scaled and rotated about.
    LayoutVector2 sizeDelta{*this, {100, 100}};    ///< Size added to the distance between the anchors.

    /// Position of the pivot relative to the anchors' reference point.
    Vector2 anchoredPosition() const;
    /// Moves the rectangle; the Transform's local position follows at once.
    void SetAnchoredPosition(Vector2 position);
    /// The anchored position with the Transform's local z.
    Vector3 anchoredPosition3D() const;
    /// Sets the anchored position and the local z.
    void SetAnchoredPosition3D(Vector3 position);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    /// Moves the lower-left corner (the upper-right one stays).
    void SetOffsetMin(Vector2 offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    /// Moves the upper-right corner (the lower-left one stays).
    void SetOffsetMax(Vector2 offset);
    /// Gives the rectangle a size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in its own local space (relative to the pivot), from the last layout.
    Rect rect() const;
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The axis-aligned bounds of the world corners, in x and y.
    Rect GetWorldRect() const;
    /// The rectangle in screen pixels (origin bottom-left): the world rectangle for screen-space
    /// canvases, the camera projection of the corners for world-space canvases.
    Rect GetScreenRect() const;
    /// True when a screen point lies inside the screen rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// Lays the rectangle out now when it is marked (engine and canvas use).
    void SyncLayout() const;
    /// How many times this rectangle has been laid out (for tests and profiling).
    int layoutCount() const { return layoutCount_; }
    /// Queues the new rectangle for its first layout (engine callback).
    void Awake() override;

private:
    friend class LayoutVector2;
    friend class Transform;
    friend class Canvas;
    // Marks this rectangle and every rectangle below it for layout.
    void MarkDirty();
    // The rectangle of the parent object; null when it has none.
    const RectTransform* ParentRect() const;
    // Lays out the marked rectangles from the top-most marked one above down to this one.
    void Relayout() const;
    // Lays out this rectangle from its parent's (already laid out) rectangle.
    void Lay() const;
    // Lays out the marked rectangles of a tree, parents before children.
    static void LayOutTree(Transform& top);
    Vector2 ParentSize() const;
    mutable Rect rect_{};
    mutable Vector2 anchored_{0, 0};
    mutable Vector3 lastLocal_{0, 0, 0};
    mutable bool initialised_ = false;
    mutable bool dirty_ = true;
    mutable int layoutCount_ = 0;
};

/// How a canvas is placed.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// The root of a UI tree (or a nested canvas with its own sorting).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  ///< Placement mode.
    Ref<Camera> worldCamera;     ///< Camera of a camera-space or world-space canvas.
    int sortingOrder = 0;        ///< Higher canvases draw (and are hit) on top.
    bool overrideSorting = false;  ///< A nested canvas uses its own sortingOrder.
    float planeDistance = 100;   ///< Distance of a camera-space canvas from its camera.

    /// Pixels per canvas unit (from a CanvasScaler on the root canvas, else 1).
    float scaleFactor() const;
    /// True when no canvas lies above this one.
    bool isRootCanvas() const;
    /// The top-most canvas above (or this one).
    Canvas* rootCanvas() const;
    /// The sorting order in effect: own when root or overriding, else the parent canvas's.
    int effectiveSortingOrder() const;
    /// Lays out every UI tree under every active root canvas now.
    static void ForceUpdateCanvases();
    /// Lays out this canvas's tree (engine callback, after the frame's updates).
    void LateUpdate() override;
    /// Places a root canvas on the screen (engine callback).
    void OnEnable() override;

private:
    friend class RectTransform;
    void PlaceRoot() const;
    // True when a screen-space root no longer sits as the screen and its scaler ask.
    bool RootPlacementStale() const;
    bool WorkOutRootPlacementStale() const;
    // Lays out the queued trees under this root canvas.
    void LayOutQueued();
    // Everything the placement check reads, as the last check that found the root in place saw
    // it: asked every frame, the answer holds while none of it changed.
    struct PlacementInputs {
        std::uintptr_t root, scaler, rect;
        std::int32_t screenWidth, screenHeight;
        std::uint32_t scalerEnabled, scaleMode;
        Vector2 referenceResolution;
        float match, constantScale;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        Vector2 sizeDelta, anchorMin, anchorMax, pivot;
    };
    PlacementInputs ReadPlacementInputs() const;
    mutable PlacementInputs placedInputs_{};
    mutable std::uint32_t placedComponents_ = 0;  // the object's components version when last kept
    mutable bool placedKnown_ = false;
};

/// Scales a root canvas so the UI keeps its proportions on any screen.
class CanvasScaler : public Component {
public:
    /// Fixed pixels per unit, or scale with the screen against a reference resolution.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;  ///< How the scale is found.
    Vector2 referenceResolution{1080, 1920};  ///< Layout resolution of the authored UI.
    float matchWidthOrHeight = 0;  ///< 0: match the width, 1: the height (blended between).
    float scaleFactor = 1;         ///< Pixels per unit in ConstantPixelSize mode.
    /// Pixels per canvas unit on the current screen.
    float ComputeScaleFactor() const;

private:
    // The last screen-scaled answer and what it was found from (as bits, so a hit is exact): every
    // root canvas asks each frame, and the screen and the reference rarely change.
    struct ScaleKey {
        std::uint32_t screenX = 0, screenY = 0, referenceX = 0, referenceY = 0, match = 0;
        bool operator==(const ScaleKey&) const = default;
    };
    mutable ScaleKey lastKey_{};
    mutable float lastScale_ = 0;
    mutable bool hasLast_ = false;
};

/// Alpha and interaction switches for an element and everything below it.
class CanvasGroup : public Component {
public:
    bool interactable = true;        ///< Controls below accept clicks.
    bool blocksRaycasts = true;      ///< Graphics below can be hit.
    bool ignoreParentGroups = false;  ///< Groups above this one have no effect below it.

    /// Opacity of everything below, 0..1.
    float alpha() const { return alpha_; }
    /// Sets the opacity (clamped into 0..1).
    void SetAlpha(float value);

    /// True when every enabled group from the object up (to an ignoreParentGroups one) is interactable.
    static bool AllowsInteraction(const SceneObject& object);
    /// True when every enabled group from the object up blocks raycasts.
    static bool AllowsRaycasts(const SceneObject& object);
    /// Product of the enabled groups' alphas from the object up.
    static float EffectiveAlpha(const SceneObject& object);

private:
    float alpha_ = 1;
};

/// Base of everything drawn on a canvas.
class Graphic : public Component {
public:
    Color color = Color::white();       ///< Tint.
    bool raycastTarget = true;          ///< Can be hit by the raycaster.
    std::shared_ptr<Material> material;  ///< Material override (null: the default UI material).

    /// The RectTransform on the same object; null when none.
    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this object; null when none.
    Canvas* canvas() const;
};

/// A sprite on the canvas, optionally filled part-way.
class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type { Simple, Sliced, Tiled, Filled };
    /// How a Filled image fills.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;                  ///< Sprite asset name (empty: a plain rectangle).
    Type type = Type::Simple;            ///< Cover mode.
    FillMethod fillMethod = FillMethod::Radial360;  ///< Fill mode for Type::Filled.
    int fillOrigin = 0;                  ///< Edge or corner the fill starts from.
    bool fillClockwise = true;           ///< Direction of radial fills.
    bool preserveAspect = false;         ///< Keeps the sprite's proportions.

    /// Filled fraction, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the filled fraction (clamped into 0..1).
    void SetFillAmount(float value);

private:
    float fillAmount_ = 1;
};

/// A texture on the canvas.
class RawImage : public Graphic {
public:
    std::string texture;          ///< Texture asset name.
    Rect uvRect{0, 0, 1, 1};      ///< Part of the texture shown.
};

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A text label.
class Text : public Graphic {
public:
    std::string text;                               ///< The characters shown.
    int fontSize = 14;                              ///< Size in canvas units.
    std::string font;                               ///< Font asset name (empty: default).
    TextAnchor alignment = TextAnchor::UpperLeft;   ///< Placement in the rectangle.
    bool supportRichText = true;                    ///< Tags such as <size=..> are markup.
    float lineSpacing = 1;                          ///< Line height factor.

    /// True when the text moves the vertices of its mesh (ModifyMesh); asked when it is drawn.
    virtual bool HasMeshModifier() const { return false; }
    /// Moves the vertices of the text's mesh each time it is rebuilt for drawing, after the plain
    /// mesh is made: points in the rectangle's local units (relative to the pivot, y up), with the
    /// text's preferred width (its widest line) in the same units. The plain text leaves them.
    virtual void ModifyMesh(std::vector<Vector3>& vertices, float preferredWidth) const {
        (void)vertices;
        (void)preferredWidth;
    }
};

/// A drop shadow behind the graphic on the same object.
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};   ///< Shadow colour.
    Vector2 effectDistance{1, -1};      ///< Offset in canvas units.
    bool useGraphicAlpha = true;        ///< Multiplies by the graphic's alpha.
};

/// An outline around the graphic on the same object (a shadow in four directions).
class Outline : public Shadow {};

/// Base of the controls: the interactable switch and selection.
class Selectable : public Component {
public:
    bool interactable = true;    ///< The control's own switch.
    Ref<Graphic> targetGraphic;  ///< Graphic that shows the control's state.

    /// True when the control is active, enabled, interactable and its canvas groups allow interaction.
    bool IsInteractable() const;
    /// Makes this the event system's selected object.
    void Select();
    /// Called by the event system for a completed click (press and release on this control).
    virtual void OnPointerClick() {}
};

/// A button: a click invokes onClick while the button can be interacted with.
class Button : public Selectable {
public:
    Event<> onClick;  ///< Listeners called on every click.
    /// Invokes onClick when interactable (the event system calls it on a click).
    void OnPointerClick() override;
};

/// A switch that flips on each click and reports its new value.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;  ///< Called with the new value whenever it changes.
    /// The current value.
    bool isOn() const { return isOn_; }
    /// Sets the value, calling onValueChanged when it changed.
    void SetIsOn(bool value);
    /// Sets the value without calling listeners.
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    /// Flips the value when interactable (the event system calls it on a click).
    void OnPointerClick() override;

private:
    bool isOn_ = true;
};

/// A scroll view: a content rectangle moved inside a viewport.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;   ///< The moving content.
    Ref<RectTransform> viewport;  ///< The visible window (null: this object's rectangle).
    bool horizontal = true;       ///< Scrolls sideways.
    bool vertical = true;         ///< Scrolls up and down.

    /// Scroll position per axis: 0 = left / bottom, 1 = right / top (0 when the content fits).
    Vector2 normalizedPosition() const;
    /// Moves the content to a scroll position (clamped into 0..1; axes that are off stay).
    void SetNormalizedPosition(Vector2 position);
    /// Horizontal part of normalizedPosition.
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    /// Sets the horizontal scroll position.
    void SetHorizontalNormalizedPosition(float value);
    /// Vertical part of normalizedPosition.
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    /// Sets the vertical scroll position.
    void SetVerticalNormalizedPosition(float value);

private:
    RectTransform* View() const;
};

/// A pointer event's data passed to raycasts.
struct PointerEventData {
    Vector2 position;    ///< Screen pixels, origin bottom-left.
    int pointerId = -1;  ///< -1: the primary mouse button / first touch.
};

/// One graphic under a pointer.
struct RaycastResult {
    Ref<SceneObject> gameObject;   ///< The hit graphic's object.
    Ref<Graphic> graphic;          ///< The hit graphic.
    int sortingOrder = 0;          ///< Sorting order of its canvas.
    int renderModeRank = 0;        ///< 2 overlay, 1 camera, 0 world (higher is on top).
    int depth = 0;                 ///< Draw position within its raycaster (higher is on top).
    Vector2 screenPosition;        ///< The point cast.
};

/// Finds the graphics of its canvas under a screen point.
class GraphicRaycaster : public Component {
public:
    /// Appends the hit graphics, top-most first: active, enabled graphics with raycastTarget
    /// whose screen rectangle holds the point and whose canvas groups block raycasts.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const;
    /// The hits at a screen point, top-most first.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    /// Joins the raycasters the event systems cast (engine callback).
    void OnEnable() override;
    /// Leaves the raycasters the event systems cast (engine callback).
    void OnDisable() override;

private:
    // A graphic below with the raycaster nearest above it.
    struct GraphicUnder {
        Graphic* graphic;
        const GraphicRaycaster* raycaster;
    };
    // The graphics below in depth-first order, kept until the tree changes (see Transform).
    mutable std::vector<GraphicUnder> graphics_;
    mutable std::uint64_t graphicsStamp_ = 0;
};

/// Turns pointer input into clicks on the top-most control and answers what the pointer is over.
/// A click is a press and a release whose top-most control is the same one, while that
/// control is interactable.
class EventSystem : public Component {
public:
    /// The event system in charge (the one enabled last that is still enabled); null when none.
    static EventSystem* current();

    /// Casts every active raycaster and merges the hits, top-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;
    /// True when the current pointer position is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// The top-most object under the pointer in the last frame; null when none. The first call
    /// makes every later frame cast the pointer, which otherwise is cast only to press and release.
    SceneObject* LastPointerHit(int pointerId = -1) const;
    /// The control that received the press being held; null when none.
    Selectable* pressedControl() const { return pressed_.Get(); }
    /// The selected object; null when none.
    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Selects an object (null clears the selection).
    void SetSelectedGameObject(SceneObject* object) { selected_ = object; }

    /// Runs early so clicks land before the frame's other updates (engine callback).
    int ExecutionOrder() const override { return -1000; }
    /// Reads the pointer and delivers clicks (engine callback).
    void Update() override;
    /// Becomes the current event system (engine callback).
    void OnEnable() override;
    /// Stops being current (engine callback).
    void OnDisable() override;

private:
    Selectable* ControlUnder(const std::vector<RaycastResult>& hits) const;
    Ref<Selectable> pressed_;
    mutable Ref<SceneObject> lastHit_;
    Ref<SceneObject> selected_;
    Vector3 lastPointer_{};            // where the pointer was at the last Update
    mutable bool hoverRead_ = false;   // LastPointerHit was asked: every frame casts from then on
};

}  // namespace engine
