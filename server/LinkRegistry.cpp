/*
 * Keeps one map entry per registered link under one mutex, with pendingCount_ equal to the number
 * of entries whose pendingSince is not 0. Add takes an address slot and inserts the link as
 * pending, SetPending moves it in and out of that state, and Remove gives the slot back.
 */
#include "server/LinkRegistry.h"

#include <vector>

namespace server {

LinkRegistry::Admitted LinkRegistry::Add(int id, const std::string& address,
                                         std::function<void()> abort) {
    std::function<void()> evict;
    Admitted admitted;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return {Admission::STOPPING};
        }
        // The slot taken here must be given back on each path that drops the link: below when
        // nothing can be evicted, on a later eviction, or in Remove.
        if (!addresses_.Take(address)) {
            return {Admission::ADDRESS_FULL};
        }
        // Either cap can force an eviction. With 10 links allowed and 2 of them pending, a third
        // newcomer pushes out the older pending one although only 2 links are open.
        if (entries_.size() >= capacity_ || pendingCount_ >= pendingCapacity_) {
            const auto oldest = OldestPending();
            if (oldest == entries_.end()) {
                addresses_.Give(address);
                return {Admission::FULL};
            }
            admitted.evicted = oldest->first;
            // Taken out before the erase destroys the entry. When the evicted link later calls
            // Remove, its id is no longer found, so slot and count are not given back twice.
            evict = std::move(oldest->second.abort);
            addresses_.Give(oldest->second.address);
            entries_.erase(oldest);
            --pendingCount_;
        }
        // The increment comes first, so the first stamp is 1 and 0 stays free to mean "not
        // pending".
        entries_.emplace(id, Entry{address, std::move(abort), ++pendingClock_});
        ++pendingCount_;
    }
    // Outside the lock: an abort may finish its link at once, which removes it.
    if (evict) {
        evict();
    }
    return admitted;
}

void LinkRegistry::SetPending(int id, bool pending) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(id);
    // Repeating the current state must change nothing: a second true would count the link twice
    // and make it look younger than it is.
    if (found == entries_.end() || (found->second.pendingSince != 0) == pending) {
        return;
    }
    found->second.pendingSince = pending ? ++pendingClock_ : 0;
    if (pending) {
        ++pendingCount_;
    } else {
        --pendingCount_;
    }
}

void LinkRegistry::Remove(int id) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(id);
    if (found == entries_.end()) {
        return;
    }
    if (found->second.pendingSince != 0) {
        --pendingCount_;
    }
    addresses_.Give(found->second.address);
    entries_.erase(found);
}

void LinkRegistry::AbortAll() {
    std::vector<std::function<void()>> aborts;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, entry] : entries_) {
            aborts.push_back(entry.abort);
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

size_t LinkRegistry::pending() const {
    const std::lock_guard lock(mutex_);
    return pendingCount_;
}

std::map<int, LinkRegistry::Entry>::iterator LinkRegistry::OldestPending() {
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->second.pendingSince != 0 &&
            (oldest == entries_.end() ||
             entry->second.pendingSince < oldest->second.pendingSince)) {
            oldest = entry;
        }
    }
    return oldest;
}

}  // namespace server
