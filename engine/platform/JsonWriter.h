#pragma once
// Writes JSON as the server protocol expects it: compact, and with every character outside
// printable ASCII escaped, so that the text is plain ASCII whatever the data holds.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonWriter {
public:
    // Quotation mark and backslash are escaped, \b \t \n \f \r use their short forms, and
    // everything else outside 0x20..0x7E becomes \u and four hexadecimal digits (UTF-16
    // surrogate pairs above the first plane). Invalid UTF-8 is written as U+FFFD.
    static std::string Write(const nlohmann::ordered_json& value);
    // Appends one text as a JSON string with the same escapes, without building a document.
    static void AppendString(std::string& out, std::string_view text);
};

}  // namespace engine
