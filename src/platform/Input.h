#pragma once
// Player input: the primary pointer (mouse button 0 or the first touch), keys and typed text.
// A driver feeds it at the start of every frame (Input::BeginFrame, called by the frame loop);
// "went down/up this frame" holds for exactly the frame in which the change took effect.

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// Keys, numbered as the engine numbers them.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  ///< Also the Android back key.
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    Insert = 277, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0 = 323,
};

/// Where a touch is in its life.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen (positions in screen pixels, origin bottom-left).
struct Touch {
    int fingerId = 0;                      ///< Which finger (always 0: one pointer).
    Vector2 position;                      ///< Where the finger is.
    Vector2 deltaPosition;                 ///< Movement since the last frame.
    TouchPhase phase = TouchPhase::Began;  ///< Where the touch is in its life.
    int tapCount = 1;                      ///< Taps in quick succession.
};

/// The raw state a driver writes each frame.
struct InputState {
    bool pointerHeld = false;          ///< Primary button or finger held.
    Vector2 pointerPosition;           ///< Screen pixels, origin bottom-left.
    std::set<KeyCode> keysHeld{};        ///< Keys held down.
    std::string typed{};                 ///< Characters typed during this frame.
};

/// Something that feeds input: a test script, the autoplayer, a window.
class InputDriver {
public:
    /// Drivers are owned through shared_ptr.
    virtual ~InputDriver() = default;
    /// Called once at the start of each frame to bring `state` to this frame's input;
    /// `typed` arrives empty.
    virtual void Poll(InputState& state) = 0;
};

/// Input fed from a script: each call queues a change that takes effect on a later frame.
/// Changes apply in order, one pointer change and one change per key per frame, so a press
/// and a release queued together are seen as down in one frame and up in the next.
class ScriptedInput : public InputDriver {
public:
    /// Puts the finger down at a screen point.
    void Press(Vector2 position);
    /// Moves the pointer (held or not).
    void Move(Vector2 position);
    /// Lifts the finger.
    void Release();
    /// Press and release at a point (down in one frame, up in the next).
    void Tap(Vector2 position) { Press(position); Release(); }
    /// Presses and releases a key (down in one frame, up in the next).
    void Key(KeyCode code) { KeyDown(code); KeyUp(code); }
    /// Puts a key down (held until KeyUp).
    void KeyDown(KeyCode code);
    /// Lets a key go.
    void KeyUp(KeyCode code);
    /// Types text; its characters all arrive in one frame.
    void Type(const std::string& text);
    /// True when nothing is waiting to take effect.
    bool Idle() const { return queue_.empty(); }

    /// Applies this frame's queued changes (engine use).
    void Poll(InputState& state) override;

private:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp, Type };
    struct Step {
        Kind kind;
        Vector2 position;
        KeyCode key = KeyCode::None;
        std::string text;
    };
    std::deque<Step> queue_;
};

/// The engine's input, read by game code.
class Input {
public:
    /// True while mouse button `button` (0: primary, which touches drive too) is held.
    static bool GetMouseButton(int button);
    /// True in the frame in which the button went down.
    static bool GetMouseButtonDown(int button);
    /// True in the frame in which the button went up.
    static bool GetMouseButtonUp(int button);
    /// The pointer position in screen pixels (origin bottom-left), z = 0.
    static Vector3 mousePosition();
    /// Number of touches this frame (1 while a finger is down and in its release frame).
    static int touchCount();
    /// The touch at an index (0 only); a default touch out of range.
    static Touch GetTouch(int index);
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// True in the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame in which the key went up.
    static bool GetKeyUp(KeyCode key);
    /// True while any key or the pointer is held.
    static bool anyKey();
    /// True in a frame in which any key or the pointer went down.
    static bool anyKeyDown();
    /// Characters typed this frame.
    static const std::string& inputString();

    /// Sets the driver asked at the start of each frame (null: input stays as it is).
    static void SetDriver(std::shared_ptr<InputDriver> driver);
    /// The current driver; null when none.
    static InputDriver* driver();
    /// Brings input to the new frame: asks the driver and works out this frame's changes.
    /// Called by the frame loop at the start of every frame.
    static void BeginFrame();
    /// Drops the driver and all state (tests).
    static void Reset();
};

}  // namespace engine
