#pragma once
// One budget of bytes shared by every link: the frames being read and the answers waiting to be
// written. An eighth of it is kept for links that hold little, so that peers holding large
// frames or unread answers cannot starve ordinary clients of room for their small commands and
// answers. Thread-safe, so that links on every network thread draw from it.

#include <atomic>
#include <cstddef>

namespace server {

class ByteBudget {
public:
    explicit ByteBudget(size_t limit) : limit_(limit) {}
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // What a link may hold of one kind and still draw on the reserve.
    static constexpr size_t kSmallHolding = 64 * 1024;

    // False, taking nothing, when fewer than bytes remain for a holder that has held already.
    [[nodiscard]] bool Take(size_t bytes, size_t held);
    // Hands back what an earlier Take took.
    void Give(size_t bytes);

    size_t used() const { return used_.load(); }
    size_t limit() const { return limit_; }

private:
    const size_t limit_;
    std::atomic<size_t> used_{0};
};

}  // namespace server
