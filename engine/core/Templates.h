#pragma once
// The registry of template builders, by name, and the instantiation of templates through it.
// Main thread only, like the objects the builders create.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

namespace engine {

class GameObject;

class Templates {
public:
    // Creates the object under `parent` (a root of the active scene when parent is null) and
    // returns it; null or an exception means the template could not be built.
    using Builder =
        std::function<GameObject*(const nlohmann::json& parameters, GameObject* parent)>;

    // A second registration of a name replaces the first, with a warning.
    static void Register(const std::string& name, Builder builder);
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);

    // Runs the template's builder. Failures are logged as errors naming the template and its
    // builder, and give null.
    static GameObject* Instantiate(const Template& templ, GameObject* parent);
};

}  // namespace engine
