#include "engine/platform/JsonWriter.h"

namespace engine {

std::string JsonWriter::Write(const nlohmann::ordered_json& value) {
    const std::string ascii =
        value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    // The ASCII dump leaves DEL as it is. It can only occur inside a string, where its escape
    // keeps the same meaning.
    std::string text;
    text.reserve(ascii.size());
    for (const char c : ascii) {
        if (c == '\x7f') {
            text += "\\u007f";
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace engine
