#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/ProcessState.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct AppState {
    std::string persistentOverride;
    std::string dataOverride;
    std::string createdFolder;  // the data folder already created, so it is made only once
    std::string failedFolder;   // the data folder that could not be made, reported once
    bool fallbackWarned = false;  // the no-HOME fallback folder, reported once
    std::string identifier = "com.quorvel.pelmora";
    bool editor = false;
    bool quit = false;
    std::optional<bool> debugBuild;  // set by tests; unset: the build type decides
};

#ifdef NDEBUG
constexpr bool DEBUG_BUILD_TYPE = false;
#else
constexpr bool DEBUG_BUILD_TYPE = true;
#endif

// The state is built on the first call, so it is ready even when another file's static initialiser
// asks for a setting.
AppState& App() {
    static AppState state;
    return state;
}

// The size check keeps the root folder intact: "/data//" becomes "/data", while "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An unset variable and one set to nothing look the same to callers, so both fall through to the
// next default.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DefaultDataFolder() {
    // XDG rule: a relative $XDG_DATA_HOME is invalid and ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/pelmora";
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home + "/.local/share/pelmora";
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (!App().fallbackWarned) {
        App().fallbackWarned = true;
        Debug::LogWarning("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./pelmora-data");
    }
    return (ec ? fs::path(".") : here).string() + "/pelmora-data";
}

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

FileResult Failure(std::string error) { return {false, std::move(error)}; }

// write() may accept only part of the data, so the loop advances by what was taken and tries
// again; a signal that interrupts it (EINTR) is no failure. On false, errno still holds the cause
// for the caller's message, and part of the data may already be in the file.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The file a symbolic link finally names, which need not exist yet (a save moved aside through
// its link is written anew at the target); nullopt for a loop or an unreadable link.
std::optional<std::string> LinkTarget(const std::string& link) {
    // This succeeds only when the final file exists; the loop below handles a chain whose last
    // name is still free.
    if (auto resolved = File::ResolveLinks(link)) return resolved;
    fs::path at(link);
    std::error_code ec;
    // The hop limit is what ends a loop of links, since each read_symlink in such a loop succeeds.
    for (int hops = 0; hops < 40; ++hops) {
        fs::path next = fs::read_symlink(at, ec);
        if (ec) return std::nullopt;
        // A relative link counts from the folder holding the link: /a/b/save pointing to ../c/save
        // leads to /a/b/../c/save.
        at = next.is_absolute() ? next : at.parent_path() / next;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            // A name that exists here means ResolveLinks failed for some reason other than a
            // missing file, so it is refused. Without an existing parent folder the target could
            // not be created either.
            if (fs::exists(fs::symlink_status(at, ec)) || !fs::is_directory(at.parent_path(), ec)) return std::nullopt;
            return at.string();
        }
    }
    return std::nullopt;
}

// The file a write of path replaces: path itself, or the target of the symbolic link it is;
// nullopt for a looping or broken link.
std::optional<std::string> WriteTarget(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself rather than its target. When it fails, as for a file not yet
    // written, path is used unchanged.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return LinkTarget(path);
    return path;
}

// A bare name such as "save.json" has an empty parent, which stands for the current folder.
std::string FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? std::string(".") : target.parent_path().string();
}

// Name of a temporary beside target, before mkstemp's six unique characters.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }
// Shared by the mkstemp pattern and the length check in RemoveLeftoverTemporaries; if the two
// differed, leftovers would no longer be recognised.
constexpr size_t TEMPORARY_UNIQUE_CHARS = 6;

// Writes into a uniquely named temporary file beside the target, then renames it over the target:
// a crash or full disk at any point leaves either the old file or the complete new one.
FileResult AtomicWrite(const std::string& link, const uint8_t* data, size_t size) {
    // The link is followed first because rename would otherwise replace the link itself and leave
    // its target with the old contents.
    auto resolved = WriteTarget(link);
    if (!resolved) return Failure("cannot write " + link + ": it is a looping or broken symbolic link");
    const std::string& path = *resolved;
    fs::path target(path);
    // The temporary sits in the target's own folder because rename cannot cross file systems. For
    // /d/save.json the pattern is /d/.save.json.tmp-XXXXXX.
    std::string pattern = FolderOf(target) + "/" + TemporaryPrefix(target) + std::string(TEMPORARY_UNIQUE_CHARS, 'X');
    // mkstemp overwrites the X characters in place, so from here on pattern holds the real name of
    // the temporary.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Failure(ErrnoText("cannot create a temporary file for", path));
    const std::string& temp = pattern;
    bool ok = WriteFully(fd, data, size);
    std::string error = ok ? "" : ErrnoText("cannot write", temp);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on a file whose contents were never stored.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("cannot flush", temp);
    }
    // close runs whatever happened before, so the descriptor is released, but its error is kept
    // only if nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Failure(error);
    }
    // Make the rename itself durable.
    int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open or sync the folder is not reported, because the new file is already in place
    // by now.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}
}  // namespace

// ---- Application ----

std::string Application::chosenDataPath() {
    const AppState& app = App();
    return WithoutTrailingSlash(app.persistentOverride.empty() ? DefaultDataFolder() : app.persistentOverride);
}

std::string Application::persistentDataPath() {
    AppState& app = App();
    std::string folder = chosenDataPath();
    if (app.createdFolder != folder) {
        std::string why;
        if (Directory::Create(folder, &why)) {
            app.createdFolder = folder;
        } else if (app.failedFolder != folder) {
            app.failedFolder = folder;
            Debug::LogError("Cannot create the data folder " + folder + ": " + why);
        }
    }
    return folder;
}

void Application::SetPersistentDataPath(const std::string& path) { App().persistentOverride = path; }

// Unlike persistentDataPath, this neither creates the folder nor checks that it exists.
std::string Application::dataPath() {
    const AppState& app = App();
    if (!app.dataOverride.empty()) return WithoutTrailingSlash(app.dataOverride);
    std::string env = EnvOrEmpty("PELMORA_ASSETS");
    if (!env.empty()) return WithoutTrailingSlash(env);
    return PELMORA_ASSETS_DIR;
}

void Application::SetDataPath(const std::string& path) { App().dataOverride = path; }
std::string Application::version() { return PELMORA_VERSION; }
std::string Application::identifier() { return App().identifier; }
void Application::SetIdentifier(const std::string& id) { App().identifier = id; }
bool Application::isEditor() { return App().editor; }
void Application::SetIsEditor(bool editor) { App().editor = editor; }
// An override of false is still an override: value_or falls back to the build type only while
// debugBuild is unset.
bool Application::isDebugBuild() { return App().debugBuild.value_or(DEBUG_BUILD_TYPE); }
void Application::SetIsDebugBuild(bool debug) { App().debugBuild = debug; }
void Application::ResetIsDebugBuild() { App().debugBuild.reset(); }
std::string Application::platform() { return "Android"; }
void Application::Quit() { App().quit = true; }
bool Application::quitRequested() { return App().quit; }
void Application::ClearQuit() { App().quit = false; }

// ---- File ----

namespace {
struct HeldWrite {
    const void* key;
    std::function<void()> write;
};
struct HeldWrites {
    int frames = 0;        // frames being run (a frame may tick a nested one in tests)
    bool running = false;  // the held writes are being run: file calls inside them go straight through
    std::vector<HeldWrite> writes;
};
HeldWrites& Held() {
    static HeldWrites held;
    return held;
}
[[maybe_unused]] const bool HELD_WRITES_REGISTERED = ProcessState::Register([] { Held() = HeldWrites{}; });

// Every file call starts here, so a held write always lands before what the program does next.
void RunHeld() {
    HeldWrites& held = Held();
    if (held.writes.empty() || held.running) return;
    // While they run nothing more is held, and the file calls they make go straight through.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{held.running};
    held.running = true;
    const std::vector<HeldWrite> writes = std::move(held.writes);
    held.writes.clear();
    for (const HeldWrite& w : writes) w.write();
}
}  // namespace

namespace File {

bool HoldUntilFrameEnd(const void* key, std::function<void()> write) {
    HeldWrites& held = Held();
    if (held.frames == 0 || held.running || !key) return false;
    for (HeldWrite& w : held.writes)
        if (w.key == key) {
            w.write = std::move(write);
            return true;
        }
    held.writes.push_back({key, std::move(write)});
    return true;
}

void RunHeldWrites() { RunHeld(); }

void SetFrameRunning(bool running) {
    HeldWrites& held = Held();
    held.frames = std::max(0, held.frames + (running ? 1 : -1));
    if (!running) RunHeld();
}

bool Exists(const std::string& path) {
    RunHeld();
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadAllText(const std::string& path) {
    RunHeld();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read straight into the text at the size the file has (a string stream would copy every
    // byte once more, and grow step by step), then whatever it grew by in the meantime.
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    std::string text(sizeError ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return text;
}

ReadResult ReadBounded(const std::string& path, size_t maxBytes) {
    RunHeld();
    using Status = ReadResult::Status;
    ReadResult result;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return result;
        result.status = Status::Unreadable;
        result.error = ErrnoText("cannot read", path);
        return result;
    }
    result.status = Status::Unreadable;
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) {
        result.error = "cannot read " + path + ": it is a dangling or looping symbolic link";
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = "cannot read " + path + ": it is a folder";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "cannot read " + path + ": it is not a regular file";
        return result;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = ErrnoText("cannot read", path);
        return result;
    }
    const std::string tooLarge = "cannot read " + path + ": it is larger than " + std::to_string(maxBytes) + " bytes";
    if (::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        result.status = Status::TooLarge;
        result.error = tooLarge;
        return result;
    }
    // The size can change under us, so the read itself stops one byte past the bound.
    std::string text;
    char buffer[65536];
    bool failed = false;
    while (text.size() <= maxBytes) {
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    if (failed) result.error = ErrnoText("cannot read", path);
    ::close(fd);
    if (failed) return result;
    if (text.size() > maxBytes) {
        result.status = Status::TooLarge;
        result.error = tooLarge;
        return result;
    }
    result.status = Status::Ok;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> ResolveLinks(const std::string& path) {
    // Given a null buffer, realpath allocates the result itself, so it is copied into a string and
    // then freed.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    ::free(resolved);
    return result;
}

FileResult Rename(const std::string& from, const std::string& to) {
    RunHeld();
    if (::rename(from.c_str(), to.c_str()) != 0) return Failure(ErrnoText("cannot rename " + from + " to", to));
    return {};
}

FileResult WriteAllText(const std::string& path, const std::string& text) {
    RunHeld();
    return AtomicWrite(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

FileResult WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    RunHeld();
    return AtomicWrite(path, bytes.data(), bytes.size());
}

namespace {
// What WriteAllTextUnlessSame last put in each file, with the identity of the file that write
// made; a file replaced, touched or removed since then no longer matches it.
struct Written {
    std::string text;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
};
std::unordered_map<std::string, Written>& LastWritten() {
    static std::unordered_map<std::string, Written> written;
    return written;
}
[[maybe_unused]] const bool LAST_WRITTEN_REGISTERED = ProcessState::Register([] { LastWritten().clear(); });

bool SameFile(const Written& w, const struct stat& info) {
    return w.device == info.st_dev && w.inode == info.st_ino && w.size == info.st_size &&
           w.changed.tv_sec == info.st_ctim.tv_sec && w.changed.tv_nsec == info.st_ctim.tv_nsec;
}
}  // namespace

FileResult WriteAllTextUnlessSame(const std::string& path, const std::string& text) {
    RunHeld();
    auto& written = LastWritten();
    struct stat info {};
    if (auto it = written.find(path);
        it != written.end() && it->second.text == text && ::stat(path.c_str(), &info) == 0 && SameFile(it->second, info))
        return {};
    written.erase(path);
    FileResult result = WriteAllText(path, text);
    if (result && ::stat(path.c_str(), &info) == 0)
        written.emplace(path, Written{text, info.st_dev, info.st_ino, info.st_size, info.st_ctim});
    return result;
}

int OpenForAppend(const std::string& path, std::string& error) {
    RunHeld();
    // Without O_NONBLOCK opening a FIFO waits for a reader, for ever.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = errno == ENXIO ? "cannot append to " + path + ": it is not a regular file"
                               : ErrnoText("cannot append to", path);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot append to " + path + ": it is not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileResult AppendWhole(const std::string& path, const std::string& text) {
    RunHeld();
    std::string openError;
    int fd = OpenForAppend(path, openError);
    if (fd < 0) return Failure(openError);
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    const bool ok = WriteFully(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string error = ok ? "" : ErrnoText("cannot append to", path);
    // Cutting a file back needs no room, so a full disk still gets its fragment removed.
    if (!ok && sized) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size);
    }
    ::close(fd);
    return ok ? FileResult{} : Failure(error);
}

int RemoveLeftoverTemporaries(const std::string& path) {
    RunHeld();
    auto resolved = WriteTarget(path);
    if (!resolved) return 0;
    const fs::path target(*resolved);
    const std::string prefix = TemporaryPrefix(target);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + TEMPORARY_UNIQUE_CHARS || !name.starts_with(prefix)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        removed += fs::remove(it->path(), typeError) ? 1 : 0;
    }
    return removed;
}

FileResult Delete(const std::string& path) {
    RunHeld();
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Failure("cannot delete " + path + ": it is a folder");
    fs::remove(path, ec);
    if (ec) return Failure("cannot delete " + path + ": " + ec.message());
    return {};
}

FileResult Copy(const std::string& from, const std::string& to, bool overwrite) {
    RunHeld();
    if (!overwrite && fs::exists(fs::symlink_status(to)))
        return Failure("cannot copy to " + to + ": it already exists");
    auto bytes = ReadAllText(from);
    if (!bytes) return Failure("cannot copy " + from + ": it is missing or unreadable");
    return WriteAllText(to, *bytes);
}

}  // namespace File

// ---- Directory ----

namespace Directory {

bool Create(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code typeError;
    if (fs::is_directory(path, typeError)) return true;
    if (error) *error = ec ? ec.message() : "a file that is not a folder is in the way";
    return false;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace Directory

// ---- FolderLock ----

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Status FolderLock::Acquire(const std::string& folder, const std::string& fileName, std::string& error) {
    const std::string path = folder + "/" + fileName;
    // A read-only folder that already holds the lock file can still be locked through a read.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = ErrnoText("cannot open the lock file", path);
        return Status::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "cannot use the lock file " + path + ": it is not a regular file";
        return Status::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool busy = errno == EWOULDBLOCK;
        error = ErrnoText("cannot lock", path);
        ::close(fd);
        return busy ? Status::Busy : Status::Failed;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Status::Held;
}

}  // namespace engine
