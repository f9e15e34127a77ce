/*
 * Keeps the shared total in one atomic counter, without a lock.
 */
#include "server/ByteBudget.h"

namespace server {

bool ByteBudget::Take(size_t bytes, size_t held) {
    // With a limit of 800, a holder going past kSmallHolding may fill only 700.
    const size_t usable = held + bytes <= kSmallHolding ? limit_ : limit_ - limit_ / 8;
    size_t used = used_.load();
    // A failed exchange reloads used, so the room is checked again before each attempt.
    do {
        if (used > usable || bytes > usable - used) {
            return false;
        }
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
}

void ByteBudget::Give(size_t bytes) {
    used_.fetch_sub(bytes);
}

}  // namespace server
