/*
 * Keeps one process-wide map from builder names to functions, and turns a template into an object
 * by finding its builder, running it and checking what comes back. Registration, removal and
 * lookup share the map without a lock. An unknown name, an exception from the builder and a null
 * result all end the same way: one logged error and a null return.
 */
#include "engine/core/Templates.h"

#include <exception>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The function-local static is constructed on first use, so a registration made during static
// initialisation already finds a working map.
std::unordered_map<std::string, Templates::Builder>& Builders() {
    static std::unordered_map<std::string, Templates::Builder> builders;
    return builders;
}

void LogFailure(const Template& templ, std::string_view reason) {
    Log::Error("Cannot instantiate template '" + templ.name + "' with builder '" + templ.builder +
               "': " + std::string(reason));
}

// The builder was asked to create under the parent; an object it left elsewhere is moved
// there, keeping the local placement the builder gave it.
void PlaceUnder(GameObject* object, GameObject* parent) {
    if (object->parent() == parent) {
        return;
    }
    // Read before SetParent and written back after it, so the outcome does not depend on what
    // SetParent does to local values. An object left at local (2, 0, 0) is at (2, 0, 0) relative
    // to the new parent.
    Transform& transform = object->transform();
    Vector3 position = transform.localPosition();
    Vector3 scale = transform.localScale();
    float rotation = transform.localRotation();
    object->SetParent(parent);
    transform.SetLocalPosition(position);
    transform.SetLocalScale(scale);
    transform.SetLocalRotation(rotation);
}

}  // namespace

void Templates::Register(const std::string& name, Builder builder) {
    // Calling an empty std::function throws, so it is refused here; a builder already registered
    // under the name stays in place.
    if (!builder) {
        Log::Error("Template builder '" + name + "' was not registered: the builder is empty.");
        return;
    }
    auto [it, inserted] = Builders().insert_or_assign(name, std::move(builder));
    if (!inserted) {
        Log::Warning("Template builder '" + name +
                     "' was registered again; the new builder replaces the old one.");
    }
}

void Templates::Unregister(const std::string& name) {
    Builders().erase(name);
}

bool Templates::Has(const std::string& name) {
    return Builders().contains(name);
}

GameObject* Templates::Instantiate(const Template& templ, GameObject* parent) {
    auto found = Builders().find(templ.builder);
    if (found == Builders().end()) {
        LogFailure(templ, "no builder of that name is registered.");
        return nullptr;
    }
    // A copy, so that a builder that re-registers its own name does not destroy itself.
    Builder builder = found->second;
    GameObject* built = nullptr;
    try {
        built = builder(templ.parameters, parent);
    } catch (const std::exception& error) {
        LogFailure(templ, std::string("the builder threw: ") + error.what());
        return nullptr;
    } catch (...) {
        LogFailure(templ, "the builder threw.");
        return nullptr;
    }
    if (!built) {
        LogFailure(templ, "the builder returned no object.");
        return nullptr;
    }
    PlaceUnder(built, parent);
    return built;
}

}  // namespace engine
