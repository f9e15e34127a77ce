#pragma once
// A weak reference to a scene object or component: reads as null once the target is destroyed.

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), id_(target ? target->id() : ObjectId{}) {}

    T* Get() const { return target_ && Object::IsAlive(id_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* target_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
