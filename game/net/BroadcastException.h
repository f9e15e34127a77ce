#pragma once
// A received command that no buffer handler is registered for.

#include <stdexcept>

namespace game {

class BroadcastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
