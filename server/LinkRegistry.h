#pragma once
// Counts the open links of one kind against their cap and can abort them all when the server
// stops. A link is pending until it has shown what it is for (a protocol link until its login
// succeeds, an HTTP connection while it waits for a request); pending links have a cap of their
// own, and when a cap is reached the link pending longest makes room for the new one, so that
// idle peers cannot lock the others out. Thread-safe: links come and go on every network thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "server/AddressLimit.h"

namespace server {

class LinkRegistry {
public:
    enum class Admission { ADDED, FULL, ADDRESS_FULL, STOPPING };
    struct Admitted {
        Admission admission = Admission::ADDED;
        // The pending link closed to make room, 0 for none.
        int evicted = 0;
    };

    // The address limit must outlive the registry; several registries may share it.
    LinkRegistry(size_t capacity, size_t pendingCapacity, AddressLimit& addresses)
        : capacity_(capacity), pendingCapacity_(pendingCapacity), addresses_(addresses) {}

    // Every accepted socket gets an id, refused ones too, so that log lines tell links apart.
    int NextId() { return nextId_.fetch_add(1); }
    // The link starts pending. abort must be safe to call from any thread; it is called at most
    // once, by AbortAll or to make room.
    [[nodiscard]] Admitted Add(int id, const std::string& address, std::function<void()> abort);
    // Whether the link is pending; nothing for a link that is not registered.
    void SetPending(int id, bool pending);
    void Remove(int id);
    // Refuses every later Add, then aborts every registered link.
    void AbortAll();

    size_t size() const;
    size_t pending() const;
    size_t capacity() const { return capacity_; }
    size_t pendingCapacity() const { return pendingCapacity_; }

private:
    struct Entry {
        std::string address;
        std::function<void()> abort;
        // When the link last became pending; 0 while it is not.
        uint64_t pendingSince = 0;
    };

    // Under the lock: the longest pending entry, or none.
    std::map<int, Entry>::iterator OldestPending();

    const size_t capacity_;
    const size_t pendingCapacity_;
    AddressLimit& addresses_;
    std::atomic<int> nextId_{1};
    mutable std::mutex mutex_;
    std::map<int, Entry> entries_;
    size_t pendingCount_ = 0;
    uint64_t pendingClock_ = 0;
    bool stopping_ = false;
};

}  // namespace server
