/*
 * Sends messages through Debug and checks what reaches its three kinds of output: captured
 * entries, stderr and a file. Sinks, the stderr level and the clock are process-wide, so a test
 * that changes one has to put it back.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace engine;

namespace {
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override { Debug::AddSink(capture); }
    void TearDown() override { Debug::RemoveSink(capture); }
    // Created with the fixture object, before SetUp runs, so every test registers a new and empty
    // sink.
    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
};
}  // namespace

TEST_F(LogCapture, RecordsEveryLevelInOrder) {
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    // None is a threshold, not a message level, so this leaves no entry and the count stays at 3.
    Debug::Write(LogLevel::None, "never");
    ASSERT_EQ(capture->entries.size(), 3u);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "two"));
    EXPECT_FALSE(capture->Contains(LogLevel::Info, "two"));
    // Contains compares the whole text, so a prefix does not match.
    EXPECT_FALSE(capture->Contains(LogLevel::Warning, "tw"));
    EXPECT_EQ(capture->Texts(LogLevel::Error), std::vector<std::string>{"three"});
    capture->Clear();
    EXPECT_TRUE(capture->entries.empty());
}

TEST_F(LogCapture, RemovedAndDuplicateSinks) {
    Debug::AddSink(capture);  // added twice: still one copy per entry
    Debug::Log("once");
    EXPECT_EQ(capture->entries.size(), 1u);
    // One removal is enough even after two adds. TearDown removes the sink again, which has to be
    // harmless.
    Debug::RemoveSink(capture);
    Debug::Log("gone");
    EXPECT_EQ(capture->entries.size(), 1u);
}

TEST_F(LogCapture, StderrHonoursItsLevel) {
    // Saved because the level outlives this test and would silence later ones.
    LogLevel before = Debug::StderrLevel();
    Debug::SetStderrLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    Debug::Log("quiet");
    Debug::LogWarning("loud");
    Debug::LogError("louder");
    std::string err = ::testing::internal::GetCapturedStderr();
    Debug::SetStderrLevel(before);
    EXPECT_EQ(err, "[warning] loud\n[error] louder\n");
}

TEST(Log, ParsesLevels) {
    EXPECT_EQ(ParseLogLevel("info"), LogLevel::Info);
    EXPECT_EQ(ParseLogLevel("warning"), LogLevel::Warning);
    EXPECT_EQ(ParseLogLevel("error"), LogLevel::Error);
    EXPECT_EQ(ParseLogLevel("none"), LogLevel::None);
    // Unknown and empty names give no value, leaving the choice of a fallback to the caller.
    EXPECT_EQ(ParseLogLevel("verbose"), std::nullopt);
    EXPECT_EQ(ParseLogLevel(""), std::nullopt);
}

TEST(Log, FileSinkAppendsStampedLines) {
    TempFolder folder;
    std::string path = folder / "pelmora.log";
    // Existing content shows that the sink appends and does not truncate the file.
    ASSERT_TRUE(File::WriteAllText(path, "earlier\n"));
    // A fixed clock makes the time stamp predictable.
    Clock::SetFixed(Clock::UNIX_EPOCH_TICKS);
    {
        // The inner scope lets go of the sink before the file is read back.
        auto sink = std::make_shared<FileLogSink>(path);
        ASSERT_TRUE(sink->isOpen());
        Debug::AddSink(sink);
        Debug::LogWarning("low juice");
        Debug::RemoveSink(sink);
    }
    Clock::UseSystem();
    EXPECT_EQ(File::ReadAllText(path), "earlier\n1970-01-01T00:00:00.000Z WARNING low juice\n");
    // The sink does not create missing folders; it reports that it is not open.
    EXPECT_FALSE(FileLogSink(folder / "missing/pelmora.log").isOpen());
}
