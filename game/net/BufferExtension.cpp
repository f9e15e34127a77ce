/*
 * Turns received data text into scalars, and sends a built envelope by broadcasting its JSON as
 * SEND_MESSAGE. The number conversions share ParseOrZero, so a caller cannot tell a failed parse
 * from a real 0 except by the logged error.
 */
#include "game/net/BufferExtension.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/ApplicationInfo.h"
#include "game/core/SecretMask.h"

namespace game {

namespace {

std::string_view Trimmed(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars accepts neither leading spaces nor a plus sign, so both are removed first. The whole
// remaining text must be consumed: " +12 " gives 12, while "12.5" read as an int stops at the
// point and fails.
template <class T>
bool ParseNumber(const std::string& data, T& out) {
    std::string_view text = Trimmed(data);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

template <class T>
T ParseOrZero(const std::string& data, const char* what) {
    T value{};
    if (!ParseNumber(data, value)) {
        engine::Log::Error(std::string("Cannot parse ") + what + " from json - " + data);
        // Returns a fresh zero because value may already hold a partial result, such as 12 from
        // "12.5".
        return T{};
    }
    return value;
}

}  // namespace

void BufferExtension::LogEvent(std::string_view key, std::string_view data) {
    if (engine::ApplicationInfo::isDevelopmentBuild()) {
        // The login commands carry the link's credentials, which no log may keep.
        engine::Log::Warning(SecretMask::Mask(std::string(key) + ": " + std::string(data)));
    }
}

int32_t BufferExtension::ToInt(const std::string& data) {
    return ParseOrZero<int32_t>(data, "int");
}

int64_t BufferExtension::ToLong(const std::string& data) {
    return ParseOrZero<int64_t>(data, "long");
}

float BufferExtension::ToFloat(const std::string& data) {
    return ParseOrZero<float>(data, "float");
}

bool BufferExtension::ToBool(const std::string& data) {
    std::string lower(Trimmed(data));
    for (char& c : lower) {
        // tolower is undefined for most negative values, so the char goes through unsigned char
        // first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "true") {
        return true;
    }
    if (lower != "false") {
        engine::Log::Error("Cannot parse bool from json - " + data);
    }
    return false;
}

void BufferExtension::Transmit(const protocol::ServerCommandView& view,
                               const std::string& commandKey) {
    // LogEvent checks the build too; testing here as well avoids composing the log text in other
    // builds.
    if (engine::ApplicationInfo::isDevelopmentBuild()) {
        LogEvent(EnumExtensions::GetEventKey(CONNECTION_EVENT::SEND_MESSAGE),
                 view.data.empty() ? commandKey : commandKey + " - " + view.data);
    }
    Messenger<std::string>::Broadcast(CONNECTION_EVENT::SEND_MESSAGE, view.ToJson());
}

}  // namespace game
