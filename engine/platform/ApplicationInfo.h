#pragma once
// What the running program knows about itself: its version and whether it is a development
// build (which adds diagnostic logging).

#include <string>

namespace engine {

class ApplicationInfo {
public:
    static const std::string& version();
    static bool isDevelopmentBuild() { return developmentBuild_; }
    static void SetDevelopmentBuild(bool development) { developmentBuild_ = development; }

private:
    static inline bool developmentBuild_ = false;
};

}  // namespace engine
