/*
 * Unwraps a command's text and makes client text fit for the log, cutting it first and replacing
 * control bytes after.
 */
#include "server/RequestText.h"

#include <nlohmann/json.hpp>

namespace server {

std::string RequestText::Of(const std::string& data) {
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, false);
    return json.is_string() ? json.get<std::string>() : data;
}

std::string RequestText::ForLog(std::string_view text) {
    const bool cut = text.size() > kMaxLogged;
    size_t end = cut ? kMaxLogged : text.size();
    // Never cut a UTF-8 sequence in two.
    while (cut && end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
        // text[end] is the first byte left out. With a two-byte letter at 255 and 256, end moves
        // back to 255 and the whole letter goes.
        --end;
    }
    std::string line(text.substr(0, end));
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return cut ? line + "..." : line;
}

}  // namespace server
