#pragma once
// A named step sequence of one host: the slot owns at most one running sequence, and running a
// new one stops the one it replaces, so no caller writes stop-then-clear pairs by hand.

#include <utility>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace engine {

/// One job's sequence on its host component; declare it as a member: `SequenceSlot fade{*this};`.
class SequenceSlot {
public:
    /// Binds the slot to the component that hosts its sequences (usually the owner itself).
    explicit SequenceSlot(Component& host) : host_(&host) {}
    SequenceSlot(const SequenceSlot&) = delete;
    SequenceSlot& operator=(const SequenceSlot&) = delete;

    /// Stops the sequence held (when it still runs) and starts `sequence` on the host; the
    /// handle is empty when the host is inactive and the start failed.
    const Coroutine& Run(Sequence sequence) {
        Stop();
        handle_ = host_->StartCoroutine(std::move(sequence));
        return handle_;
    }
    /// Stops the sequence held, when it still runs, and forgets it.
    void Stop() {
        if (!handle_) return;
        host_->StopCoroutine(handle_);
        handle_ = {};
    }
    /// True while the sequence held runs (false once it ended, was stopped or its host disabled).
    bool IsRunning() const { return handle_.IsRunning(); }
    /// Same as IsRunning(): a slot reads true only while its sequence runs.
    explicit operator bool() const { return IsRunning(); }
    /// The handle of the sequence held; empty when none was started since the last stop.
    const Coroutine& Handle() const { return handle_; }

private:
    Component* host_;
    Coroutine handle_;
};

}  // namespace engine
