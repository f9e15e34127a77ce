#pragma once
// Builds what the game needs besides the book pages: sounds, voice-overs, localization tables,
// palette data, instrument textures and the animations made from the art.

#include <string>

#include "content/builder/BuildSettings.h"

class ExtrasBuilder {
public:
    // False with the reason when a step fails; what was built before stays written.
    [[nodiscard]] static bool Build(const BuildSettings& settings, std::string& error);
};
