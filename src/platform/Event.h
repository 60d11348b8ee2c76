#pragma once
// A list of listeners that game code invokes, as UI buttons and toggles do on click.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Listeners called in the order they were added. Invoke works on a snapshot, so listeners may
/// add or remove listeners (or clear the event) while it runs; the change applies to the next Invoke.
template <class... Args>
class Event {
public:
    /// What a listener is: a function taking the event's arguments.
    using Listener = std::function<void(Args...)>;
    /// Identifies one added listener for RemoveListener; never 0.
    using Handle = std::uint64_t;

    /// Adds a listener and returns its handle (an empty function is ignored and gives 0).
    Handle AddListener(Listener listener) {
        if (!listener) return 0;
        const Handle h = ++lastHandle_;
        listeners_.push_back({h, std::move(listener)});
        return h;
    }
    /// Removes the listener with this handle; false when there is none.
    bool RemoveListener(Handle handle) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->handle == handle) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    /// Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Number of listeners.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    /// Calls every listener with the arguments, in the order they were added.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        Handle handle;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Handle lastHandle_ = 0;
};

}  // namespace engine
