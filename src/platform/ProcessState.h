#pragma once
// The one list of process-wide state: every static that outlives a scene registers how to put
// itself back to its process-start value, so a test can start from a fresh run with one call.

namespace engine {

/// Registry of the resets of process-wide state. The game never resets; tests do, per case.
class ProcessState {
public:
    /// Adds a reset; returns true so that a .cpp can register from a namespace-scope constant.
    static bool Register(void (*reset)());
    /// Runs every registered reset (in no set order: each touches only its own state).
    static void ResetAll();
};

}  // namespace engine
