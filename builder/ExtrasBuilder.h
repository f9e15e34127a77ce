#pragma once
// Builds what the game needs besides the book pages: sounds, voice-overs, localization tables,
// palette data, instrument textures, the animations made from the art and the coloring
// screen's button pictures.

#include <string>

#include "builder/BuildSettings.h"

namespace builder {

class ExtrasBuilder {
public:
    // False with the reason when a step fails; what was built before stays written.
    [[nodiscard]] static bool Build(const BuildSettings& settings, std::string& error);
};

}  // namespace builder
