// The engine log: Debug::Log/LogWarning/LogError fan out to the stderr sink and to added sinks.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Severity of a log entry; None as a minimum level silences a sink.
enum class LogLevel { Info, Warning, Error, None };

/// "info", "warning", "error" or "none" to a level; nullopt for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view text);
/// The lower-case name of a level ("warning").
std::string_view LogLevelName(LogLevel level);

/// Receives every log entry; added with Debug::AddSink.
class LogSink {
public:
    /// Sinks are owned through shared pointers.
    virtual ~LogSink() = default;
    /// Called once per entry, in the order the entries were logged.
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// Appends "ISO-time LEVEL text" lines to a file, flushing each line.
class FileLogSink : public LogSink {
public:
    /// Opens path for appending (a regular file only: a FIFO or a device is refused rather than
    /// waited on); check isOpen() and openError() for failure.
    explicit FileLogSink(const std::string& path);
    /// Closes the file.
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    /// True when the file could be opened.
    bool isOpen() const { return file_ != nullptr; }
    /// Why the file could not be opened, naming the path; empty when it is open.
    const std::string& openError() const { return openError_; }
    /// Appends one line stamped with the current clock time.
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* file_ = nullptr;
    std::string openError_;
};

/// Keeps every entry in memory so tests can assert exact texts.
class CaptureLogSink : public LogSink {
public:
    /// Every entry so far, oldest first.
    std::vector<std::pair<LogLevel, std::string>> entries;

    /// Stores the entry.
    void Write(LogLevel level, std::string_view text) override;
    /// True when an entry with exactly this level and text was logged.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Texts of the entries of one level, oldest first.
    std::vector<std::string> Texts(LogLevel level) const;
    /// Forgets all entries.
    void Clear() { entries.clear(); }
};

/// The static log facade the game calls.
class Debug {
public:
    /// Logs an informational message.
    static void Log(std::string_view text);
    /// Logs a warning.
    static void LogWarning(std::string_view text);
    /// Logs an error.
    static void LogError(std::string_view text);
    /// Logs at a chosen level (None logs nothing).
    static void Write(LogLevel level, std::string_view text);
    /// True in a debug build (one compiled without NDEBUG), unless a test set otherwise.
    static bool isDebugBuild();
    /// Makes isDebugBuild answer `value` until the process state is reset (tests).
    static void SetDebugBuild(bool value);

    /// Adds a sink that receives all later entries (adding the same sink twice has no effect).
    static void AddSink(std::shared_ptr<LogSink> sink);
    /// Removes a previously added sink.
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Minimum level written to stderr as "[level] text" (default Warning).
    static void SetStderrLevel(LogLevel level);
    /// The current stderr minimum level.
    static LogLevel StderrLevel();
};

}  // namespace engine
