// A small tmpfs mounted for one test: a disk that can be filled, or a folder that can be made
// read-only in a way that root, too, must respect. Mounting needs root (or CAP_SYS_ADMIN); where it
// is refused, error() says why and the test skips.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

class ScratchMount {
public:
    /// Mounts a tmpfs of `bytes` bytes on `folder` (an existing empty folder).
    ScratchMount(std::string folder, size_t bytes);
    /// Unmounts (lazily, so an open file cannot keep the mount alive).
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    /// True when the tmpfs is mounted.
    bool mounted() const { return mounted_; }
    /// Why the mount or the last change failed; empty when it worked.
    const std::string& error() const { return error_; }
    /// Fills every free byte with the file "filler"; true once a write has met a full disk.
    bool Fill();
    /// Removes the filler so that there is room again.
    void Empty();
    /// Remounts read-only (true) or writable again (false); false when the remount failed.
    bool SetReadOnly(bool readOnly);

private:
    std::string folder_;
    std::string options_;
    bool mounted_ = false;
    std::string error_;
};

/// A way to make a mounted folder refuse writes, and to undo it.
struct WriteBlocker {
    /// What the folder becomes: "a full disk", "a read-only folder".
    const char* name;
    /// Makes the folder refuse writes; false (with the mount's error) when that failed.
    bool (*block)(ScratchMount&);
    /// Gives the folder its room or its write access back.
    bool (*lift)(ScratchMount&);
};

/// A full disk and a read-only folder.
const std::vector<WriteBlocker>& WriteBlockers();

}  // namespace testsupport
