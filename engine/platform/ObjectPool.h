#pragma once
// Keeps despawned copies of templates and hands them out again instead of building new ones.
// A component, so that the pool belongs to a scene: its idle copies wait, inactive, under its
// own object and go away with it, and copies handed out are only weakly referenced.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class ObjectPool : public Component {
public:
    // An idle copy of the template (by its name) is moved under `parent` with local position
    // (0, 0, 0), scale 1 and rotation 0 and activated; without one the template is
    // instantiated. Null when it cannot be built.
    GameObject* Spawn(const Template& templ, GameObject* parent);
    GameObject* Spawn(const Template& templ, GameObject* parent, Vector3 localPosition);
    // Deactivates a copy spawned here and keeps it for reuse. Anything else is only warned
    // about.
    void Despawn(GameObject* object);

    int pooledCount(const std::string& templateName);
    int activeCount(const std::string& templateName);
    // Destroys the idle copies; copies handed out stay handed out.
    void Clear();

protected:
    void OnDestroy() override;

private:
    struct Copies {
        std::vector<Ref<GameObject>> pooled;
        std::vector<Ref<GameObject>> active;
    };

    Copies* FindSpawner(GameObject* object);
    bool IsPooled(GameObject* object);

    std::unordered_map<std::string, Copies> copies_;
};

}  // namespace engine
