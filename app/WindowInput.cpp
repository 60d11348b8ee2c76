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

void WindowInput::Poll(engine::InputState& state) {
    state.typed = std::move(typed_);
    typed_.clear();
    // One change per pointer and per key this frame; later changes of the same one wait, in order.
    bool pointerChanged = false;
    std::set<engine::KeyCode> keysChanged;
    std::deque<Change> waiting;
    for (const Change& c : queue_) {
        const bool pointer = c.kind == Kind::Press || c.kind == Kind::Release;
        if (pointer ? pointerChanged : keysChanged.count(c.key) != 0) {
            waiting.push_back(c);
        } else if (pointer) {
            pointerChanged = true;
            state.pointerHeld = c.kind == Kind::Press;
            state.pointerPosition = c.position;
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
