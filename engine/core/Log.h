#pragma once
// The engine's log: levelled messages to the console and an optional file, and a message
// notification that always reaches its listeners on the main thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Numbered as the platform's log types so that stored diagnostics keep their meaning.
enum class LogType : int32_t { ERROR = 0, ASSERT = 1, WARNING = 2, LOG = 3, EXCEPTION = 4 };

struct LogMessage {
    LogType type = LogType::LOG;
    std::string text;
    std::string stackText;
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assert(std::string_view text);
    static void Exception(std::string_view text);
    static void Exception(const std::exception& error);
    static void Write(LogType type, std::string_view text);

    // Listeners are called on the main thread; messages from other threads wait for
    // DeliverPending, which the frame loop calls every frame.
    [[nodiscard]] static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void DeliverPending();
    static void MarkMainThread();

    // Messages below the level are neither printed nor written; listeners still hear them.
    static void SetConsoleLevel(LogType minimum);
    [[nodiscard]] static bool SetFile(const std::string& path);
    static void SetConsole(bool enabled);

    static std::string_view TypeName(LogType type);
    // Parses "log", "warning", "error", "exception" or "assert".
    [[nodiscard]] static bool ParseLevel(std::string_view text, LogType& out);
};

}  // namespace engine
