/*
 * Starts a program with its standard output on a pipe and turns the bytes read into whole lines.
 * Reading goes through one poll-and-read step, which closes the pipe at its end; killing and
 * waiting both drain the pipe and reap the child, after which the object holds no process.
 */
#include "app/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace apptest {

ChildProgram::ChildProgram(const std::vector<std::string>& args, const std::string& errorPath) {
    // Everything the child needs is made before the fork: after it, only exec-safe calls.
    std::vector<std::string> words{PELMORA_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copies made by dup2 lack that
    // flag and stay open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    const int errorFd = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = ::fork();
    if (pid_ == 0) {
        if (::dup2(pipeEnds[1], STDOUT_FILENO) < 0 || (errorFd >= 0 && ::dup2(errorFd, STDERR_FILENO) < 0)) _exit(126);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(pipeEnds[1]);
    if (errorFd >= 0) ::close(errorFd);
    if (pid_ < 0) {
        ::close(pipeEnds[0]);
        return;
    }
    out_ = pipeEnds[0];
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0) Kill();
    if (out_ >= 0) ::close(out_);
}

void ChildProgram::ReadAvailable(int timeoutMs) {
    if (out_ < 0) return;
    pollfd wait{out_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return;
    if (got <= 0) {
        // The output ended; a last line without its newline was cut off and is not counted.
        ::close(out_);
        out_ = -1;
        return;
    }
    partial_.append(buffer, static_cast<size_t>(got));
    // With "ab\ncd" in the buffer, "ab" becomes a line and "cd" waits for the next read.
    for (size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1))
        lines_.push_back(partial_.substr(0, end));
}

bool ChildProgram::ReadFor(std::chrono::microseconds time) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + time;
    while (out_ >= 0) {
        // Under a millisecond left is cut to 0, so poll only checks and the loop repeats until the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) break;
        ReadAvailable(static_cast<int>(left));
        if (Clock::now() >= deadline) break;
    }
    return out_ >= 0;
}

int ChildProgram::Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Marks the child as gone, so the destructor won't signal a reused process id.
    pid_ = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void ChildProgram::Kill() {
    // A pid of -1 passed to kill would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
    while (out_ >= 0) ReadAvailable(-1);
}

int ChildProgram::Wait() {
    if (pid_ <= 0) return -1;
    while (out_ >= 0) ReadAvailable(-1);
    // Reaped only after the output ends, since a child blocked on a full pipe would never exit.
    return Reap();
}

}  // namespace apptest
