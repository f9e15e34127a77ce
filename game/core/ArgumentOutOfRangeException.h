#pragma once
// An argument outside the range a callee accepts.

#include "game/core/ArgumentException.h"

namespace game {

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName)
        : ArgumentException(
              "Specified argument was out of the range of valid values. (Parameter '" + paramName +
                  "')",
              paramName) {}
};

}  // namespace game
