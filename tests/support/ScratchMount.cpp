/*
 * Gives tests a small tmpfs whose writes can be made to fail on demand and then work again. The
 * constructor mounts it over an existing folder and the destructor detaches it. In between, writes
 * are blocked by filling the space or by remounting read-only, and WriteBlockers pairs each way
 * with its undo so that one test can loop over both. Failures are kept as text in error_, not
 * thrown.
 */
#include "support/ScratchMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace testsupport {

ScratchMount::ScratchMount(std::string folder, size_t bytes)
    : folder_(std::move(folder)), options_("size=" + std::to_string(bytes) + ",mode=0700") {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0) mounted_ = true;
    else error_ = "cannot mount a tmpfs on " + folder_ + ": " + std::strerror(errno);
}

ScratchMount::~ScratchMount() {
    // MNT_DETACH lets the unmount succeed even while a file there is still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool ScratchMount::Fill() {
    const std::string path = folder_ + "/filler";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    // Big pieces first, then single bytes, so that not even a short write still fits.
    std::vector<char> block(64 * 1024, 'x');
    bool full = false;
    for (size_t piece : {block.size(), size_t{1}}) {
        while (true) {
            ssize_t written = ::write(fd, block.data(), piece);
            if (written > 0) continue;
            if (written < 0 && errno == EINTR) continue;
            // Only ENOSPC counts as full; any other error ends the loop with false.
            full = written < 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    if (!full) error_ = "filling " + path + " did not end on a full disk";
    return full;
}

void ScratchMount::Empty() { ::unlink((folder_ + "/filler").c_str()); }

bool ScratchMount::SetReadOnly(bool readOnly) {
    // A remount replaces the flags, so nosuid and nodev are repeated.
    unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", flags, options_.c_str()) == 0) return true;
    error_ = "cannot remount " + folder_ + ": " + std::strerror(errno);
    return false;
}

const std::vector<WriteBlocker>& WriteBlockers() {
    static const std::vector<WriteBlocker> blockers{
        {"a full disk", [](ScratchMount& m) { return m.Fill(); }, [](ScratchMount& m) { m.Empty(); return true; }},
        {"a read-only folder", [](ScratchMount& m) { return m.SetReadOnly(true); },
         [](ScratchMount& m) { return m.SetReadOnly(false); }},
    };
    return blockers;
}

}  // namespace testsupport
