#pragma once
// Input from a desktop window: the left mouse button and pointer stand for the finger.

#include <deque>
#include <set>
#include <string>

#include "platform/Input.h"

namespace app {

/// Collects a window's events between frames and hands them to the engine one frame at a time:
/// at most one pointer change and one change per key per frame, so a click that went down and
/// up between two frames is still seen as down in one frame and up in the next. Keys and typed
/// text keep the order they came in: text never overtakes a key change that waits, and text that
/// came after a key change waits for the frame after it (a frame's readers take its text before
/// its keys). Pointer motion is not queued: every frame sees the latest position.
class WindowInput : public engine::InputDriver {
public:
    /// The finger goes down at a screen point (game pixels, origin bottom-left).
    void Press(engine::Vector2 position);
    /// The pointer moved (held or not).
    void Move(engine::Vector2 position);
    /// The finger goes up where the pointer is.
    void Release();
    /// A key went down (repeats are ignored).
    void KeyDown(engine::KeyCode key);
    /// A key went up.
    void KeyUp(engine::KeyCode key);
    /// Characters typed; they arrive in a later frame, in order with the keys.
    void Type(const std::string& text);

    /// Applies what happened since the last frame (engine use).
    void Poll(engine::InputState& state) override;

private:
    enum class Kind { Press, Release, KeyDown, KeyUp, Type };
    struct Change {
        Kind kind;
        engine::Vector2 position;
        engine::KeyCode key = engine::KeyCode::None;
        std::string text{};
    };
    std::deque<Change> queue_;
    engine::Vector2 pointer_;
};

}  // namespace app
