#pragma once
// A map that keeps at most `size` insertions: adding beyond that forgets the oldest key first
// and tells the remove handler what was forgotten.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

namespace game {

template <class K, class V>
class LimitedSizeDictionary {
public:
    // The value is null when the entry had already gone before its queued key came out.
    using RemoveHandler = std::function<void(const K& key, const V* value)>;

    explicit LimitedSizeDictionary(size_t size) : size_(size) { map_.reserve(size + 1); }

    void Add(const K& key, V value) {
        map_[key] = std::move(value);
        if (queue_.size() >= size_ && !queue_.empty()) {
            K oldest = std::move(queue_.front());
            queue_.pop_front();
            auto found = map_.find(oldest);
            if (found == map_.end()) {
                Notify(oldest, nullptr);
            } else {
                V removed = std::move(found->second);
                map_.erase(found);
                Notify(oldest, &removed);
            }
        }
        queue_.push_back(key);
    }

    bool Remove(const K& key) {
        if (map_.erase(key) == 0) {
            return false;
        }
        queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
        return true;
    }

    void AddRemoveHandler(RemoveHandler handler) { removeHandler_ = std::move(handler); }

    bool ContainsKey(const K& key) const { return map_.contains(key); }
    // Null when the key is absent.
    V* Find(const K& key) {
        auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }
    const V* Find(const K& key) const {
        auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }
    size_t Count() const { return map_.size(); }
    size_t capacity() const { return size_; }
    // Keys in insertion order; a re-added key appears once for every addition.
    const std::deque<K>& queue() const { return queue_; }

private:
    void Notify(const K& key, const V* value) {
        if (removeHandler_) {
            removeHandler_(key, value);
        }
    }

    size_t size_;
    std::unordered_map<K, V> map_;
    std::deque<K> queue_;
    RemoveHandler removeHandler_;
};

}  // namespace game
