#pragma once
// An argument a caller should never have passed; carries the argument's name.

#include <stdexcept>
#include <string>

namespace game {

class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace game
