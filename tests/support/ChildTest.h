#pragma once
// This test binary run again as a child with one test selected and variables of its own, its
// standard output read through a pipe: for tests that kill a process without warning.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

class ChildTest {
public:
    ChildTest() = default;
    ChildTest(const ChildTest&) = delete;
    ChildTest& operator=(const ChildTest&) = delete;
    ~ChildTest() { Kill(); }

    // False with the reason when the child could not be started.
    bool Start(const std::string& testName, const std::vector<std::string>& variables,
               std::string& error) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> env = variables;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + testName;
        std::vector<char*> argv = {program.data(), filter.data(), nullptr};
        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid_ = -1;
            error = "posix_spawn failed: " + std::to_string(spawned);
            return false;
        }
        out_ = fds[0];
        return true;
    }

    // Reads on until seen holds for what was read, or the child has been quiet for quietMs or
    // has ended; seen is asked after every read.
    bool ReadUntil(const std::function<bool(std::string& text)>& seen, int quietMs = 5000) {
        char buffer[4096];
        pollfd readable{out_, POLLIN, 0};
        while (!seen(text_)) {
            ssize_t n = 0;
            if (out_ < 0 || poll(&readable, 1, quietMs) <= 0 ||
                (n = read(out_, buffer, sizeof(buffer))) <= 0) {
                return false;
            }
            text_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    // Kills the child with SIGKILL and reads what it wrote before; the wait status, or -1 when
    // no child runs.
    int Kill() {
        if (pid_ <= 0) {
            return -1;
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(out_, buffer, sizeof(buffer))) > 0) {
            text_.append(buffer, static_cast<size_t>(n));
        }
        close(out_);
        out_ = -1;
        return status;
    }

    std::string& text() { return text_; }

    // The highest number on the whole lines of text that begin with prefix, or highest when it
    // is higher; the lines read are taken out, a partial last line is left.
    static int64_t TakeHighest(std::string& text, const std::string& prefix, int64_t highest) {
        size_t end = 0;
        while ((end = text.find('\n')) != std::string::npos) {
            const std::string line = text.substr(0, end);
            text.erase(0, end + 1);
            if (line.rfind(prefix, 0) == 0) {
                highest = std::max<int64_t>(highest, std::stoll(line.substr(prefix.size())));
            }
        }
        return highest;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};
