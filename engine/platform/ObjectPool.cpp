/*
 * Reuses game objects by keeping despawned copies inactive under the pool's own object, grouped by
 * template name. Spawn takes an idle copy or instantiates a new one, and Despawn moves it from the
 * active list back to the idle list. Both lists hold weak references, because activation,
 * deactivation and the spawn and despawn handlers may destroy a copy in the middle of a call. The
 * bookkeeping is therefore done before handlers run, and references are tested again after them.
 */
#include "engine/platform/ObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/IPoolable.h"

namespace engine {
namespace {

// Copies destroyed by someone else, or on their way out, are forgotten.
void Prune(std::vector<Ref<GameObject>>& copies) {
    std::erase_if(copies,
                  [](const Ref<GameObject>& copy) { return !copy || copy->destroyPending(); });
}

bool Holds(const std::vector<Ref<GameObject>>& copies, const GameObject* object) {
    return std::any_of(copies.begin(), copies.end(),
                       [&](const Ref<GameObject>& copy) { return copy.Get() == object; });
}

// A handler may destroy the object or its other components; each is visited by weak reference.
void Notify(GameObject* object, void (IPoolable::*call)()) {
    // All references are gathered before the first call, so a handler that removes components
    // cannot disturb the walk.
    std::vector<Ref<Component>> components;
    for (Component* component : object->GetComponents<Component>()) {
        components.emplace_back(component);
    }
    for (auto& component : components) {
        // A component destroyed by an earlier handler gives null here, and the cast of null is
        // null, so it is passed over like one that is not poolable.
        if (auto* poolable = dynamic_cast<IPoolable*>(component.Get())) {
            (poolable->*call)();
        }
    }
}

}  // namespace

GameObject* ObjectPool::Spawn(const Template& templ, GameObject* parent) {
    return Spawn(templ, parent, Vector3{0, 0, 0});
}

GameObject* ObjectPool::Spawn(const Template& templ, GameObject* parent, Vector3 localPosition) {
    // The name alone is the key, so templates with equal names share their copies.
    Copies& copies = copies_[templ.name];
    // Pruning first guarantees that the copy taken from the back is alive.
    Prune(copies.pooled);
    GameObject* copy = nullptr;
    if (!copies.pooled.empty()) {
        copy = copies.pooled.back().Get();
        copies.pooled.pop_back();
        copy->SetParent(parent);
    } else {
        copy = Templates::Instantiate(templ, parent);
        if (!copy) {
            return nullptr;
        }
    }
    // New and reused copies look the same to the caller.
    Transform& transform = copy->transform();
    // These values are relative to the parent, so they are set after it, and before activation so
    // that enable handlers see the final placement.
    transform.SetLocalPosition(localPosition);
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalRotation(0);
    // Listed before any handler runs, so that a handler can already despawn the copy.
    copies.active.emplace_back(copy);
    Ref<GameObject> ref(copy);
    copy->SetActive(true);
    // Activation may have destroyed the copy; OnSpawn is then skipped and the caller gets null, as
    // it does when OnSpawn itself destroys it.
    if (ref) {
        Notify(copy, &IPoolable::OnSpawn);
    }
    return ref.Get();
}

void ObjectPool::Despawn(GameObject* object) {
    if (!object) {
        Log::Warning("ObjectPool cannot despawn a null object.");
        return;
    }
    // Tested before the search for the spawner, because an idle copy is no longer in an active
    // list and would be reported as foreign.
    if (IsPooled(object)) {
        Log::Warning("ObjectPool cannot despawn '" + object->name() +
                     "': it is already despawned.");
        return;
    }
    Copies* copies = FindSpawner(object);
    if (!copies) {
        Log::Warning("ObjectPool cannot despawn '" + object->name() +
                     "': it was not spawned by this pool.");
        return;
    }
    // Removed before OnDespawn, so a handler that despawns the same object again gets a warning
    // instead of putting it in the pool twice.
    std::erase_if(copies->active,
                  [&](const Ref<GameObject>& copy) { return copy.Get() == object; });
    Ref<GameObject> ref(object);
    Notify(object, &IPoolable::OnDespawn);
    if (ref && !ref->destroyPending()) {
        object->SetActive(false);
    }
    // A disable handler may have torn the copy down too.
    if (ref && !ref->destroyPending()) {
        object->SetParent(gameObject());
        // Added last, so that a Spawn called from a handler cannot pick up a copy still being put
        // away.
        copies->pooled.push_back(ref);
    }
}

int ObjectPool::pooledCount(const std::string& templateName) {
    // find, unlike the index operator, adds no entry for a name that was never spawned.
    auto found = copies_.find(templateName);
    if (found == copies_.end()) {
        return 0;
    }
    Prune(found->second.pooled);
    return static_cast<int>(found->second.pooled.size());
}

int ObjectPool::activeCount(const std::string& templateName) {
    auto found = copies_.find(templateName);
    if (found == copies_.end()) {
        return 0;
    }
    Prune(found->second.active);
    return static_cast<int>(found->second.active.size());
}

// Destroys idle copies only; active ones stay listed and can still be despawned.
void ObjectPool::Clear() {
    // Destroy handlers may call back into the pool: forget the copies first.
    std::vector<Ref<GameObject>> idle;
    for (auto& [name, copies] : copies_) {
        idle.insert(idle.end(), copies.pooled.begin(), copies.pooled.end());
        copies.pooled.clear();
    }
    for (auto& copy : idle) {
        // Destroying one copy may have taken another with it.
        if (copy) {
            copy->DestroyNow();
        }
    }
}

void ObjectPool::OnDestroy() {
    // When only the component goes, its object would otherwise keep the idle copies.
    Clear();
}

// An object does not tell which template it came from, so each active list is searched. Pruning on
// the way means that an object already due for destruction is not found.
ObjectPool::Copies* ObjectPool::FindSpawner(GameObject* object) {
    for (auto& [name, copies] : copies_) {
        Prune(copies.active);
        if (Holds(copies.active, object)) {
            return &copies;
        }
    }
    return nullptr;
}

bool ObjectPool::IsPooled(GameObject* object) {
    return std::any_of(copies_.begin(), copies_.end(),
                       [&](auto& entry) { return Holds(entry.second.pooled, object); });
}

}  // namespace engine
