/*
 * Checks file reads, writes, renames, locks and the application's folder lookup against the real
 * file system. A test builds what it needs in a TempFolder, makes its calls and looks at both the
 * reported results and the folder itself, where EntriesIn reveals temporary files left behind.
 * Environment variables, the working directory, chosen paths, log sinks and the frame flag belong
 * to the whole process, so a change to them can reach tests that run later; ScopedEnv undoes its
 * own at the end of its scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/CraftedInput.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Counts direct entries, hidden ones and dangling links included, so a stray temporary whose name
// starts with a dot shows up. A subfolder counts as one.
size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied before the change, because the
    // text getenv points to may not survive setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name has to outlive the object; string literals do.
    const char* name_;
    // No value means the variable was not set before, which differs from being set to empty text:
    // the destructor then removes it.
    std::optional<std::string> old_;
};
}  // namespace

TEST(File, WriteReadRoundTripWithoutLeftovers) {
    TempFolder folder;
    std::string path = folder / "SaveData.json";
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::ReadAllText(path), std::nullopt);
    ASSERT_TRUE(File::WriteAllText(path, "first"));
    // The length is passed because the text holds a zero byte: 6 + 1 + 5 = 12. Without it the
    // string would end after "second".
    ASSERT_TRUE(File::WriteAllText(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(File::ReadAllText(path), std::string("second\0bytes", 12));
    const uint8_t bytes[] = {0, 1, 255};
    ASSERT_TRUE(File::WriteAllBytes(folder / "raw.bin", bytes));
    EXPECT_EQ(File::ReadAllText(folder / "raw.bin"), std::string("\0\1\xff", 3));
    EXPECT_EQ(EntriesIn(folder.path()), 2u);  // no temporary files left behind
    EXPECT_EQ(File::ReadAllText(folder.path()), std::nullopt);  // a folder is not a file
}

TEST(File, OnlyTheCutShortTemporariesOfTheFileAreRemoved) {
    TempFolder folder, elsewhere;
    const std::string path = folder / "SaveData.json";
    ASSERT_TRUE(File::WriteAllText(path, "save"));
    for (const char* name : {".SaveData.json.tmp-a1B2c3", ".SaveData.json.tmp-XXXXXX"})
        ASSERT_TRUE(File::WriteAllText(folder / name, "cut short"));
    // Names that come close but do not fit the pattern of a dot, the file's name, ".tmp-" and six
    // characters: endings of five and seven characters, another file's temporary, the save itself
    // and its .bad copy.
    const std::vector<std::string> kept{"SaveData.json", "SaveData.json.bad", ".SaveData.json.tmp-a1B2c",
                                        ".SaveData.json.tmp-a1B2c3d", ".Settings.json.tmp-a1B2c3"};
    for (const std::string& name : kept) {
        if (name == "SaveData.json") continue;
        ASSERT_TRUE(File::WriteAllText(folder / name, "kept"));
    }
    // The endings "folder" and "link00" have six characters, so these two names do fit; they are
    // kept because they are not regular files.
    fs::create_directory(folder / ".SaveData.json.tmp-folder");
    fs::create_symlink(elsewhere / "other", folder / ".SaveData.json.tmp-link00");

    EXPECT_EQ(File::RemoveLeftoverTemporaries(path), 2);
    for (const std::string& name : kept) EXPECT_TRUE(File::Exists(folder / name)) << name;
    EXPECT_TRUE(Directory::Exists(folder / ".SaveData.json.tmp-folder"));
    EXPECT_TRUE(fs::is_symlink(folder / ".SaveData.json.tmp-link00"));
    EXPECT_EQ(EntriesIn(folder.path()), kept.size() + 2);

    // Through a symbolic link, the temporaries lie beside its target.
    const std::string link = folder / "Linked.json";
    // The target itself does not exist, so the place is found from where the link points. The
    // temporary is the one entry there, which is why the folder ends up empty.
    fs::create_symlink(elsewhere / "target.json", link);
    ASSERT_TRUE(File::WriteAllText(elsewhere / ".target.json.tmp-000000", "cut short"));
    EXPECT_EQ(File::RemoveLeftoverTemporaries(link), 1);
    EXPECT_EQ(EntriesIn(elsewhere.path()), 0u);
}

TEST(File, WriteReplacesTheFileInsteadOfRewritingItInPlace) {
    // A hard link keeps the old file reachable: rewriting in place would change what it shows, while
    // writing a new file and renaming it over the target leaves the old contents whole until the switch.
    TempFolder folder;
    std::string path = folder / "SaveData.json";
    ASSERT_TRUE(File::WriteAllText(path, "old save"));
    fs::create_hard_link(path, folder / "old-link");
    ASSERT_TRUE(File::WriteAllText(path, "new save"));
    EXPECT_EQ(File::ReadAllText(path), "new save");
    EXPECT_EQ(File::ReadAllText(folder / "old-link"), "old save");
}

TEST(File, FailedWritesAreReportedAndKeepTheOldFile) {
    TempFolder folder;
    // A write does not create missing parent folders, and its message names the path that was
    // asked for.
    FileResult missing = File::WriteAllText(folder / "no/such/folder/file.json", "x");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no/such/folder/file.json"), std::string::npos) << missing.error;

    // The rename cannot replace a folder: the write fails and nothing is left behind.
    fs::create_directories(folder / "taken/inner");
    EXPECT_FALSE(File::WriteAllText(folder / "taken", "x"));
    EXPECT_TRUE(Directory::Exists(folder / "taken/inner"));
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(File, WriteIntoReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "read-only folders do not stop root";
    TempFolder folder;
    std::string path = folder / "SaveData.json";
    ASSERT_TRUE(File::WriteAllText(path, "old"));
    // The file itself stays writable, so writing in place would succeed; what fails is making a
    // new file in a folder without write permission.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(File::WriteAllText(path, "new"));
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(File::ReadAllText(path), "old");
}

TEST(File, DeleteAndCopy) {
    TempFolder folder;
    std::string a = folder / "a.txt", b = folder / "b.txt";
    ASSERT_TRUE(File::WriteAllText(a, "A"));
    EXPECT_TRUE(File::Copy(a, b, false));
    EXPECT_EQ(File::ReadAllText(b), "A");
    ASSERT_TRUE(File::WriteAllText(a, "A2"));
    // The last argument allows replacing. Without it an existing target makes the copy fail and
    // keeps its text.
    EXPECT_FALSE(File::Copy(a, b, false));
    EXPECT_EQ(File::ReadAllText(b), "A");
    EXPECT_TRUE(File::Copy(a, b, true));
    EXPECT_EQ(File::ReadAllText(b), "A2");
    EXPECT_FALSE(File::Copy(folder / "missing", b, true));
    EXPECT_TRUE(File::Delete(a));
    EXPECT_FALSE(File::Exists(a));
    // Delete is asked for the file to be gone, so an absent one is a success, while a folder is
    // refused.
    EXPECT_TRUE(File::Delete(a));  // already gone
    EXPECT_FALSE(File::Delete(folder.path()));
}

TEST(Application, PersistentDataPathLookup) {
    TempFolder folder;
    ScopedEnv xdg("XDG_DATA_HOME", (folder / "xdg").c_str());
    ScopedEnv home("HOME", (folder / "home").c_str());
    std::string before = Application::persistentDataPath();
    // From here the folder comes from the environment: an absolute XDG_DATA_HOME first, with the
    // app's own folder created below it.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), folder / "xdg/pelmora");
    EXPECT_TRUE(Directory::Exists(folder / "xdg/pelmora"));
    {
        // A relative XDG_DATA_HOME is passed over in favour of the folder under HOME. The variable
        // is read afresh here, not remembered from the call above.
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(Application::persistentDataPath(), folder / "home/.local/share/pelmora");
    }
    // A chosen path wins over the environment, loses its trailing slash and is created together
    // with its parents.
    Application::SetPersistentDataPath(folder / "chosen/deep/");
    EXPECT_EQ(Application::persistentDataPath(), folder / "chosen/deep");
    EXPECT_TRUE(Directory::Exists(folder / "chosen/deep"));
    Application::SetPersistentDataPath(before);
}

TEST(Application, FactsAndQuit) {
    EXPECT_EQ(Application::platform(), "Android");
    EXPECT_EQ(Application::version(), PELMORA_VERSION);
    EXPECT_EQ(Application::identifier(), "com.quorvel.pelmora");
    EXPECT_FALSE(Application::isEditor());
    {
        // Three sources in order: a path that was set, the environment variable, the folder built
        // in at compile time. The check after this block needs the variable to be unset in the
        // environment the tests run in.
        ScopedEnv assets("PELMORA_ASSETS", "/elsewhere/assets");
        EXPECT_EQ(Application::dataPath(), "/elsewhere/assets");
        Application::SetDataPath("/chosen");
        EXPECT_EQ(Application::dataPath(), "/chosen");
        Application::SetDataPath("");
    }
    EXPECT_EQ(Application::dataPath(), PELMORA_ASSETS_DIR);
    // Quit raises a flag and the process goes on; the flag is cleared so that later tests do not
    // find it raised.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuit();
    EXPECT_FALSE(Application::quitRequested());
}

// ---- bounded reads, renames and symbolic links ----

namespace {
TEST(File, BoundedReadsTellMissingTooLargeAndUnreadableApart) {
    using Status = ReadResult::Status;
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "small", "abc"));
    // Sparse, so a file one byte over the limit takes hardly any disk space.
    testsupport::MakeSparseFile(folder / "huge", MAX_INPUT_FILE_BYTES + 1);
    fs::create_directory(folder / "folder");
    // The name exists though its target does not, which counts as Unreadable; Missing is kept for
    // a name that is not there at all.
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    fs::create_symlink(folder / "loop-b", folder / "loop-a");
    fs::create_symlink(folder / "loop-a", folder / "loop-b");
    fs::create_symlink(folder / "small", folder / "link");
    struct Case {
        const char* name;
        Status status;
        size_t limit = MAX_INPUT_FILE_BYTES;
    };
    // The limit is inclusive: the three bytes of "small" pass with 3 and are TooLarge with 2.
    for (const Case& c : {Case{"small", Status::Ok}, Case{"link", Status::Ok}, Case{"small", Status::Ok, 3},
                          Case{"small", Status::TooLarge, 2}, Case{"huge", Status::TooLarge},
                          Case{"absent", Status::Missing}, Case{"folder", Status::Unreadable},
                          Case{"dangling", Status::Unreadable}, Case{"loop-a", Status::Unreadable}}) {
        const ReadResult read = File::ReadBounded(folder / c.name, c.limit);
        EXPECT_EQ(read.status, c.status) << c.name << " " << read.error;
        // No partial text comes back from a failed read. Missing carries no message, just like Ok,
        // so a caller has to tell it by the status; the other failures name the path.
        EXPECT_EQ(read.text, c.status == Status::Ok ? "abc" : "") << c.name;
        if (c.status == Status::Ok || c.status == Status::Missing) EXPECT_EQ(read.error, "") << c.name;
        else EXPECT_NE(read.error.find(folder / c.name), std::string::npos) << read.error;
    }
}

TEST(File, WritesGoThroughASymbolicLinkToItsTarget) {
    TempFolder folder, elsewhere;
    ASSERT_TRUE(File::WriteAllText(elsewhere / "target", "old"));
    fs::create_symlink(elsewhere / "target", folder / "link");
    ASSERT_TRUE(File::WriteAllText(folder / "link", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(File::ReadAllText(elsewhere / "target"), "new");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
    EXPECT_EQ(EntriesIn(elsewhere.path()), 1u);  // the temporary file was beside the target

    // A link whose target was moved aside names a fresh file there; a loop is refused.
    ASSERT_TRUE(File::Rename(elsewhere / "target", elsewhere / "target.bad"));
    ASSERT_TRUE(File::WriteAllText(folder / "link", "fresh"));
    EXPECT_EQ(File::ReadAllText(elsewhere / "target"), "fresh");
    // The link points to itself, so there is no final target to write to.
    fs::create_symlink(folder / "loop", folder / "loop");
    EXPECT_FALSE(File::WriteAllText(folder / "loop", "x"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "loop")));
}

TEST(File, RenameReplacesAnOlderFileButNotAFolder) {
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "a", "new"));
    ASSERT_TRUE(File::WriteAllText(folder / "a.bad", "old"));
    ASSERT_TRUE(File::Rename(folder / "a", folder / "a.bad"));
    EXPECT_FALSE(File::Exists(folder / "a"));
    EXPECT_EQ(File::ReadAllText(folder / "a.bad"), "new");
    ASSERT_TRUE(File::WriteAllText(folder / "b", "keep"));
    // Even an empty folder is not replaced; the source keeps its name and text, and the error
    // names it.
    fs::create_directory(folder / "b.bad");
    FileResult result = File::Rename(folder / "b", folder / "b.bad");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(folder / "b"), std::string::npos);
    EXPECT_EQ(File::ReadAllText(folder / "b"), "keep");
}
}  // namespace

// A FIFO (or a device) where a log or analytics file should be is refused at once: opening it for
// writing would wait for a reader that never comes.
TEST(File, AppendingRefusesWhatIsNotARegularFileWithoutWaiting) {
    TempFolder folder;
    const std::string fifo = folder / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const FileResult appended = File::AppendWhole(fifo, "{}\n");
    EXPECT_FALSE(appended);
    EXPECT_EQ(appended.error, "cannot append to " + fifo + ": it is not a regular file");
    // The log sink follows the same rule. Its constructor does not throw: the sink stays closed
    // and keeps the reason.
    const FileLogSink log(fifo);
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(log.openError(), "cannot append to " + fifo + ": it is not a regular file");
    EXPECT_TRUE(File::AppendWhole(folder / "plain.jsonl", "{}\n"));
}

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    TempFolder folder;
    std::string error;
    {
        FolderLock first;
        ASSERT_EQ(first.Acquire(folder.path(), "app.lock", error), FolderLock::Status::Held) << error;
        // Both locks are in one process, so the lock has to belong to the object holding it; one
        // tied to the process would let the second in.
        FolderLock second;
        EXPECT_EQ(second.Acquire(folder.path(), "app.lock", error), FolderLock::Status::Busy);
    }
    FolderLock again;
    EXPECT_EQ(again.Acquire(folder.path(), "app.lock", error), FolderLock::Status::Held) << error;
    // A pipe in the lock file's place is reported as Failed and not as Busy, since no other holder
    // is involved.
    ASSERT_EQ(::mkfifo((folder / "fifo.lock").c_str(), 0644), 0);
    FolderLock onAFifo;
    EXPECT_EQ(onAFifo.Acquire(folder.path(), "fifo.lock", error), FolderLock::Status::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(Application, TheFallbackFolderWithoutHomeIsReportedOnce) {
    TempFolder folder;
    const fs::path before = fs::current_path();
    // Without either variable the folder is made below the working directory, so that is moved
    // into the temporary folder first.
    fs::current_path(folder.path());
    auto log = std::make_shared<CaptureLogSink>();
    Debug::AddSink(log);
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        Application::SetPersistentDataPath("");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Application::persistentDataPath(), folder / "pelmora-data");
    }
    Debug::RemoveSink(log);
    fs::current_path(before);
    EXPECT_LE(log->Texts(LogLevel::Warning).size(), 1u);  // an earlier test may have been told already
}

TEST(File, WritesHeldInAFrameRunOnceBeforeTheNextFileCallOrLogLineOrAtTheFrameEnd) {
    TempFolder folder;
    const std::string other = folder / "other.txt";
    std::vector<std::string> ran;
    // The addresses serve as keys, so both values may be 0. hold takes the key by reference
    // because a copy would have another address.
    const int first = 0, second = 0;
    auto hold = [&](const int& key, std::string what) {
        return File::HoldUntilFrameEnd(&key, [&ran, what] { ran.push_back(what); });
    };
    EXPECT_FALSE(hold(first, "outside a frame"));  // the caller writes at once

    struct Case {
        const char* name;
        std::function<void()> next;  // what comes after the holds, still in the frame; null: the frame ends
    };
    for (const Case& c : {Case{"the frame's end", nullptr},
                          Case{"a write", [&] { ASSERT_TRUE(File::WriteAllText(other, "x")); }},
                          Case{"a read", [&] { File::ReadBounded(other, 10); }},
                          Case{"an append", [&] { ASSERT_TRUE(File::AppendWhole(other, "y")); }},
                          Case{"a log line", [] { Debug::LogWarning("next"); }}}) {
        SCOPED_TRACE(c.name);
        ran.clear();
        File::SetFrameRunning(true);
        ASSERT_TRUE(hold(first, "first, older"));
        ASSERT_TRUE(hold(second, "second"));
        ASSERT_TRUE(hold(first, "first"));  // the same write: its first place, the newest function
        EXPECT_TRUE(ran.empty());
        if (c.next) {
            c.next();
            EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
        }
        // Held functions are used up by their first run: when next has already set them off,
        // ending the frame adds nothing to the list. Without next, this call is what runs them.
        File::SetFrameRunning(false);
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    }
}
