#pragma once
// The text a client sends as a command's data, and how the server may quote it in its log.

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

class RequestText {
public:
    // Longest part of a client's text that goes into one log line.
    static constexpr size_t kMaxLogged = 256;

    // The game sends a text JSON-quoted; a hand-made request may send it bare. The content of
    // the JSON string when data is one, else data itself.
    static std::string Of(const std::string& data);
    // The text as one printable line: control characters become "?", and a text longer than
    // kMaxLogged is cut and ends with "...".
    static std::string ForLog(std::string_view text);
};

}  // namespace server
