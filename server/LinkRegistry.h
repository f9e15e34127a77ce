#pragma once
// Counts the open links of one kind against their cap and can abort them all when the server
// stops. Thread-safe: links come and go on every network thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

namespace server {

class LinkRegistry {
public:
    enum class Admission { ADDED, FULL, STOPPING };

    explicit LinkRegistry(size_t capacity) : capacity_(capacity) {}

    // Every accepted socket gets an id, refused ones too, so that log lines tell links apart.
    int NextId() { return nextId_.fetch_add(1); }
    // abort must be safe to call from any thread; it is called at most once, by AbortAll.
    [[nodiscard]] Admission Add(int id, std::function<void()> abort);
    void Remove(int id);
    // Refuses every later Add, then aborts every registered link.
    void AbortAll();

    size_t size() const;
    size_t capacity() const { return capacity_; }

private:
    const size_t capacity_;
    std::atomic<int> nextId_{1};
    mutable std::mutex mutex_;
    std::map<int, std::function<void()>> entries_;
    bool stopping_ = false;
};

}  // namespace server
