/*
 * Creates UI objects in small steps: a rectangle first, then an image, label or animator on that
 * rectangle's object. The other rectangle builders go through MakeRect, and overlays combine a
 * stretched rectangle, an image and a controller built from their clips. Each function returns a
 * plain pointer to the new component, through which callers adjust it further.
 */
#include "content/UiBuild.h"

namespace content::ui {

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                engine::Vector2 anchorMax, engine::Vector2 sizeDelta) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = sizeDelta;
    // Puts the element exactly on its anchors; callers that want an offset set the position again
    // afterwards.
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

engine::RectTransform* Centered(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position) {
    // Both anchors are the same point, so `size` is the full size and does not grow with the
    // parent.
    engine::RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform* MakeStretched(const std::string& name, engine::Transform* parent) {
    return MakeRect(name, parent, {0, 0}, {1, 1});
}

engine::Image* AddImage(engine::RectTransform& rect, const std::string& sprite, engine::Color color) {
    auto* image = rect.gameObject().AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

engine::Text* AddText(engine::RectTransform& rect, const std::string& text, int fontSize) {
    auto* label = rect.gameObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

engine::Animator* AddAnimator(engine::SceneObject& object, std::shared_ptr<engine::AnimatorController> controller) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = std::move(controller);
    return animator;
}

engine::Animator* AddOverlay(const std::string& name, engine::Transform* parent, engine::Color color,
                             std::initializer_list<OverlayClip> clips) {
    engine::RectTransform* rect = MakeStretched(name, parent);
    // The first clip's starting alpha replaces the one in `color`, so the order of clips matters.
    // Without clips the given alpha stays.
    if (clips.size() > 0) color.a = clips.begin()->alphaFrom;
    AddImage(*rect, "", color)->raycastTarget = false;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const OverlayClip& c : clips) {
        engine::AnimationClip clip;
        clip.name = c.name;
        clip.length = c.length;
        // The alpha runs in a straight line: a clip from 1 to 0 over 0.5 seconds is at 0.5 after
        // 0.25 seconds.
        clip.curves.push_back({engine::AnimatedProperty::GraphicAlpha, engine::AnimationCurve::Linear(0, c.alphaFrom, c.length, c.alphaTo)});
        controller->AddClip(clip).MapTrigger(c.name, c.name);
    }
    return AddAnimator(rect->gameObject(), std::move(controller));
}

engine::Animator* AddSceneFade(engine::Transform* parent) {
    const engine::Color fadeColor{0.98f, 0.55f, 0.36f, 1.0f};
    // "OpenGame" comes first, so the overlay starts opaque and hides the scene until it is
    // triggered.
    return AddOverlay("Fade", parent, fadeColor, {{"OpenGame", 0.5f, 1, 0}, {"CloseGame", 0.5f, 0, 1}});
}

}  // namespace content::ui
