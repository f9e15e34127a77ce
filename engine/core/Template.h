#pragma once
// An object template: the name of a registered builder and the JSON parameters it builds a
// copy from. Bundles carry templates as small JSON assets; code may also make them directly.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct Template {
    // Names the template (the asset name for one from a bundle); pools key their copies by it.
    std::string name;
    std::string builder;
    nlohmann::json parameters = nlohmann::json::object();

    // Reads {"builder": "Name", "parameters": {...}}; "parameters" may be left out. Any other
    // shape, and any other key, is rejected with the asset name and the reason in `error`.
    [[nodiscard]] static std::optional<Template> Parse(std::string_view json,
                                                       const std::string& assetName,
                                                       std::string& error);
};

}  // namespace engine
