/*
 * Projects world points through the main camera into canvas coordinates and moves UI rectangles
 * there late in the frame. The follower gets its canvas from a process-wide lookup that must be
 * installed first; until then it leaves its rectangle alone. The remaining components toggle a
 * blocker, query pointer hits and bend text vertices, and share no state with it.
 */
#include "foundation/QuorvelUI.h"

#include <cmath>

#include "platform/ProcessState.h"
#include "platform/Rendering.h"

namespace {
// Built on first call, so static initialisers elsewhere can use it in any order.
std::function<engine::RectTransform*()>& CanvasLookup() {
    static std::function<engine::RectTransform*()> lookup;
    return lookup;
}
}  // namespace

namespace Quorvel::UI {

engine::Vector2 UI::WorldToCanvas(const engine::RectTransform& rect, engine::Vector3 target,
                                  const engine::RectTransform& canvasRect, bool clampInView) {
    const engine::Rect canvas = canvasRect.rect();
    const engine::Rect own = rect.rect();
    const float W = canvas.width, H = canvas.height;
    const float w = own.width, h = own.height;
    engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 viewport = camera ? camera->WorldToViewportPoint(target) : engine::Vector3{0.5f, 0.5f, 0};
    // Shifts the origin from the canvas corner to its centre: with W = 800, viewport x 0.75 gives
    // 600 - 400 = 200.
    engine::Vector2 p{viewport.x * W - W / 2, viewport.y * H - H / 2};
    if (clampInView) {
        // The limit is half the canvas less half the element: W = 800 and w = 100 allow -350 to
        // 350.
        p.x = engine::Mathf::Clamp(p.x, w / 2 - W / 2, W / 2 - w / 2);
        p.y = engine::Mathf::Clamp(p.y, h / 2 - H / 2, H / 2 - h / 2);
    }
    return p;
}

engine::Vector2 UI::WorldToCanvas(const engine::RectTransform& rect, const engine::Transform& target,
                                  const engine::RectTransform& canvasRect, bool clampInView) {
    return WorldToCanvas(rect, target.position(), canvasRect, clampInView);
}

}  // namespace Quorvel::UI

void UIFollowWorldPoint::LateUpdate() {
    engine::SceneObject* target = targetPoint.Get();
    if (target == nullptr) return;
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    engine::RectTransform* own = rectTransform.Get();
    // Calling an empty std::function throws, hence the test before the call.
    const auto& lookup = CanvasLookup();
    engine::RectTransform* canvas = lookup ? lookup() : nullptr;
    if (own == nullptr || canvas == nullptr) return;
    own->SetAnchoredPosition(Quorvel::UI::UI::WorldToCanvas(*own, target->transform(), *canvas, false));
}

void UIFollowWorldPoint::SetCanvasLookup(std::function<engine::RectTransform*()> lookup) { CanvasLookup() = std::move(lookup); }

void InteractivityBlocker::Show(const std::string& text) {
    gameObject().SetActive(true);
    if (engine::Text* label = blockerText.Get()) label->text = text;
}

namespace {
// The constant exists for its initialiser, which registers a callback that empties the lookup.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register([] { UIFollowWorldPoint::SetCanvasLookup(nullptr); });
}  // namespace

void InteractivityBlocker::Hide() { gameObject().SetActive(false); }

engine::SceneObject* StandaloneInputModuleV2::SceneObjectUnderPointer(int pointerId) const {
    engine::EventSystem* events = engine::EventSystem::current();
    return events ? events->LastPointerHit(pointerId) : nullptr;
}

void BendedText::ModifyMesh(std::vector<engine::Vector3>& vertices, float preferredWidth) const {
    // Written as a negation so that NaN is rejected along with zero and negative widths.
    if (!(preferredWidth > 0)) return;
    for (engine::Vector3& v : vertices) {
        // With width 100 and diameter 50, x = 25 gives a = π/2 and lands at about (0, y, 50); the
        // incoming z is dropped.
        const float a = v.x / preferredWidth * 2 * engine::Mathf::PI;
        v = {-std::cos(a) * diameter, v.y, std::sin(a) * diameter};
    }
}
