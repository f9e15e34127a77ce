#pragma once
// Run-wide objects the scene builders make: they survive scene changes and are made inactive,
// so that their components wake with the values the builder gives them.

#include <string>

#include "engine/core/GameObject.h"

namespace game {

class PersistentObject {
public:
    static engine::GameObject* Create(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        engine::GameObject::DontDestroyOnLoad(object);
        object->SetActive(false);
        return object;
    }
};

}  // namespace game
