#pragma once
// Hands a container to an asset manager without keeping it alive: an answer that arrives after
// its container is gone finds null and is dropped.

#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

template <class C>  // AssetContainer<T> or AssetArrayContainer<T>
class ContainerRef {
public:
    ContainerRef() = default;

    // Follows a container owned by a shared pointer; null once the owner is gone.
    template <class X>
    static ContainerRef Of(const std::shared_ptr<X>& owner) {
        ContainerRef ref;
        if (owner) {
            ref.target_ = static_cast<C*>(owner.get());
            ref.owner_ = owner;
            ref.follow_ = Follow::OWNER;
        }
        return ref;
    }

    // Follows a container that is a scene component; null once the component is destroyed.
    template <class X>
    static ContainerRef Of(X* component) {
        static_assert(std::is_base_of_v<engine::Component, X>);
        ContainerRef ref;
        if (component) {
            ref.target_ = static_cast<C*>(component);
            ref.object_ = component->id();
            ref.follow_ = Follow::OBJECT;
        }
        return ref;
    }

    // Keeps the container alive itself, for containers made only for one request.
    static ContainerRef Owning(std::shared_ptr<C> container) {
        ContainerRef ref;
        if (container) {
            ref.target_ = container.get();
            ref.kept_ = std::move(container);
            ref.follow_ = Follow::KEPT;
        }
        return ref;
    }

    C* get() const {
        switch (follow_) {
            case Follow::OWNER:
                return owner_.expired() ? nullptr : target_;
            case Follow::OBJECT:
                return engine::Object::IsAlive(object_) ? target_ : nullptr;
            case Follow::KEPT:
                return target_;
            case Follow::NOTHING:
                break;
        }
        return nullptr;
    }

private:
    enum class Follow { NOTHING, OWNER, OBJECT, KEPT };

    Follow follow_ = Follow::NOTHING;
    C* target_ = nullptr;
    std::weak_ptr<const void> owner_;
    engine::ObjectId object_;
    std::shared_ptr<C> kept_;
};

}  // namespace game
