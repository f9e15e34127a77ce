#pragma once
// Small platform helpers shared by the game.

#include <string>

namespace game {

class Utility {
public:
    // The platform's folder on the content server; empty for a platform without one.
    static std::string GetPlatformForAssetBundles();
};

}  // namespace game
