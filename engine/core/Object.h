#pragma once
// Base of everything that lives in a scene: a slot in the object registry, so that weak
// references can tell whether their target still exists.

#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // Whether the object with this id still exists.
    static bool IsAlive(ObjectId id);
    // Destruction happens at the end of the frame, after every routine of the frame ran.
    static void Destroy(Object* object);

protected:
    virtual void ScheduleDestroy() = 0;

private:
    ObjectId id_;
};

}  // namespace engine
