#include "server/AddressLimit.h"

namespace server {

bool AddressLimit::Take(const std::string& address) {
    const std::lock_guard lock(mutex_);
    size_t& count = counts_[address];
    if (count >= perAddress_) {
        return false;
    }
    ++count;
    return true;
}

void AddressLimit::Give(const std::string& address) {
    const std::lock_guard lock(mutex_);
    const auto found = counts_.find(address);
    if (found == counts_.end()) {
        return;
    }
    // Addresses that come and go must not pile up in the map.
    if (--found->second == 0) {
        counts_.erase(found);
    }
}

}  // namespace server
