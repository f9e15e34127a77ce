/*
 * Writes messages to stderr and an optional file on the calling thread, and passes them to
 * listeners. Messages from the main thread reach listeners at once; those from other threads are
 * queued until DeliverPending runs. One mutex guards the shared state, and it is released before
 * listeners are called. The console level filters the written text alone, so listeners also get
 * the messages below it.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Ranks the types explicitly, so filtering does not depend on the order of the enumerators.
int Severity(LogType type) {
    switch (type) {
        case LogType::LOG:
            return 0;
        case LogType::WARNING:
            return 1;
        case LogType::ERROR:
            return 2;
        case LogType::ASSERT:
            return 3;
        case LogType::EXCEPTION:
            return 4;
    }
    return 0;
}

std::string CaptureStack() {
    void* frames[32];
    int count = backtrace(frames, 32);
    // backtrace_symbols returns a single allocated block that holds the pointers and their
    // strings, so one free releases everything.
    std::unique_ptr<char*, decltype(&free)> symbols(backtrace_symbols(frames, count), &free);
    std::string text;
    if (!symbols) {
        return text;
    }
    // The first two frames are this function and Log::Write.
    for (int i = 2; i < count; ++i) {
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::vector<LogMessage> pending;
    // Starts as the thread that first touches the log, until MarkMainThread names another.
    std::thread::id mainThread = std::this_thread::get_id();
    LogType consoleLevel = LogType::LOG;
    bool console = true;
    FILE* file = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

void Deliver(const LogMessage& message) {
    // Listeners run from a copy with the mutex released, because one that logs or adds a listener
    // locks it again and would otherwise deadlock. A listener removed during delivery may still
    // get the current message.
    std::vector<Log::Listener> copy;
    {
        std::lock_guard lock(State().mutex);
        copy.reserve(State().listeners.size());
        for (auto& [id, listener] : State().listeners) {
            copy.push_back(listener);
        }
    }
    for (auto& listener : copy) {
        listener(message);
    }
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogType::LOG, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::WARNING, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::ERROR, text);
}
void Log::Assert(std::string_view text) {
    Write(LogType::ASSERT, text);
}
void Log::Exception(std::string_view text) {
    Write(LogType::EXCEPTION, text);
}
void Log::Exception(const std::exception& error) {
    Write(LogType::EXCEPTION, error.what());
}

void Log::Write(LogType type, std::string_view text) {
    LogMessage message{type, std::string(text), {}};
    if (type != LogType::LOG && type != LogType::WARNING) {
        message.stackText = CaptureStack();
    }
    LogState& state = State();
    bool onMain;
    {
        std::lock_guard lock(state.mutex);
        // With the level at WARNING (1), a LOG message (0) is not written, while an ERROR (2) is.
        if (Severity(type) >= Severity(state.consoleLevel)) {
            std::string line = "[" + std::string(TypeName(type)) + "] " + message.text + "\n";
            if (state.console) {
                std::fputs(line.c_str(), stderr);
            }
            if (state.file) {
                std::fputs(line.c_str(), state.file);
                // Flushing after a line keeps it in the file even if the process crashes next.
                std::fflush(state.file);
            }
        }
        onMain = std::this_thread::get_id() == state.mainThread;
        if (!onMain) {
            // The move happens just on this branch, so the message is still whole for the direct
            // delivery below.
            state.pending.push_back(std::move(message));
        }
    }
    if (onMain) {
        Deliver(message);
    }
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

void Log::DeliverPending() {
    std::vector<LogMessage> pending;
    {
        std::lock_guard lock(State().mutex);
        // Swapping empties the queue under the lock. Messages that workers add during delivery
        // wait for the next call.
        pending.swap(State().pending);
    }
    for (auto& message : pending) {
        Deliver(message);
    }
}

void Log::MarkMainThread() {
    std::lock_guard lock(State().mutex);
    State().mainThread = std::this_thread::get_id();
}

void Log::SetConsoleLevel(LogType minimum) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = minimum;
}

bool Log::SetFile(const std::string& path) {
    // Opened before the current file is touched, so a failure leaves logging as it was. Append
    // mode keeps earlier contents.
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        return false;
    }
    std::lock_guard lock(State().mutex);
    if (State().file) {
        std::fclose(State().file);
    }
    State().file = file;
    return true;
}

void Log::SetConsole(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

std::string_view Log::TypeName(LogType type) {
    switch (type) {
        case LogType::LOG:
            return "log";
        case LogType::WARNING:
            return "warning";
        case LogType::ERROR:
            return "error";
        case LogType::ASSERT:
            return "assert";
        case LogType::EXCEPTION:
            return "exception";
    }
    return "log";
}

bool Log::ParseLevel(std::string_view text, LogType& out) {
    for (LogType type :
         {LogType::LOG, LogType::WARNING, LogType::ERROR, LogType::EXCEPTION, LogType::ASSERT}) {
        // The match is exact and case-sensitive: "warning" is accepted, "Warning" is not. On
        // failure out keeps its value.
        if (TypeName(type) == text) {
            out = type;
            return true;
        }
    }
    return false;
}

}  // namespace engine
