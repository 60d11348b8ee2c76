/*
 * Provides the centred boxes, labels and buttons that several page layouts are assembled from.
 * Both public button makers run through one template, which places a rectangle with Centered, adds
 * the picture and the click handler, and puts the text on top with Label. The results are raw
 * pointers to components in the scene tree, which callers store or adjust further.
 */
#include "content/layout/MetaLayoutParts.h"

#include <utility>

#include "content/UiBuild.h"

namespace content::meta {

namespace {
const engine::Color BUTTON_COLOR{0.13f, 0.55f, 0.22f, 1.0f};
// A colour of its own sets advert buttons apart from ordinary ones.
const engine::Color AD_BUTTON_COLOR{0.95f, 0.6f, 0.15f, 1.0f};
const engine::Color LABEL_COLOR{1, 1, 1, 1};

// B is the component to add; it must offer targetGraphic and onClick as engine::Button does. The
// caller gets the exact type back and can set its extra fields without a cast.
template <class B>
B* AddButton(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vector2 size,
             engine::Vector2 position, engine::Color color, std::function<void()> onClick) {
    engine::RectTransform* rect = Centered(name, parent, size, position);
    engine::Image* image = ui::AddImage(*rect, "ui_button", color);
    auto* button = rect->gameObject().template AddComponent<B>();
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onClick));
    // The label box is as large as the button and has no offset, so the text shares the button's
    // centre.
    Label("Label", &rect->gameObject().transform(), label, 48, size, {0, 0});
    return button;
}
}  // namespace

// Offsets count from the parent's centre with y upwards: {0, -560} is 560 below the middle.
engine::RectTransform* Centered(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position) {
    engine::RectTransform* rect = ui::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 position) {
    engine::Text* label = ui::AddText(*Centered(name, parent, size, position), text, fontSize);
    // White is only the starting colour; the text is returned so that a caller can repaint it, as
    // the random offer does for its pale bubble.
    label->color = LABEL_COLOR;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           engine::Vector2 size, engine::Vector2 position, std::function<void()> onClick) {
    return AddButton<engine::Button>(name, parent, label, size, position, BUTTON_COLOR, std::move(onClick));
}

WatchAdButton* MakeAdButton(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& place, engine::Vector2 size, engine::Vector2 position,
                            std::function<void()> onClick) {
    auto* button = AddButton<WatchAdButton>(name, parent, label, size, position, AD_BUTTON_COLOR, std::move(onClick));
    button->adKey = place;
    engine::Transform* root = &button->gameObject().transform();
    // Both holders share one spot near the right edge: for a width of 520 the centre is at 520 / 2
    // - 40 = 220, so the 60 wide box ends at 250, 10 short of the edge. A button narrower than 80
    // would push them left of its centre.
    button->loadingHolder = &Centered("Loading", root, {60, 60}, {size.x / 2 - 40, 0})->gameObject();
    button->contentHolder = &Centered("Ready", root, {60, 60}, {size.x / 2 - 40, 0})->gameObject();
    return button;
}

}  // namespace content::meta
