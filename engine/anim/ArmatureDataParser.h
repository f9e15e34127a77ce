#pragma once
// Reads an armature file's JSON text into ArmatureData, checking every name it refers to.

#include <string>
#include <string_view>

#include "engine/anim/ArmatureData.h"

namespace engine {

class ArmatureDataParser {
public:
    // Bones may be nested no deeper than this, so that walking the hierarchy stays cheap.
    static constexpr int kMaxBoneDepth = 64;

    // On failure the reason names the culprit (without the file name) and data is left half
    // filled, to be thrown away.
    [[nodiscard]] static bool Read(std::string_view json, ArmatureData& data, std::string& reason);
};

}  // namespace engine
