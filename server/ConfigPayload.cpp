/*
 * Finds members the game's type does not know by walking two JSON trees side by side: the
 * configured one, and the one written back from the value that was read from it. A name missing
 * from the second tree was ignored by the reader.
 */
#include "server/ConfigPayload.h"

namespace server {

bool ConfigPayload::Covers(const nlohmann::ordered_json& written,
                           const nlohmann::ordered_json& given, const std::string& path,
                           std::string& error) {
    if (given.is_null()) {
        // The game's reader takes a null for the default, which hides a mistake.
        error = (path.empty() ? std::string("the value") : path) + " is null";
        return false;
    }
    if (given.is_object()) {
        for (const auto& member : given.items()) {
            // Builds the place as it descends, for example "items[2].name", so the reason points
            // at the exact entry.
            const std::string place = path.empty() ? member.key() : path + "." + member.key();
            const auto found = written.find(member.key());
            if (found == written.end()) {
                error = "unknown member " + place;
                return false;
            }
            if (!Covers(*found, member.value(), place, error)) {
                return false;
            }
        }
    } else if (given.is_array()) {
        for (size_t i = 0; i < given.size() && i < written.size(); ++i) {
            if (!Covers(written[i], given[i], path + "[" + std::to_string(i) + "]", error)) {
                return false;
            }
        }
    }
    // Plain values are not compared: Read has already converted them, and only names and nulls can
    // still hide a mistake.
    return true;
}

}  // namespace server
