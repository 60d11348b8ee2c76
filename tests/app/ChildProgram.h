// The built pelmora program run as a child process (fork and exec), its standard output read
// line by line through a pipe, so that a test can watch it and kill it at a moment of its choosing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace apptest {

class ChildProgram {
public:
    /// Starts PELMORA_PROGRAM with args; its standard error goes to errorPath (created anew).
    ChildProgram(const std::vector<std::string>& args, const std::string& errorPath);
    /// Kills and reaps the child if it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    /// True when the child was started.
    bool started() const { return pid_ > 0; }
    /// Reads output for up to `time`; false once the output has ended (the child closed it).
    bool ReadFor(std::chrono::microseconds time);
    /// Kills the child with SIGKILL, reaps it and reads what it had written before.
    void Kill();
    /// Reads all output, waits for the child to end and returns its exit status (128 + signal
    /// when a signal ended it).
    int Wait();
    /// The complete lines read so far, without their newlines.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void ReadAvailable(int timeoutMs);
    int Reap();

    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace apptest
