#pragma once
// What a component implements to show the state of its object in the interface dump, for
// objects whose behaviour a script cannot see from their rectangles and labels alone.

#include <string>

namespace engine {

class IUiDumpState {
public:
    virtual ~IUiDumpState() = default;
    virtual std::string UiDumpState() const = 0;
};

}  // namespace engine
