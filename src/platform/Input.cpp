/*
 * Turns the input a driver supplies into per-frame answers about the pointer, keys and typed text.
 * BeginFrame saves the previous state and then lets the driver update the current one; the query
 * methods compare the two, so their answers hold until the next BeginFrame. ScriptedInput is a
 * driver that queues steps and releases them over as many frames as needed for each change to be
 * visible.
 */
#include "platform/Input.h"

namespace engine {

// ---------------------------------------------------------------- scripted driver

void ScriptedInput::Press(Vector2 position) { queue_.push_back({Kind::Press, position, KeyCode::None, {}}); }
void ScriptedInput::Move(Vector2 position) { queue_.push_back({Kind::Move, position, KeyCode::None, {}}); }
void ScriptedInput::Release() { queue_.push_back({Kind::Release, {}, KeyCode::None, {}}); }
void ScriptedInput::KeyDown(KeyCode code) { queue_.push_back({Kind::KeyDown, {}, code, {}}); }
void ScriptedInput::KeyUp(KeyCode code) { queue_.push_back({Kind::KeyUp, {}, code, {}}); }
void ScriptedInput::Type(const std::string& text) { queue_.push_back({Kind::Type, {}, KeyCode::None, text}); }

void ScriptedInput::Poll(InputState& state) {
    // Apply steps in order until one would undo a change made in this frame: that one (and
    // everything after it) waits for the next frame, so each change is seen for a whole frame.
    bool pointerChanged = false;
    std::set<KeyCode> keysChanged;
    while (!queue_.empty()) {
        Step& s = queue_.front();
        switch (s.kind) {
            case Kind::Press:
            case Kind::Release: {
                const bool down = s.kind == Kind::Press;
                // A press while already held, or a release while already up, changes nothing and
                // so does not use up the frame's one pointer change.
                if (down != state.pointerHeld) {
                    // Returning leaves the step at the front of the queue. Press, Release, Press
                    // therefore takes three frames: down, up, down.
                    if (pointerChanged) return;
                    pointerChanged = true;
                    state.pointerHeld = down;
                }
                if (down) state.pointerPosition = s.position;
                break;
            }
            case Kind::Move:
                // This holds after a release too, so the pointer stays where it was let go for
                // that frame.
                if (pointerChanged) return;  // a press is seen where it happened
                state.pointerPosition = s.position;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const bool down = s.kind == Kind::KeyDown;
                if (down != (state.keysHeld.count(s.key) != 0)) {
                    // A second change to the same key also holds back the steps behind it, even
                    // those for other keys, which keeps the script in order.
                    if (keysChanged.count(s.key)) return;
                    keysChanged.insert(s.key);
                    if (down)
                        state.keysHeld.insert(s.key);
                    else
                        state.keysHeld.erase(s.key);
                }
                break;
            }
            case Kind::Type:
                // Consecutive Type steps join up within one frame; BeginFrame clears the text
                // before the next Poll.
                state.typed += s.text;
                break;
        }
        queue_.pop_front();
    }
}

// ---------------------------------------------------------------- input

namespace {
// Holds this frame's state beside the previous frame's pointer and keys; "went down" and "went up"
// are worked out from the difference and not stored.
struct InputData {
    std::shared_ptr<InputDriver> driver;
    InputState state;
    bool wasHeld = false;
    Vector2 lastPosition;
    std::set<KeyCode> lastKeys;
};
InputData& Data() {
    static InputData d;
    return d;
}
bool Down() { return Data().state.pointerHeld && !Data().wasHeld; }
bool Up() { return !Data().state.pointerHeld && Data().wasHeld; }
}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && Data().state.pointerHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Down(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Up(); }
Vector3 Input::mousePosition() { return Vector3(Data().state.pointerPosition); }

// The release frame still counts as a touch, so that GetTouch can report Ended.
int Input::touchCount() { return (Data().state.pointerHeld || Up()) ? 1 : 0; }

Touch Input::GetTouch(int index) {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    const InputData& d = Data();
    t.position = d.state.pointerPosition;
    t.deltaPosition = d.state.pointerPosition - d.lastPosition;
    if (Down())
        t.phase = TouchPhase::Began;
    else if (Up())
        t.phase = TouchPhase::Ended;
    else
        t.phase = t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    // The pointer may have jumped here while up: a tap at (300, 200) after one at (0, 0) would
    // otherwise look like a drag of that length.
    if (t.phase == TouchPhase::Began) t.deltaPosition = {0, 0};
    return t;
}

bool Input::GetKey(KeyCode key) { return Data().state.keysHeld.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return GetKey(key) && !Data().lastKeys.count(key); }
bool Input::GetKeyUp(KeyCode key) { return !GetKey(key) && Data().lastKeys.count(key); }

bool Input::anyKey() { return Data().state.pointerHeld || !Data().state.keysHeld.empty(); }
bool Input::anyKeyDown() {
    if (Down()) return true;
    // One newly held key is enough, even while others have been down for several frames.
    for (KeyCode k : Data().state.keysHeld)
        if (!Data().lastKeys.count(k)) return true;
    return false;
}

const std::string& Input::inputString() { return Data().state.typed; }

void Input::SetDriver(std::shared_ptr<InputDriver> driver) { Data().driver = std::move(driver); }
InputDriver* Input::driver() { return Data().driver.get(); }

void Input::BeginFrame() {
    InputData& d = Data();
    // The old state must be saved before Poll changes it, or no press or release would ever show.
    // With no driver both sides become equal, so held keys stay held but nothing counts as newly
    // pressed.
    d.wasHeld = d.state.pointerHeld;
    d.lastPosition = d.state.pointerPosition;
    d.lastKeys = d.state.keysHeld;
    d.state.typed.clear();
    if (d.driver) d.driver->Poll(d.state);
}

// Assigning a fresh InputData clears the previous-frame values as well, so no release is reported
// for what was held.
void Input::Reset() { Data() = InputData{}; }

}  // namespace engine
