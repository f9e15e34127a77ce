/*
 * Keeps the tree of scene objects and delivers lifecycle calls when an object's active state,
 * parent or existence changes. The owning pointer sits in the parent's child list or, for a root,
 * in the scene's; moving an object means taking it out with Detach and pushing it into another
 * list. Handlers may change the tree while calls are being delivered, so those walks go over weak
 * copies of the lists and test the entries as they reach them. A destroy delivers its calls to the
 * subtree first and deletes it afterwards.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Takes a snapshot for walks that call handlers. Items added meanwhile are not visited, and
// deleted ones read as null.
template <class T>
std::vector<Ref<T>> RefsOf(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> refs;
    refs.reserve(owned.size());
    for (auto& item : owned) {
        refs.emplace_back(item.get());
    }
    return refs;
}

GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name) {
    for (auto& object : objects) {
        // Skips the whole subtree too, since nothing below an inactive object is active in the
        // hierarchy, whatever its own flag says.
        if (!object->activeSelf() || object->destroyPending()) {
            continue;
        }
        if (object->name() == name) {
            return object.get();
        }
        if (GameObject* found = FindIn(object->children(), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it describes.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::CreateEmpty(std::string name, GameObject* parent) {
    // A child joins its parent's scene, so one created under a persistent object persists with it.
    Scene* scene = parent ? parent->scene_ : &Application::Instance()->scenes().activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* object = owned.get();
    object->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    SceneManager& scenes = Application::Instance()->scenes();
    // When both scenes hold the name, the active scene wins.
    if (GameObject* found = FindIn(scenes.activeScene().roots(), name)) {
        return found;
    }
    return FindIn(scenes.persistentScene().roots(), name);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    if (object->parent_) {
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root "
            "GameObjects.");
        return;
    }
    Scene& persistent = Application::Instance()->scenes().persistentScene();
    if (object->scene_ == &persistent) {
        return;
    }
    // Detach finds the owning list through parent_ and scene_, so it must run before either of
    // them changes.
    auto owned = object->Detach();
    object->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(owned));
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Under an inactive parent the flag is merely stored; the parent's own activation reads it
    // later.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (!parentActive || destroyPending_) {
        return;
    }
    if (active) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Walks up from the new parent. Meeting this object would mean a cycle that no scene owns.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot make an object a child of its own descendant: " + name_);
            return;
        }
    }
    // Both are read under the old parent. The position is set again after the move so the object
    // stays in place, and lifecycle calls follow only if the effective state changed: moving from
    // one active parent to another sends none.
    bool wasActive = activeInHierarchy();
    Vector3 world = transform_->position();
    auto owned = Detach();
    parent_ = parent;
    if (parent) {
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(owned));
    } else {
        Scene* scene = &Application::Instance()->scenes().activeScene();
        SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(owned));
    }
    transform_->SetPosition(world);
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) {
        Deactivate();
    } else if (!wasActive && nowActive) {
        Activate();
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

void GameObject::Attach(Component* component) {
    if (activeInHierarchy() && !destroyPending_) {
        // Awake may destroy the component, so it is checked again before enabling.
        Ref<Component> ref(component);
        component->DeliverAwake();
        if (ref) {
            component->DeliverEnable();
        }
    }
}

void GameObject::Activate() {
    Ref<GameObject> self(this);
    for (auto& component : RefsOf(components_)) {
        // An earlier handler may have deleted or deactivated this object. The self test must
        // precede activeInHierarchy(), which reads members. Components go in pairs: the first gets
        // Awake and OnEnable before the second gets Awake.
        if (component && self && activeInHierarchy()) {
            component->DeliverAwake();
        }
        if (component && self && activeInHierarchy()) {
            component->DeliverEnable();
        }
    }
    for (auto& child : RefsOf(children_)) {
        if (child && self && child->activeSelf_ && activeInHierarchy()) {
            child->Activate();
        }
    }
}

void GameObject::Deactivate() {
    // Children before parents, as the reverse of activation.
    for (auto& child : RefsOf(children_)) {
        // A child switched off by its own flag had its calls when that happened.
        if (child && child->activeSelf_) {
            child->Deactivate();
        }
    }
    for (auto& component : RefsOf(components_)) {
        if (component) {
            component->DeliverDisable();
            // Needed for disabled components as well, because disabling one alone leaves its
            // routines running.
            Application::Instance()->routines().StopAll(component.Get());
        }
    }
}

void GameObject::ScheduleDestroy() {
    if (!destroyQueued_) {
        destroyQueued_ = true;
        Application::Instance()->QueueDestroy(this);
    }
}

void GameObject::DestroyNow() {
    // Stops a second destroy of the same object, for instance one made from an OnDestroy handler
    // while the first is still delivering.
    if (destroyPending_) {
        return;
    }
    if (activeInHierarchy()) {
        Deactivate();
    }
    DeliverDestroy();
    // Deletes this object and its subtree.
    Detach();
}

void GameObject::DeliverDestroy() {
    // Set before any handler runs, so components added to this object from now on get no Awake or
    // OnEnable. Children receive OnDestroy before this object's own components.
    destroyPending_ = true;
    for (auto& child : RefsOf(children_)) {
        if (child) {
            child->DeliverDestroy();
        }
    }
    for (auto& component : RefsOf(components_)) {
        if (component && !component->destroyDelivered_) {
            component->destroyDelivered_ = true;
            component->destroyPending_ = true;
            Application::Instance()->routines().StopAll(component.Get());
            component->OnDestroy();
        }
    }
}

void GameObject::DestroyComponentNow(Component* component) {
    // transform() dereferences this pointer without a check, so the transform has to last as long
    // as the object.
    if (component == transform_) {
        Log::Error("Can't destroy Transform component of '" + name_ +
                   "'. If you want to destroy the game object, please call 'Destroy' on the "
                   "game object instead.");
        return;
    }
    auto found = std::find_if(components_.begin(), components_.end(),
                              [&](auto& c) { return c.get() == component; });
    if (found == components_.end()) {
        return;
    }
    component->DeliverDisable();
    if (!component->destroyDelivered_) {
        component->destroyDelivered_ = true;
        component->destroyPending_ = true;
        Application::Instance()->routines().StopAll(component);
        component->OnDestroy();
    }
    // OnDestroy may have added or removed components; look again before erasing.
    found = std::find_if(components_.begin(), components_.end(),
                         [&](auto& c) { return c.get() == component; });
    if (found != components_.end()) {
        // The pointer leaves the list before the component is deleted at the end of this block, so
        // its destructor runs with components_ already in order.
        auto owned = std::move(*found);
        components_.erase(found);
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    // Objects store the scene themselves, so a move must update the whole subtree; otherwise
    // children created later under a descendant would join the old scene.
    scene_ = scene;
    for (auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = Siblings();
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& o) { return o.get() == this; });
    // Null means the object is in no list, as when it has already been detached. Otherwise the
    // caller gets ownership, and dropping the result deletes the object with its subtree.
    if (found == siblings.end()) {
        return nullptr;
    }
    auto owned = std::move(*found);
    siblings.erase(found);
    return owned;
}

}  // namespace engine
