#pragma once
// A scene object: a name, an active flag, a place in the hierarchy and the components that
// give it behaviour. Parents own their children; a scene owns its root objects.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
public:
    // A root object of the active scene when parent is null. Interface objects pass their
    // own kind of transform (a subclass of Transform), which takes the plain one's place.
    template <class TTransform = Transform>
    static GameObject* Create(std::string name, GameObject* parent = nullptr) {
        GameObject* object = CreateEmpty(std::move(name), parent);
        object->transform_ = object->AddComponent<TTransform>();
        return object;
    }
    // The first active object of that name in the loaded scenes, depth first, or null.
    static GameObject* Find(std::string_view name);
    // Moves a root object into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    Scene* scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Destroys at once, with the lifecycle calls; used by scene unloads and at frame end.
    void DestroyNow();
    void DestroyComponentNow(Component* component);

protected:
    void ScheduleDestroy() override;

private:
    friend class Scene;
    friend class Component;

    GameObject(std::string name, Scene* scene);
    static GameObject* CreateEmpty(std::string name, GameObject* parent);
    void Attach(Component* component);
    void Activate();
    void Deactivate();
    void DeliverDestroy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> Detach();
    std::vector<std::unique_ptr<GameObject>>& Siblings();

    std::string name_;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;

    friend class Transform;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* component = owned.get();
    component->gameObject_ = this;
    components_.push_back(std::move(owned));
    Attach(component);
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyPending_) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyPending_) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine

// Create makes a Transform; its whole type is needed wherever Create is used.
#include "engine/core/Transform.h"
