#include "server/LinkRegistry.h"

#include <vector>

namespace server {

LinkRegistry::Admission LinkRegistry::Add(int id, std::function<void()> abort) {
    const std::lock_guard lock(mutex_);
    if (stopping_) {
        return Admission::STOPPING;
    }
    if (entries_.size() >= capacity_) {
        return Admission::FULL;
    }
    entries_.emplace(id, std::move(abort));
    return Admission::ADDED;
}

void LinkRegistry::Remove(int id) {
    const std::lock_guard lock(mutex_);
    entries_.erase(id);
}

void LinkRegistry::AbortAll() {
    std::vector<std::function<void()>> aborts;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, abort] : entries_) {
            aborts.push_back(abort);
        }
    }
    // Outside the lock: an abort may finish its link at once, which removes it.
    for (auto& abort : aborts) {
        abort();
    }
}

size_t LinkRegistry::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace server
