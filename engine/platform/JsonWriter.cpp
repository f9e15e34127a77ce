#include "engine/platform/JsonWriter.h"

namespace engine {

std::string JsonWriter::Write(const nlohmann::ordered_json& value) {
    const std::string ascii =
        value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    // The ASCII dump leaves DEL as it is. It can only occur inside a string, where its escape
    // keeps the same meaning.
    if (ascii.find('\x7f') == std::string::npos) {
        return ascii;
    }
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

void JsonWriter::AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Non-ASCII needs UTF-8 decoding and the replacement rules: leave it to the dump.
            out += Write(nlohmann::ordered_json(text));
            return;
        }
    }
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xf];
                    out += kHex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace engine
