/*
 * Keeps a process-wide table of slots, each with a generation number, so an ObjectId can be
 * checked without touching the object it named. Construction takes a free slot or adds one, and
 * destruction gives it back.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot 0 is never used, so a default ObjectId never reads as alive.
struct Registry {
    std::vector<uint32_t> generations{1};
    std::vector<bool> used{true};
    std::vector<uint32_t> freeSlots;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    if (r.freeSlots.empty()) {
        id_.index = static_cast<uint32_t>(r.generations.size());
        r.generations.push_back(1);
        r.used.push_back(true);
    } else {
        id_.index = r.freeSlots.back();
        r.freeSlots.pop_back();
        r.used[id_.index] = true;
    }
    id_.generation = r.generations[id_.index];
}

Object::~Object() {
    Registry& r = TheRegistry();
    // Ids handed out for the old object stop matching here, even once the slot is reused: an id
    // {5, 1} fails after slot 5 moves to generation 2.
    ++r.generations[id_.index];
    r.used[id_.index] = false;
    r.freeSlots.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    Registry& r = TheRegistry();
    return id.index != 0 && id.index < r.generations.size() && r.used[id.index] &&
           r.generations[id.index] == id.generation;
}

void Object::Destroy(Object* object) {
    if (object) {
        object->ScheduleDestroy();
    }
}

}  // namespace engine
