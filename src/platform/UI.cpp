/*
 * Works out where user-interface rectangles lie and turns pointer input into hits and clicks. A
 * changed layout value marks its rectangle and the ones below it dirty and queues its Transform;
 * root canvases drain that queue in LateUpdate, while a read such as rect() lays out a dirty
 * rectangle and its ancestors at once. Hit testing goes from the event system through the enabled
 * raycasters to graphics whose screen rectangle holds the pointer, sorted topmost first. The front
 * hit picks the control for a press, and a release over the same control clicks it. Scratch
 * vectors and lists are unguarded statics, so layout and casting belong on one thread.
 */
#include "platform/UI.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace engine {

namespace {
// The canvas on this very object when it is a screen-space root canvas; null otherwise.
Canvas* ScreenRootCanvasOn(const SceneObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return (c && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas()) ? c : nullptr;
}
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
// Axis-aligned bounds with z dropped. Starting from the first corner rather than zero keeps
// rectangles that lie wholly at positive or negative coordinates exact: x values -3, -3, -1, -1
// give x -3 and width 2.
Rect Bounds2D(const std::array<Vector3, 4>& corners) {
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// ---------------------------------------------------------------- rect transform

LayoutVector2& LayoutVector2::operator=(Vector2 value) {
    // Writing an equal value marks nothing, which lets PlaceRoot assign its values again without
    // causing another layout.
    if (!(value == value_)) {
        value_ = value;
        owner_->MarkDirty();
    }
    return *this;
}

// The layout vectors are built anew around *this, so assigning to the copy marks the copy and not
// the original. The anchored position travels with lastLocal_ and initialised_, because Lay needs
// the three together to tell a moved Transform from an unmoved one.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin{*this, other.anchorMin.value()},
      anchorMax{*this, other.anchorMax.value()},
      pivot{*this, other.pivot.value()},
      sizeDelta{*this, other.sizeDelta.value()},
      anchored_(other.anchored_),
      lastLocal_(other.lastLocal_),
      initialised_(other.initialised_) {}

// The Transform caches one rectangle. It is cleared only if it is this one, so a cache that
// already points at another rectangle stays.
RectTransform::~RectTransform() {
    if (transform().layout_ == this) transform().layout_ = nullptr;
}

void RectTransform::Awake() { MarkDirty(); }

// Keeps the rule that below a dirty rectangle the registered ones are dirty too. Readers therefore
// test just their own flag, and a second mark can return early without walking the tree again.
void RectTransform::MarkDirty() {
    Transform& t = transform();
    // False while the Transform's cache does not yet point here; the tree is then queued even
    // though the rectangle may already be dirty.
    const bool known = t.layout_ == this;
    t.layout_ = this;
    if (dirty_ && known) return;  // everything below is marked already, and queued through an ancestor
    Engine::Current().QueueLayout(t);
    if (dirty_) return;  // never laid out: nothing below was laid out through it
    // Each marked rectangle's children are marked too, so a clean one is valid as it stands.
    static std::vector<Transform*> pending;
    pending.assign(t.children().begin(), t.children().end());
    dirty_ = true;
    while (!pending.empty()) {
        Transform* c = pending.back();
        pending.pop_back();
        // A Transform without a registered rectangle is passed through, since rectangles may lie
        // deeper. An already dirty one ends its branch, because what is below it was marked with
        // it.
        if (RectTransform* rt = c->layout_) {
            if (rt->dirty_) continue;
            rt->dirty_ = true;
        }
        pending.insert(pending.end(), c->children().begin(), c->children().end());
    }
}

// Looks at the direct parent only, so a plain object in between makes a rectangle the top of its
// own chain. The component lookup serves parents whose rectangle has not registered itself in
// layout_ yet.
const RectTransform* RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (!p) return nullptr;
    return p->layout_ ? p->layout_ : p->gameObject().GetComponent<RectTransform>();
}

void RectTransform::Relayout() const {
    // The chain of rectangles up to the top one; a screen-space root is checked against the
    // screen first, since a new screen size or scaler marks nothing by itself.
    static std::vector<const RectTransform*> chain;
    chain.clear();
    for (const RectTransform* r = this; r; r = r->ParentRect()) chain.push_back(r);
    // Marking the top one marks the rest of the chain with it, so the loop below then lays out the
    // chain afresh.
    if (Canvas* c = ScreenRootCanvasOn(chain.back()->gameObject()); c && c->RootPlacementStale())
        const_cast<RectTransform*>(chain.back())->MarkDirty();
    // Runs from the top down because Lay reads the parent's rect_ directly and relies on it being
    // current.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->dirty_) (*it)->Lay();
}

// Computes rect_ in the rectangle's own space, with the pivot at the origin, and moves the
// Transform to fit. Callers make sure that the parent is laid out first and that this rectangle is
// dirty.
void RectTransform::Lay() const {
    ++layoutCount_;
    Transform& t = transform();
    t.layout_ = const_cast<RectTransform*>(this);
    if (Canvas* c = ScreenRootCanvasOn(gameObject())) {
        // PlaceRoot assigns this rectangle's anchors, pivot and size while dirty_ is still set, so
        // those writes return early from MarkDirty. Clearing the flag earlier would mark the tree
        // again in the middle of its layout.
        c->PlaceRoot();
        const Vector2 size = sizeDelta;
        rect_ = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
        dirty_ = false;
        return;
    }
    const RectTransform* parent = ParentRect();
    const Rect pr = parent ? parent->rect_ : Rect{};
    const Vector2 lo = anchorMin, hi = anchorMax, piv = pivot, size = sizeDelta;
    // The anchors span a fraction of the parent and sizeDelta is added to it: a parent 200 wide
    // with anchors 0.25 and 0.75 and a sizeDelta of 10 gives 200 * 0.5 + 10 = 110.
    const float w = pr.width * (hi.x - lo.x) + size.x;
    const float h = pr.height * (hi.y - lo.y) + size.y;
    rect_ = {-piv.x * w, -piv.y * h, w, h};
    // The reference point in the parent's space, at the pivot's fraction between the anchors. With
    // parent x -100, width 200, anchors 0.25 and 0.75 and pivot 0.5 it is -100 + 200 * 0.5 = 0.
    // Without a parent rectangle it is the origin.
    const Vector2 ref = parent ? Vector2{pr.x + pr.width * Mathf::LerpUnclamped(lo.x, hi.x, piv.x),
                                         pr.y + pr.height * Mathf::LerpUnclamped(lo.y, hi.y, piv.y)}
                               : Vector2{0, 0};
    Vector3 local = t.localPosition();
    // The first layout takes the Transform's position as it is and derives the anchored position
    // from it, so an object placed before its first layout does not jump.
    if (!initialised_) {
        anchored_ = {local.x - ref.x, local.y - ref.y};
        lastLocal_ = local;
        initialised_ = true;
    } else if (!(local == lastLocal_)) {
        // Moved through its Transform since the last layout: that is the new anchored position.
        anchored_ = {local.x - ref.x, local.y - ref.y};
    }
    // When the parent is resized, ref moves and anchored_ stays, so the object follows its
    // anchors. The z coordinate is never laid out.
    const Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, local.z};
    if (!(want == local)) t.localPosition_ = want;  // written by the layout itself: no new mark
    lastLocal_ = want;
    dirty_ = false;
}

// A new screen size marks nothing, so a clean rectangle answers from its last layout until a root
// canvas's pass or the layout of a dirty relative notices the change.
Rect RectTransform::rect() const {
    if (dirty_) Relayout();
    return rect_;
}

// Zero without a parent rectangle, the same size Lay assumes in that case.
Vector2 RectTransform::ParentSize() const {
    const RectTransform* prt = ParentRect();
    if (!prt) return {0, 0};
    const Rect r = prt->rect();
    return {r.width, r.height};
}

void RectTransform::SyncLayout() const {
    if (dirty_) Relayout();
}

Vector2 RectTransform::anchoredPosition() const {
    if (dirty_) Relayout();
    return anchored_;
}

// Leaves both the anchored position and the Transform up to date on return, so callers can read
// world positions straight away.
void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Finishes pending work first: an unabsorbed Transform move or a missing first layout would
    // otherwise make the later Relayout overwrite the new position with one derived from the
    // Transform.
    if (dirty_) Relayout();
    anchored_ = position;
    MarkDirty();
    lastLocal_ = transform().localPosition();  // the value set wins over the Transform
    Relayout();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    SetAnchoredPosition({position.x, position.y});
    // Read after the call above, which has just written x and y; a copy taken earlier would put
    // the old ones back.
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().SetLocalPosition(local);
    // Remembering the written position keeps the next layout from taking this change for a move
    // from outside.
    lastLocal_ = local;
}

// Distance of the lower-left corner from the lower anchor; the anchors' span cancels out. Anchored
// position 10, size 100 and pivot 0.5 give 10 - 50 = -40, and offsetMax gives 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta, Vector2::one() - pivot.value());
}
// Moves the lower-left corner and keeps the upper-right one. From -40 to -20 with size 100, pivot
// 0.5 and anchored position 10: d is 20, the size becomes 80, the position 20, and offsetMax stays
// 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 d = offset - offsetMin();
    sizeDelta -= d;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(d, Vector2::one() - pivot.value()));
}
// The mirror case: the size grows by d and the position moves by the pivot's share of it, which
// leaves offsetMin where it was.
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 d = offset - offsetMax();
    sizeDelta += d;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(d, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // The axis value doubles as the component index, so the enumerators have to follow the x, y
    // order.
    const int i = static_cast<int>(axis);
    const Vector2 parent = ParentSize();
    Vector2 delta = sizeDelta;
    // Solves Lay's size formula for sizeDelta: a size of 150 in a parent 200 wide with anchors
    // 0.25 and 0.75 needs 150 - 100 = 50.
    delta[i] = size - parent[i] * (anchorMax[i] - anchorMin[i]);
    sizeDelta = delta;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    // Corners run from lower left through upper left and upper right to lower right, in local
    // space until TransformPoints converts them in place.
    std::array<Vector3, 4> corners{Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0},
                                   Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.yMin(), 0}};
    transform().TransformPoints(corners);
    return corners;
}

// The bounds of the corners, so a rotated rectangle yields a box larger than itself.
Rect RectTransform::GetWorldRect() const { return Bounds2D(GetWorldCorners()); }

Rect RectTransform::GetScreenRect() const {
    const Canvas* root = transform().TopCanvas();
    // PlaceRoot makes world units equal screen pixels under a screen-space root, so the world
    // rectangle is already the answer. A rectangle under no canvas is treated the same way.
    if (!root || root->renderMode != RenderMode::WorldSpace) return GetWorldRect();
    const Camera* cam = root->worldCamera ? root->worldCamera.Get() : Camera::main();
    if (!cam) return {};
    auto corners = GetWorldCorners();
    for (Vector3& c : corners) {
        c = cam->WorldToScreenPoint(c);
        if (c.z <= 0) return {};  // behind the camera: nothing on screen to hit
    }
    return Bounds2D(corners);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const { return GetScreenRect().Contains(p); }

// ---------------------------------------------------------------- canvas

float Canvas::scaleFactor() const {
    // The scaler is looked up on the root, so a nested canvas reports the root's factor and a
    // scaler of its own has no effect.
    const Canvas* root = rootCanvas();
    const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor() : 1.0f;
}

// Caches the topmost canvas at or above this Transform: one found above wins over the object's
// own. The stamp records which state of the canvas tree the answer belongs to.
Canvas* Transform::FindTopCanvas() const {
    Canvas* above = parent_ ? parent_->TopCanvas() : nullptr;
    topCanvas_ = above ? above : owner_->GetComponent<Canvas>();
    topCanvasStamp_ = canvasTreeStamp_;
    return topCanvas_;
}

bool Canvas::isRootCanvas() const {
    // Asks from the parent, because the search starting at this Transform would find this very
    // canvas.
    const Transform* p = transform().parent();
    return !p || !p->TopCanvas();
}

Canvas* Canvas::rootCanvas() const {
    const Transform* p = transform().parent();
    Canvas* top = p ? p->TopCanvas() : nullptr;
    return top ? top : const_cast<Canvas*>(this);
}

int Canvas::effectiveSortingOrder() const {
    // A nested canvas without an override takes the order of the nearest canvas above, repeated
    // upwards: order 7 inside a root with order 3 sorts as 3.
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    const Transform* p = transform().parent();
    const Canvas* parent = p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
    return parent ? parent->effectiveSortingOrder() : sortingOrder;
}

void Canvas::PlaceRoot() const {
    // A screen-space root covers the screen: centred on it, one canvas unit = scaleFactor pixels.
    const float s = scaleFactor();
    const Vector2 screen = ScreenSize();
    Transform& t = transform();
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    t.SetRotation(Quaternion::identity());
    t.SetLocalScale({s, s, s});
    // The size is in canvas units: a 1920 x 1080 screen at scale 1.5 gives 1280 x 720.
    // WorkOutRootPlacementStale tests for these same values, so the two have to change together.
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = screen / s;
    }
}

// Gathers what the staleness test depends on into one plain block that can be compared bytewise.
// Anything new that influences placement has to be added here too, or a change to it would go
// unnoticed.
Canvas::PlacementInputs Canvas::ReadPlacementInputs() const {
    static_assert(sizeof(PlacementInputs) == 3 * sizeof(std::uintptr_t) + 26 * 4, "compared byte for byte: no padding");
    // Read for a canvas without a parent, which is its own root: while its components stay the
    // same, so do its scaler and its rectangle.
    const Canvas* root = this;
    // The kept scaler and rectangle pointers are reused only while the object's components are
    // unchanged and the record was made for this canvas; otherwise both are looked up again.
    const bool same = placedKnown_ && placedInputs_.root == reinterpret_cast<std::uintptr_t>(root) &&
                      placedComponents_ == gameObject().componentsVersion();  // not a copy's kept answer
    const auto* scaler = same ? reinterpret_cast<const CanvasScaler*>(placedInputs_.scaler)
                              : gameObject().GetComponent<CanvasScaler>();
    const auto* rt = same ? reinterpret_cast<const RectTransform*>(placedInputs_.rect) : gameObject().GetComponent<RectTransform>();
    const Transform& t = transform();
    // Zeroed first, so the fields left unset without a scaler or rectangle compare equal from one
    // call to the next.
    PlacementInputs in{};
    in.root = reinterpret_cast<std::uintptr_t>(root);
    in.scaler = reinterpret_cast<std::uintptr_t>(scaler);
    in.rect = reinterpret_cast<std::uintptr_t>(rt);
    in.screenWidth = Screen::width();
    in.screenHeight = Screen::height();
    if (scaler) {
        in.scalerEnabled = scaler->enabled() ? 1 : 0;
        in.scaleMode = static_cast<std::uint32_t>(scaler->uiScaleMode);
        in.referenceResolution = scaler->referenceResolution;
        in.match = scaler->matchWidthOrHeight;
        in.constantScale = scaler->scaleFactor;
    }
    in.localPosition = t.localPosition_;
    in.localRotation = t.localRotation_;
    in.localScale = t.localScale_;
    if (rt) {
        in.sizeDelta = rt->sizeDelta;
        in.anchorMin = rt->anchorMin;
        in.anchorMax = rt->anchorMax;
        in.pivot = rt->pivot;
    }
    return in;
}

bool Canvas::RootPlacementStale() const {
    // Under a parent the world pose depends on more than the canvas's own: worked out each time.
    if (transform().parent()) {
        // Dropping the record keeps an answer from before the canvas had a parent from being
        // matched after it loses that parent.
        placedKnown_ = false;
        return WorkOutRootPlacementStale();
    }
    const PlacementInputs now = ReadPlacementInputs();
    // Equal bytes mean equal inputs and so the same answer, which spares the scale computation and
    // pose comparisons.
    if (placedKnown_ && std::memcmp(&now, &placedInputs_, sizeof now) == 0) {
        placedComponents_ = gameObject().componentsVersion();  // the lookups just made found the same
        return false;
    }
    const bool stale = WorkOutRootPlacementStale();
    // Only a good placement is remembered. A stale one is about to be corrected, which changes the
    // inputs anyway.
    placedKnown_ = !stale;
    if (!stale) {
        placedInputs_ = now;
        placedComponents_ = gameObject().componentsVersion();
    }
    return stale;
}

bool Canvas::WorkOutRootPlacementStale() const {
    const float s = scaleFactor();
    const Vector2 screen = ScreenSize();
    const Transform& t = transform();
    if (!(t.position() == Vector3{screen.x * 0.5f, screen.y * 0.5f, 0}) || !(t.rotation() == Quaternion::identity()) ||
        !(t.localScale() == Vector3{s, s, s}))
        return true;
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    // The expected size uses the same division as PlaceRoot, so a freshly placed root compares
    // equal. A canvas without a rectangle is judged by its pose alone.
    return rt && !(rt->sizeDelta == screen / s && rt->anchorMin == Vector2{0, 0} && rt->anchorMax == Vector2{0, 0} &&
                   rt->pivot == Vector2{0.5f, 0.5f});
}

void RectTransform::LayOutTree(Transform& top) {
    // The top is laid out with whatever above it is marked; below it, parents come first.
    static std::vector<Transform*> pending;
    pending.clear();
    if (RectTransform* rt = top.gameObject().GetComponent<RectTransform>()) rt->SyncLayout();
    // Children go on the stack in reverse, so the first child is taken off first and the walk is
    // depth first.
    pending.insert(pending.end(), top.children().rbegin(), top.children().rend());
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        RectTransform* rt = t->layout_ ? t->layout_ : t->gameObject().GetComponent<RectTransform>();
        // Lay can be called directly, without climbing the chain, because the parent was visited
        // before. Clean rectangles are still walked through, since a marked one may lie below
        // them.
        if (rt && rt->dirty_) rt->Lay();
        pending.insert(pending.end(), t->children().rbegin(), t->children().rend());
    }
}

void Canvas::LayOutQueued() {
    // With a rectangle, marking queues the root so that the loop below lays it out in this same
    // pass; without one there is only the pose to set.
    if (renderMode != RenderMode::WorldSpace && RootPlacementStale()) {
        if (RectTransform* rt = GetComponent<RectTransform>())
            rt->MarkDirty();
        else
            PlaceRoot();
    }
    auto& queue = Engine::Current().layoutQueue();
    std::size_t kept = 0;
    // Laying out a tree may append to the queue, so the loop goes by index and reads the size
    // again each time. Entries for other canvases are moved to the front: with A and C foreign and
    // B its own, A, B, C shrinks to A, C.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Transform* t = queue[i];
        Canvas* owner = t->TopCanvas();
        if (owner && owner != this) {
            // Another canvas's pass lays it out. A hidden canvas has no pass: its trees stay
            // marked, are laid out when read, and all of it is queued again when it is shown.
            if (owner->isActiveAndEnabled())
                queue[kept++] = t;
            else
                t->layoutQueued_ = false;
            continue;
        }
        // Off the queue before the walk, so what the walk marks queues afresh. A tree under no
        // canvas is laid out when read.
        t->layoutQueued_ = false;
        if (owner) RectTransform::LayOutTree(*t);
    }
    queue.resize(kept);
}

void Canvas::ForceUpdateCanvases() {
    // Nested canvases are skipped because queued trees are matched to their topmost canvas, whose
    // pass covers them.
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) c->LayOutQueued();
}

void Canvas::OnEnable() {
    if (renderMode != RenderMode::WorldSpace && isRootCanvas()) PlaceRoot();
    // What was marked while it was hidden left the queue (see LayOutQueued).
    Engine::Current().QueueLayout(transform());
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) LayOutQueued();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Guards the divisions below; a reference size that is not positive counts as no scaling.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vector2 screen = ScreenSize();
    // The key holds the exact bits of the inputs, so the logarithms and the power are worked out
    // again only when one of them changes.
    const ScaleKey key{std::bit_cast<std::uint32_t>(screen.x), std::bit_cast<std::uint32_t>(screen.y),
                       std::bit_cast<std::uint32_t>(referenceResolution.x),
                       std::bit_cast<std::uint32_t>(referenceResolution.y),
                       std::bit_cast<std::uint32_t>(matchWidthOrHeight)};
    if (hasLast_ && key == lastKey_) return lastScale_;
    // Blending logarithms weighs enlarging and shrinking alike: ratios of 2 and 0.5 at match 0.5
    // give 2^0 = 1, where a plain average would give 1.25.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    lastScale_ = std::pow(2.0f, Mathf::Lerp(logW, logH, matchWidthOrHeight));
    lastKey_ = key;
    hasLast_ = true;
    return lastScale_;
}

// ---------------------------------------------------------------- canvas group

void CanvasGroup::SetAlpha(float value) { alpha_ = Mathf::Clamp01(value); }

namespace {
// Visits the enabled groups from the object itself upwards. A group that ignores its parents ends
// the walk after its own object, so other groups on that object still count; a disabled group
// neither counts nor stops it.
template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        t->gameObject().ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.enabled()) return;
            f(g);
            stop = stop || g.ignoreParentGroups;
        });
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

// Opacities multiply: two nested groups at 0.5 leave 0.25, and an object under no group keeps 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

// ---------------------------------------------------------------- graphics and controls

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Image::SetFillAmount(float value) { fillAmount_ = Mathf::Clamp01(value); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Button::OnPointerClick() {
    // Tested at the click because ControlUnder also delivers to controls that are not
    // interactable.
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
    // Setting the current value raises no event. The field is stored before the listeners run, so
    // they read the new state, and one that sets the same value again ends here.
    if (value == isOn_) return;
    isOn_ = value;
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- scroll rect

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = View();
    if (!content || !view) return {0, 0};
    const Rect c = content->GetWorldRect();
    const Rect v = view->GetWorldRect();
    // The part of the content that does not fit the view. Content from -50 to 250 under a view
    // from 0 to 100 hides 200, and (0 + 50) / 200 gives 0.25. Content that fits reports 0.
    const float hiddenW = c.width - v.width, hiddenH = c.height - v.height;
    return {hiddenW > 0 ? (v.xMin() - c.xMin()) / hiddenW : 0, hiddenH > 0 ? (v.yMin() - c.yMin()) / hiddenH : 0};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const RectTransform* view = View();
    if (!content || !view) return;
    const Rect c = content->GetWorldRect();
    const Rect v = view->GetWorldRect();
    Vector2 worldDelta{0, 0};
    // An axis that is switched off or fits the view does not move. With content from -50 to 250,
    // view 0 to 100 and position 1, the left edge belongs at 0 - 200 = -200, a move of -150.
    if (horizontal && c.width > v.width)
        worldDelta.x = (v.xMin() - Mathf::Clamp01(position.x) * (c.width - v.width)) - c.xMin();
    if (vertical && c.height > v.height)
        worldDelta.y = (v.yMin() - Mathf::Clamp01(position.y) * (c.height - v.height)) - c.yMin();
    const Transform* parent = content->transform().parent();
    const Vector3 scale = parent ? parent->lossyScale() : Vector3::one();
    // Anchored positions are in the parent's units, so the world distance is divided by its scale:
    // -150 at scale 1.5 is -100. A zero scale gives no move instead of a division by zero.
    const Vector2 local{scale.x != 0 ? worldDelta.x / scale.x : 0, scale.y != 0 ? worldDelta.y / scale.y : 0};
    content->SetAnchoredPosition(content->anchoredPosition() + local);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    // The other axis is read back and passed along, since the setter takes both.
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

// ---------------------------------------------------------------- raycaster

namespace {
// The mode is read from the root canvas, so nested canvases rank with their root; a higher rank
// lies in front.
int RenderModeRank(const Canvas* canvas) {
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root) return 0;
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return 2;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::WorldSpace: return 0;
    }
    return 0;
}
// Compares rank, then sorting order, then depth. Stability matters: hits equal in all three keep
// the order they came in, which RaycastAll arranges by hierarchy.
void SortTopMostFirst(std::vector<RaycastResult>::iterator from, std::vector<RaycastResult>::iterator to) {
    std::stable_sort(from, to, [](const RaycastResult& a, const RaycastResult& b) {
        if (a.renderModeRank != b.renderModeRank) return a.renderModeRank > b.renderModeRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

// The graphics on active objects at and below `o`, depth first (GetComponentsInChildren's order),
// each with the raycaster nearest above it (the first one on the nearest object that has one),
// found on the same walk rather than by a walk up from every graphic.
template <class Entry>
void CollectGraphics(const SceneObject& o, const GraphicRaycaster* above, std::vector<Entry>& out) {
    // Inactive objects are left out with everything below them, so switching one on has to change
    // graphicTreeStamp_ before a kept list can include it.
    if (!o.activeInHierarchy()) return;
    const GraphicRaycaster* here = o.GetComponent<GraphicRaycaster>();
    const GraphicRaycaster* nearest = here ? here : above;
    o.ForEachComponent<Graphic>([&](Graphic& g) { out.push_back({&g, nearest}); });
    for (const Transform* child : o.transform().children()) CollectGraphics(child->gameObject(), nearest, out);
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) const {
    if (!isActiveAndEnabled() || !GetComponent<Canvas>()) return;
    // The event system casts every frame; the walk over the tree is done again only after it changed.
    if (graphicsStamp_ != Transform::graphicTreeStamp_) {
        // The list holds plain pointers, which are good only as long as the stamp stands for the
        // current tree.
        graphics_.clear();
        CollectGraphics(gameObject(), nullptr, graphics_);
        graphicsStamp_ = Transform::graphicTreeStamp_;
    }
    const std::vector<GraphicUnder>& graphics = graphics_;
    // The output may already hold other raycasters' hits; sorting starts here so that their order
    // is left alone.
    const std::size_t first = out.size();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i].graphic;
        // These flags are read at every cast and not kept with the list, so turning a graphic off
        // takes effect without a new walk.
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // A nested canvas with its own raycaster answers for its graphics.
        if (graphics[i].raycaster != this) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(eventData.position)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.graphic = g;
        const Canvas* c = g->canvas();
        r.sortingOrder = c ? c->effectiveSortingOrder() : 0;
        r.renderModeRank = RenderModeRank(c);
        // The place in the depth-first list serves as depth, so of two overlapping graphics in one
        // canvas the later one in the hierarchy is hit first.
        r.depth = static_cast<int>(i);
        r.screenPosition = eventData.position;
        out.push_back(std::move(r));
    }
    SortTopMostFirst(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<RaycastResult> out;
    Raycast(PointerEventData{screenPoint, -1}, out);
    return out;
}

namespace {
// The enabled raycasters on active objects, in the order they were enabled.
std::vector<GraphicRaycaster*>& Raycasters() {
    static std::vector<GraphicRaycaster*> list;
    return list;
}

// Where an object lies in the loaded scenes' depth-first order: the root's place among all
// roots, then the sibling index at each level down.
std::vector<int> HierarchyPath(const SceneObject& o) {
    std::vector<int> path;
    const Transform* t = &o.transform();
    // Indices are gathered from the object upwards and reversed at the end. The first child of the
    // third root yields {2, 0}, which sorts after {2} and before {3}, so parents come before their
    // children.
    for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
    const auto roots = AllRootObjects();
    path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

void GraphicRaycaster::OnEnable() { Raycasters().push_back(this); }

// The list holds plain pointers, so a raycaster must leave it before it is destroyed.
void GraphicRaycaster::OnDisable() { std::erase(Raycasters(), this); }

// ---------------------------------------------------------------- event system

namespace {
std::vector<Ref<EventSystem>>& EventSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}
// Both ids are answered from the one mouse position; other pointers count as hitting nothing.
bool IsPrimaryPointer(int pointerId) { return pointerId == -1 || pointerId == 0; }
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = EventSystems();
    // References whose event system is gone are dropped first. The most recently enabled one left
    // is current, so disabling it hands the role back to the one before.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<EventSystem>& r) { return !r; }), list.end());
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
    auto& list = EventSystems();
    // Removing an earlier entry of its own avoids duplicates and moves a system that is enabled
    // again to the end, where it becomes current.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
               list.end());
    list.emplace_back(this);
}

void EventSystem::OnDisable() {
    auto& list = EventSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
               list.end());
    // Forgets the press, so a release after the system is enabled again does not click a control
    // pressed before.
    pressed_.Reset();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // Hits that tie in the sort keep the raycasters' hierarchy order; finding it costs a walk up
    // the tree, so it is done only when more than one raycaster hits.
    std::vector<std::pair<const GraphicRaycaster*, std::size_t>> hitRanges;
    for (const GraphicRaycaster* raycaster : Raycasters()) {
        const std::size_t before = results.size();
        raycaster->Raycast(eventData, results);
        // Hits of one raycaster lie side by side, so a count is enough to find them again: counts
        // 2 and 1 mean positions 0 to 1 and position 2.
        if (results.size() > before) hitRanges.emplace_back(raycaster, results.size() - before);
    }
    if (hitRanges.size() > 1) {
        std::vector<std::pair<std::vector<int>, std::vector<RaycastResult>>> byPlace;
        std::size_t at = 0;
        for (auto& [raycaster, count] : hitRanges) {
            byPlace.emplace_back(HierarchyPath(raycaster->gameObject()),
                                 std::vector<RaycastResult>(results.begin() + static_cast<std::ptrdiff_t>(at),
                                                            results.begin() + static_cast<std::ptrdiff_t>(at + count)));
            at += count;
        }
        std::stable_sort(byPlace.begin(), byPlace.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        results.clear();
        for (auto& [place, hits] : byPlace) results.insert(results.end(), hits.begin(), hits.end());
    }
    // The hierarchy order set up above decides only between hits that tie here.
    SortTopMostFirst(results.begin(), results.end());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (!IsPrimaryPointer(pointerId)) return false;
    std::vector<RaycastResult> hits;
    const Vector3 p = Input::mousePosition();
    // Casts afresh at the current pointer position on each call, unlike LastPointerHit, which
    // returns the kept answer.
    RaycastAll(PointerEventData{{p.x, p.y}, pointerId}, hits);
    return !hits.empty();
}

SceneObject* EventSystem::LastPointerHit(int pointerId) const {
    if (!IsPrimaryPointer(pointerId)) return nullptr;
    if (!hoverRead_) {
        // The first reader: from now on every frame keeps the answer, and this one is cast at
        // where the pointer was in the last frame.
        hoverRead_ = true;
        std::vector<RaycastResult> hits;
        RaycastAll(PointerEventData{{lastPointer_.x, lastPointer_.y}, -1}, hits);
        lastHit_ = hits.empty() ? Ref<SceneObject>() : hits.front().gameObject;
    }
    return lastHit_.Get();
}

Selectable* EventSystem::ControlUnder(const std::vector<RaycastResult>& hits) const {
    // Only the front hit counts: a graphic without a control at or above it blocks the controls
    // behind it.
    if (hits.empty() || !hits.front().gameObject) return nullptr;
    // The first enabled control from the hit object up receives the event, interactable or not:
    // a switched-off button still catches the press instead of letting it through.
    for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::Update() {
    if (current() != this) return;
    const Vector3 p = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    const bool moved = !(p == lastPointer_);
    // Stored before the early return below, so that the next frame's comparison and a first call
    // to LastPointerHit see this frame's position even when nothing was cast.
    lastPointer_ = p;
    // Casting the whole UI is the dearest part of a frame, and only a press, a drag or a release
    // (or someone asking what the pointer is over) needs it.
    if (!(down || up || (moved && Input::GetMouseButton(0)) || hoverRead_)) return;
    std::vector<RaycastResult> hits;
    RaycastAll(PointerEventData{{p.x, p.y}, -1}, hits);
    lastHit_ = hits.empty() ? Ref<SceneObject>() : hits.front().gameObject;
    // Handled before the release, so a press and release within one frame still click. A press on
    // empty space clears the control.
    if (down) pressed_ = ControlUnder(hits);
    if (up) {
        Selectable* pressed = pressed_.Get();
        // Cleared before the click is delivered, so its handlers run with no press pending. The
        // reference reads as null if the control was destroyed while held, and nothing is clicked
        // then.
        pressed_.Reset();
        if (pressed && pressed == ControlUnder(hits)) pressed->OnPointerClick();
    }
}

}  // namespace engine
