#include "app/WindowInput.h"

namespace app {

void WindowInput::Press(engine::Vector2 position) {
    pointer_ = position;
    queue_.push_back({Kind::Press, position});
}

void WindowInput::Move(engine::Vector2 position) { pointer_ = position; }

void WindowInput::Release() { queue_.push_back({Kind::Release, pointer_}); }

void WindowInput::KeyDown(engine::KeyCode key) { queue_.push_back({Kind::KeyDown, {}, key}); }

void WindowInput::KeyUp(engine::KeyCode key) { queue_.push_back({Kind::KeyUp, {}, key}); }

void WindowInput::Type(const std::string& text) {
    if (!text.empty()) queue_.push_back({Kind::Type, {}, engine::KeyCode::None, text});
}

void WindowInput::Poll(engine::InputState& state) {
    // One change per pointer and per key this frame; later changes of the same one wait, in order.
    // Keys and text share one order: once one of them waits, the text and keys behind it wait.
    bool pointerChanged = false;
    bool keyOrTextWaits = false;
    std::set<engine::KeyCode> keysChanged;
    std::deque<Change> waiting;
    for (Change& c : queue_) {
        const bool pointer = c.kind == Kind::Press || c.kind == Kind::Release;
        bool waits;
        if (pointer) waits = pointerChanged;
        else if (c.kind == Kind::Type) waits = keyOrTextWaits || !keysChanged.empty();
        else waits = keyOrTextWaits || keysChanged.count(c.key) != 0;
        if (waits) {
            if (!pointer) keyOrTextWaits = true;
            waiting.push_back(std::move(c));
        } else if (pointer) {
            pointerChanged = true;
            state.pointerHeld = c.kind == Kind::Press;
            state.pointerPosition = c.position;
        } else if (c.kind == Kind::Type) {
            state.typed += c.text;
        } else {
            keysChanged.insert(c.key);
            if (c.kind == Kind::KeyDown) state.keysHeld.insert(c.key);
            else state.keysHeld.erase(c.key);
        }
    }
    queue_ = std::move(waiting);
    // The latest position, unless a press or release still waits to happen where it happened.
    bool pointerPending = false;
    for (const Change& c : queue_) pointerPending = pointerPending || c.kind == Kind::Press || c.kind == Kind::Release;
    if (!pointerChanged && !pointerPending) state.pointerPosition = pointer_;
}

}  // namespace app
