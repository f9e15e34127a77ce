#pragma once
// Counts the connections of each remote address, across every listener, against one limit, so
// that a single host cannot take all the places. Thread-safe.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace server {

class AddressLimit {
public:
    explicit AddressLimit(size_t perAddress) : perAddress_(perAddress) {}
    AddressLimit(const AddressLimit&) = delete;
    AddressLimit& operator=(const AddressLimit&) = delete;

    // False, counting nothing, when the address has its limit already.
    [[nodiscard]] bool Take(const std::string& address);
    void Give(const std::string& address);

    size_t perAddress() const { return perAddress_; }

private:
    const size_t perAddress_;
    std::mutex mutex_;
    std::map<std::string, size_t> counts_;
};

}  // namespace server
