#pragma once
// Log lines of animators that would otherwise repeat every frame or for every copy of an
// object: each distinct text is written once per run.

#include <string>

namespace engine {

class AnimatorLog {
public:
    static void ErrorOnce(const std::string& text);
    static void WarningOnce(const std::string& text);
    // Forgets what was written, as a new run would; tests start from it.
    static void Reset();
};

}  // namespace engine
