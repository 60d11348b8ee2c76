/*
 * Sends each message to stderr, if its level is high enough, and to the added sinks whatever its
 * level. Log, LogWarning and LogError meet in Debug::Write, which first runs the held file writes,
 * then prints, then walks a copy of the sink list. That list and the stderr threshold live in one
 * process-wide LogState; the debug-build flag is kept apart and registers its own reset with
 * ProcessState.
 */
#include "platform/Log.h"

#include <algorithm>

#include <unistd.h>

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ProcessState.h"

namespace engine {

namespace {
struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel stderrLevel = LogLevel::Warning;
};

// Built on first use, so a message logged while other statics are still being initialised finds a
// ready state.
LogState& State() {
    static LogState state;
    return state;
}

const char* UpperName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
        case LogLevel::None: break;
    }
    return "NONE";
}
}  // namespace

// Compares exactly against LogLevelName, so the two stay inverse: "error" gives Error, but "Error"
// gives nullopt.
std::optional<LogLevel> ParseLogLevel(std::string_view text) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::None})
        if (text == LogLevelName(level)) return level;
    return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: break;
    }
    return "none";
}

FileLogSink::FileLogSink(const std::string& path) {
    const int fd = File::OpenForAppend(path, openError_);
    if (fd < 0) return;
    // On success the stream owns fd and fclose closes both; on failure fd is still open and has to
    // be closed by hand.
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        openError_ = "cannot append to " + path;
    }
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::string stamp = Clock::FormatIso8601(Clock::UtcNowTicks());
    std::fprintf(file_, "%s %s %.*s\n", stamp.c_str(), UpperName(level), static_cast<int>(text.size()), text.data());
    std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) { entries.emplace_back(level, std::string(text)); }

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return entry.first == level && entry.second == text; });
}

std::vector<std::string> CaptureLogSink::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& [entryLevel, text] : entries)
        if (entryLevel == level) texts.push_back(text);
    return texts;
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
    // None is the highest value and would pass every stderr threshold below, so it has to leave
    // here.
    if (level == LogLevel::None) return;
    // A line written after a save was asked for comes after that save on disk too.
    File::RunHeldWrites();
    LogState& state = State();
    if (level >= state.stderrLevel) {
        std::string_view name = LogLevelName(level);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(text.size()), text.data());
    }
    // A copy, so a sink may add or remove sinks while it writes.
    auto sinks = state.sinks;
    // The copied pointers keep a sink alive even if an earlier one removes it: a removed sink
    // still gets this entry, an added one starts with the next.
    for (const auto& sink : sinks) sink->Write(level, text);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& sinks = State().sinks;
    // Write calls through each pointer without a test, so null is kept out here.
    if (!sink || std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) return;
    sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
LogLevel Debug::StderrLevel() { return State().stderrLevel; }

}  // namespace engine

namespace engine {

namespace {
#ifdef NDEBUG
constexpr bool COMPILED_AS_DEBUG = false;
#else
constexpr bool COMPILED_AS_DEBUG = true;
#endif
bool debugBuild = COMPILED_AS_DEBUG;
// Initialising this constant is what registers the callback, which puts back the compiled-in
// value.
const bool debugBuildRegistered = ProcessState::Register([] { debugBuild = COMPILED_AS_DEBUG; });
}  // namespace

bool Debug::isDebugBuild() { return debugBuild; }

void Debug::SetDebugBuild(bool value) { debugBuild = value; }

}  // namespace engine
