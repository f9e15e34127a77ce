/*
 * Starts a child process, collects what it writes and turns its end into true or a readable
 * reason. Run makes the pipes, spawns the child, closes its own copies of the write ends, lets
 * Drain read to the end and only then waits for the child. That order matters: a child that fills
 * a pipe nobody reads would never exit.
 */
#include "builder/extras/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace builder {

namespace {

constexpr size_t kErrorTail = 400;

// Closes both ends of a pipe pair on every path out of Run.
struct PipePair {
    int fds[2] = {-1, -1};
    ~PipePair() {
        for (int& fd : fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    void CloseEnd(int end) {
        if (fds[end] >= 0) {
            close(fds[end]);
            // Marks the end as closed, so the destructor does not close a number that may by then
            // belong to another file.
            fds[end] = -1;
        }
    }
};

std::string Describe(const std::vector<std::string>& argv) {
    return argv.empty() ? std::string("(no program)") : argv.front();
}

// Reads both pipes until the child closes them; poll keeps a chatty stderr from blocking a
// child whose stdout we are waiting on.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<char, 4096> buffer{};
    int open = 2;
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t count = read(fds[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                (i == 0 ? out : err).append(buffer.data(), static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // poll skips negative descriptors, so this switches off a pipe that has ended
                // while the other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

bool ProcessRunner::Run(const std::vector<std::string>& argv, std::string* output,
                        std::string& error) {
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    PipePair outPipe;
    PipePair errPipe;
    // O_CLOEXEC closes the pipe ends themselves in a started program; the child keeps only the
    // copies that dup2 makes as its standard output and error. A write end inherited by another
    // program would keep Drain waiting after the child has gone.
    if (pipe2(outPipe.fds, O_CLOEXEC) != 0 || pipe2(errPipe.fds, O_CLOEXEC) != 0) {
        error = "cannot create a pipe for " + Describe(argv) + ": " + std::strerror(errno);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input meets the end at once instead of waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe.fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe.fds[1], STDERR_FILENO);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (spawned != 0) {
        error = "cannot start " + Describe(argv) + ": " + std::strerror(spawned);
        return false;
    }
    // While this process holds a write end, read never reports the end of the data and Drain would
    // not return.
    outPipe.CloseEnd(1);
    errPipe.CloseEnd(1);

    std::string out;
    std::string err;
    Drain(outPipe.fds[0], errPipe.fds[0], out, err);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "cannot wait for " + Describe(argv) + ": " + std::strerror(errno);
            return false;
        }
    }
    // Handed over before the status is checked, so the caller gets the output of a failed program
    // too.
    if (output != nullptr) {
        *output = std::move(out);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    if (err.size() > kErrorTail) {
        err = err.substr(err.size() - kErrorTail);
    }
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) {
        err.pop_back();
    }
    error = Describe(argv) +
            (WIFEXITED(status)     ? " exited with status " + std::to_string(WEXITSTATUS(status))
             : WIFSIGNALED(status) ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                   : std::string(" failed")) +
            (err.empty() ? std::string() : ": " + err);
    return false;
}

}  // namespace builder
