#pragma once
// Where the interface's typefaces are: the package's copies, else the system's.

#include <string>

namespace engine {

class Fonts {
public:
    static std::string DefaultPath();
    static std::string BoldPath();
};

}  // namespace engine
