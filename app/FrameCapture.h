#pragma once
// --capture: the main camera's picture every N frames, written as numbered PNG files.

#include <string>

#include "platform/ScreenCapture.h"

namespace app {

/// Writes "frame_NNNNNN.png" (the frame number, six digits at least) into a folder every N frames.
/// A folder or file that cannot be written gives one error line naming the path, and capturing
/// stops while the run goes on.
class FrameCapture {
public:
    /// Captures into `folder` (created when missing) every `every` frames (at least 1).
    FrameCapture(std::string folder, long long every);
    /// Called after each frame with the number of frames run so far.
    void AfterFrame(long long frame);
    /// Pictures written so far.
    int written() const { return written_; }
    /// False once a write failed.
    bool active() const { return active_; }

    /// The file name of a frame's picture.
    static std::string FileName(long long frame);

private:
    std::string folder_;
    long long every_;
    bool active_ = true;
    int written_ = 0;
    engine::ScreenCapture capture_;
};

}  // namespace app
