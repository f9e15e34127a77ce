#pragma once
// A lookup of a key that a table does not hold.

#include <stdexcept>
#include <string>

namespace game {

class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

}  // namespace game
