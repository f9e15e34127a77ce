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
    // Room for a few escapes too; runs of characters that need none go in whole.
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    out += '"';
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7f) {
            continue;
        }
        out.append(text.data() + run, i - run);
        run = i + 1;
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
                out += "\\u00";
                out += kHex[(c >> 4) & 0xf];
                out += kHex[c & 0xf];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

}  // namespace engine
