#pragma once
// Reads an answer the server was given in its configuration with the type the game decodes it
// into, so that an answer the game could not read is refused when the server starts.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonMapper.h"

namespace server {

class ConfigPayload {
public:
    // False with the reason for a wrong type, a null, or a member the type does not declare: the
    // game's reader would drop a misspelt member without a word and use the default.
    template <class T>
    static bool Read(const nlohmann::ordered_json& json, T& value, std::string& error) {
        T read{};
        try {
            engine::JsonMapper::Read(json, read);
        } catch (const nlohmann::ordered_json::exception& e) {
            error = e.what();
            return false;
        }
        nlohmann::ordered_json written;
        engine::JsonMapper::Write(written, read);
        if (!Covers(written, json, "", error)) {
            return false;
        }
        value = std::move(read);
        return true;
    }

private:
    // True when every member and item of given, at any depth, is also in written and none is
    // null; path names the place for the reason.
    static bool Covers(const nlohmann::ordered_json& written, const nlohmann::ordered_json& given,
                       const std::string& path, std::string& error);
};

}  // namespace server
