/*
 * Turns JSON text into a Template, checking its shape step by step; the first problem found ends
 * parsing with an empty result and a message naming the asset.
 */
#include "engine/core/Template.h"

namespace engine {
namespace {

std::optional<Template> Fail(const std::string& assetName, std::string_view reason,
                             std::string& error) {
    error = "Template asset '" + assetName + "' is malformed: " + std::string(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Template> Template::Parse(std::string_view json, const std::string& assetName,
                                        std::string& error) {
    // The false argument turns exceptions off, so bad syntax comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        return Fail(assetName, "it is not JSON", error);
    }
    if (!root.is_object()) {
        return Fail(assetName, "it must be a JSON object", error);
    }
    // A misspelt key would otherwise drop the parameters without a word.
    for (auto& [key, value] : root.items()) {
        if (key != "builder" && key != "parameters") {
            return Fail(assetName, "unknown key \"" + key + "\"", error);
        }
    }
    auto builder = root.find("builder");
    // The order matters: get_ref throws on a value that is not a string, so the type is tested
    // first.
    if (builder == root.end() || !builder->is_string() ||
        builder->get_ref<const std::string&>().empty()) {
        return Fail(assetName, "\"builder\" must be a non-empty string", error);
    }
    Template result;
    result.name = assetName;
    result.builder = builder->get<std::string>();
    // Parameters are optional; without the key the result keeps its default, while a present null
    // or array is rejected.
    if (auto parameters = root.find("parameters"); parameters != root.end()) {
        if (!parameters->is_object()) {
            return Fail(assetName, "\"parameters\" must be a JSON object", error);
        }
        result.parameters = std::move(*parameters);
    }
    return result;
}

}  // namespace engine
