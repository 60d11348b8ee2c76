// The application's folders and facts, and whole-file reads and crash-safe writes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace engine {

/// Facts about the running application and its folders.
class Application {
public:
    /// The data folder (no trailing slash), created with its parents on first use: the folder set by
    /// SetPersistentDataPath, else $XDG_DATA_HOME/pelmora, else $HOME/.local/share/pelmora.
    static std::string persistentDataPath();
    /// The folder persistentDataPath names, without creating it or reporting anything about it.
    static std::string chosenDataPath();
    /// Sets the data folder (the program's --data-dir); an empty path restores the default lookup.
    static void SetPersistentDataPath(const std::string& path);
    /// The assets folder: SetDataPath, else $PELMORA_ASSETS, else the build's assets folder.
    static std::string dataPath();
    /// Sets the assets folder; an empty path restores the default lookup.
    static void SetDataPath(const std::string& path);
    /// The build's version text.
    static std::string version();
    /// The application identifier (a setting, default "com.quorvel.pelmora").
    static std::string identifier();
    /// Changes the application identifier.
    static void SetIdentifier(const std::string& id);
    /// True when running inside the editor (default false).
    static bool isEditor();
    /// Sets the editor flag (tests and tools).
    static void SetIsEditor(bool editor);
    /// True in a debug build (the build type, unless SetIsDebugBuild changed it); developer tools
    /// check it before they act.
    static bool isDebugBuild();
    /// Overrides the debug-build flag (tests); ResetIsDebugBuild goes back to the build type.
    static void SetIsDebugBuild(bool debug);
    /// Goes back to the build type's answer for isDebugBuild.
    static void ResetIsDebugBuild();
    /// The platform's name: "Android".
    static std::string platform();
    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    /// True once Quit was called (read by the frame loop).
    static bool quitRequested();
    /// Forgets a quit request (tests, restarts).
    static void ClearQuit();
};

/// Outcome of a file operation: ok, or an error text saying what failed.
struct FileResult {
    /// True on success.
    bool ok = true;
    /// What failed, naming the path; empty on success.
    std::string error;
    /// True on success.
    explicit operator bool() const { return ok; }
};

/// Largest outside file that is read (save, settings, remote configuration, advert settings):
/// 16 MiB, far above any real one; a longer file is refused without being read whole.
inline constexpr size_t MAX_INPUT_FILE_BYTES = size_t{16} << 20;

/// Outcome of a bounded read.
struct ReadResult {
    /// What the read found.
    enum class Status { Ok, Missing, TooLarge, Unreadable };
    /// Ok (text holds the file), Missing (nothing at the path), TooLarge or Unreadable.
    Status status = Status::Missing;
    /// The file's bytes when status is Ok.
    std::string text;
    /// Why the read failed, naming the path; empty when Ok or Missing.
    std::string error;
};

namespace File {
/// True when path names an existing regular file.
bool Exists(const std::string& path);
/// The whole file as bytes in a string; nullopt when missing or unreadable.
std::optional<std::string> ReadAllText(const std::string& path);
/// Reads a file of at most maxBytes, never more than maxBytes + 1 bytes of it; a folder, a dangling
/// or looping symbolic link, or a file that cannot be opened is Unreadable.
ReadResult ReadBounded(const std::string& path, size_t maxBytes);
/// The file path finally names, symbolic links followed; nullopt for a dangling link or a loop.
std::optional<std::string> ResolveLinks(const std::string& path);
/// Renames from to to in one atomic step (same folder), replacing a file at to; reports failure.
FileResult Rename(const std::string& from, const std::string& to);
/// Replaces the file with text atomically (temporary file, flush, fsync, rename); a symbolic link is
/// written through to its target, in the target's folder; reports failure.
FileResult WriteAllText(const std::string& path, const std::string& text);
/// Like WriteAllText, except that nothing is written (and it succeeds) when text equals what this
/// function last wrote to path and the file there is still the one that write made (same file,
/// size and change time); a save that changed nothing then costs no flush.
FileResult WriteAllTextUnlessSame(const std::string& path, const std::string& text);
/// Replaces the file with bytes atomically, like WriteAllText.
FileResult WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
/// Appends text to the file (created when missing) in one piece: when the disk fills part way, what
/// was written is cut off again, so the file never ends in a fragment of text; reports failure.
/// Anything but a regular file (a FIFO, a device, a folder) is refused without waiting on it.
FileResult AppendWhole(const std::string& path, const std::string& text);
/// Opens the regular file at path for appending (created when missing) and returns its descriptor;
/// anything else, a FIFO or a device included, is refused at once with -1 and error set.
int OpenForAppend(const std::string& path, std::string& error);
/// Removes the temporary files that writes of path cut short (the process killed between creating
/// and renaming them) left beside it, or beside its link target; returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& path);
/// Removes the file; succeeds when it is gone afterwards (also when it never existed).
FileResult Delete(const std::string& path);
/// Copies a file; fails when to exists and overwrite is false. The target is replaced atomically.
FileResult Copy(const std::string& from, const std::string& to, bool overwrite);

/// Holds `write` until the end of the frame being run, so that a record saved several times in
/// one frame is written once; a second hold of the same `key` in the frame replaces the first
/// one's write and keeps its place. Held writes run, in the order first held, before
/// any file is read or changed through File, before any log line, and at the frame's end, so that
/// nothing outside the program can tell that they waited. False, holding nothing, when no frame
/// runs: the caller writes at once.
bool HoldUntilFrameEnd(const void* key, std::function<void()> write);
/// Runs the held writes now (a no-op while they run); called by the engine at each frame's end.
void RunHeldWrites();
/// Marks the start (true) and end (false) of a frame in which writes may be held (engine use; the
/// end runs the held writes).
void SetFrameRunning(bool running);
}  // namespace File

namespace Directory {
/// Creates the folder and its parents; true when it exists afterwards. When it does not, error
/// (when given) says why.
bool Create(const std::string& path, std::string* error = nullptr);
/// True when path names an existing folder.
bool Exists(const std::string& path);
}  // namespace Directory

/// An exclusive advisory lock (flock) on a lock file in a folder, held while the object lives. The
/// kernel drops it with the process, so a killed run never leaves the folder locked.
class FolderLock {
public:
    /// What Acquire found.
    enum class Status { Held, Busy, Failed };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    /// Locks `folder/fileName` without waiting: Held, Busy (another process holds it) or Failed
    /// (the lock file cannot be opened; error says why).
    Status Acquire(const std::string& folder, const std::string& fileName, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace engine
