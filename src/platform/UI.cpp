#include "platform/UI.h"

#include <algorithm>
#include <cmath>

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

Rect RectTransform::rect() const {
    if (Canvas* c = ScreenRootCanvasOn(gameObject())) {
        const Vector2 size = ScreenSize() / c->scaleFactor();
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const Vector2 parent = ParentSize();
    const float w = parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float h = parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::ParentSize() const {
    const Transform* p = transform().parent();
    const RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!prt) return {0, 0};
    const Rect r = prt->rect();
    return {r.width, r.height};
}

Vector2 RectTransform::AnchorReference() const {
    const Transform* p = transform().parent();
    const RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!prt) return {0, 0};
    const Rect r = prt->rect();
    return {r.x + r.width * Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
            r.y + r.height * Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
}

void RectTransform::SyncLayout() const {
    if (Canvas* c = ScreenRootCanvasOn(gameObject())) {
        c->PlaceRoot();
        return;
    }
    const Vector2 ref = AnchorReference();
    Vector3 local = transform().localPosition();
    if (!initialised_) {
        anchored_ = {local.x - ref.x, local.y - ref.y};
        lastLocal_ = local;
        initialised_ = true;
    } else if (!(local == lastLocal_)) {
        // Moved through its Transform since the last layout: that is the new anchored position.
        anchored_ = {local.x - ref.x, local.y - ref.y};
    }
    const Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, local.z};
    if (!(want == local)) transform().SetLocalPosition(want);
    lastLocal_ = want;
}

void RectTransform::SyncAncestors() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) chain.push_back(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncLayout();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncAncestors();
    SyncLayout();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    SyncAncestors();
    SyncLayout();
    anchored_ = position;
    lastLocal_ = transform().localPosition();  // the value set wins over the Transform
    SyncLayout();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    SetAnchoredPosition({position.x, position.y});
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().SetLocalPosition(local);
    lastLocal_ = local;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 d = offset - offsetMin();
    sizeDelta -= d;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(d, Vector2::one() - pivot));
}
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 d = offset - offsetMax();
    sizeDelta += d;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(d, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parent = ParentSize();
    sizeDelta[i] = size - parent[i] * (anchorMax[i] - anchorMin[i]);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncAncestors();
    SyncLayout();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::GetWorldRect() const { return Bounds2D(GetWorldCorners()); }

Rect RectTransform::GetScreenRect() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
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
    const Canvas* root = rootCanvas();
    const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

int Canvas::effectiveSortingOrder() const {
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
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = screen / s;
    }
}

namespace {
void LayoutTree(SceneObject& root) {
    // Parents come before their children, so each child sees its parent's final rectangle.
    for (RectTransform* rt : root.GetComponentsInChildren<RectTransform>(true)) rt->SyncLayout();
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) LayoutTree(c->gameObject());
}

void Canvas::OnEnable() {
    if (renderMode != RenderMode::WorldSpace && isRootCanvas()) PlaceRoot();
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) LayoutTree(gameObject());
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vector2 screen = ScreenSize();
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.0f, Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

// ---------------------------------------------------------------- canvas group

void CanvasGroup::SetAlpha(float value) { alpha_ = Mathf::Clamp01(value); }

namespace {
template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            stop = stop || g->ignoreParentGroups;
        }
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
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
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
    const float hiddenW = c.width - v.width, hiddenH = c.height - v.height;
    return {hiddenW > 0 ? (v.xMin() - c.xMin()) / hiddenW : 0, hiddenH > 0 ? (v.yMin() - c.yMin()) / hiddenH : 0};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const RectTransform* view = View();
    if (!content || !view) return;
    const Rect c = content->GetWorldRect();
    const Rect v = view->GetWorldRect();
    Vector2 worldDelta{0, 0};
    if (horizontal && c.width > v.width)
        worldDelta.x = (v.xMin() - Mathf::Clamp01(position.x) * (c.width - v.width)) - c.xMin();
    if (vertical && c.height > v.height)
        worldDelta.y = (v.yMin() - Mathf::Clamp01(position.y) * (c.height - v.height)) - c.yMin();
    const Transform* parent = content->transform().parent();
    const Vector3 scale = parent ? parent->lossyScale() : Vector3::one();
    const Vector2 local{scale.x != 0 ? worldDelta.x / scale.x : 0, scale.y != 0 ? worldDelta.y / scale.y : 0};
    content->SetAnchoredPosition(content->anchoredPosition() + local);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

// ---------------------------------------------------------------- raycaster

namespace {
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
void SortTopMostFirst(std::vector<RaycastResult>& results) {
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.renderModeRank != b.renderModeRank) return a.renderModeRank > b.renderModeRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) const {
    if (!isActiveAndEnabled() || !GetComponent<Canvas>()) return;
    std::vector<RaycastResult> hits;
    const auto graphics = gameObject().GetComponentsInChildren<Graphic>();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // A nested canvas with its own raycaster answers for its graphics.
        if (g->gameObject().GetComponentInParent<GraphicRaycaster>() != this) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(eventData.position)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.graphic = g;
        const Canvas* c = g->canvas();
        r.sortingOrder = c ? c->effectiveSortingOrder() : 0;
        r.renderModeRank = RenderModeRank(c);
        r.depth = static_cast<int>(i);
        r.screenPosition = eventData.position;
        hits.push_back(std::move(r));
    }
    SortTopMostFirst(hits);
    out.insert(out.end(), hits.begin(), hits.end());
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<RaycastResult> out;
    Raycast(PointerEventData{screenPoint, -1}, out);
    return out;
}

// ---------------------------------------------------------------- event system

namespace {
std::vector<Ref<EventSystem>>& EventSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}
bool IsPrimaryPointer(int pointerId) { return pointerId == -1 || pointerId == 0; }
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = EventSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<EventSystem>& r) { return !r; }), list.end());
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
    auto& list = EventSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
               list.end());
    list.emplace_back(this);
}

void EventSystem::OnDisable() {
    auto& list = EventSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
               list.end());
    pressed_.Reset();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (const GraphicRaycaster* raycaster : FindObjectsOfType<GraphicRaycaster>()) raycaster->Raycast(eventData, results);
    SortTopMostFirst(results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (!IsPrimaryPointer(pointerId)) return false;
    std::vector<RaycastResult> hits;
    const Vector3 p = Input::mousePosition();
    RaycastAll(PointerEventData{{p.x, p.y}, pointerId}, hits);
    return !hits.empty();
}

SceneObject* EventSystem::LastPointerHit(int pointerId) const {
    return IsPrimaryPointer(pointerId) ? lastHit_.Get() : nullptr;
}

Selectable* EventSystem::ControlUnder(const std::vector<RaycastResult>& hits) const {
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
    std::vector<RaycastResult> hits;
    RaycastAll(PointerEventData{{p.x, p.y}, -1}, hits);
    lastHit_ = hits.empty() ? Ref<SceneObject>() : hits.front().gameObject;
    if (Input::GetMouseButtonDown(0)) pressed_ = ControlUnder(hits);
    if (Input::GetMouseButtonUp(0)) {
        Selectable* pressed = pressed_.Get();
        pressed_.Reset();
        if (pressed && pressed == ControlUnder(hits)) pressed->OnPointerClick();
    }
}

}  // namespace engine
