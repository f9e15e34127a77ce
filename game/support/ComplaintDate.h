#pragma once
// The date-time texts of support requests and messages as the popup shows them: "HH:mm dd.MM".

#include <string>
#include <string_view>

namespace game {

class ComplaintDate {
public:
    // "2021-03-05T14:07:00Z" and texts with an offset ("+02:00") show in local time; a text
    // without a zone shows as given. Seconds and their fraction may be left out, and a space
    // may stand for the "T". A text that does not parse gives an empty string.
    static std::string Format(std::string_view text);
};

}  // namespace game
