#pragma once
// Reads an animator controller's JSON text into the controller, checking every name it
// refers to; the format is described in docs/animator-format.md.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerParser {
public:
    explicit AnimatorControllerParser(AnimatorController& controller) : controller_(controller) {}

    // On failure the error names the culprit (without the file name) and the controller is
    // left half filled, to be thrown away.
    [[nodiscard]] bool Read(std::string_view json, std::string& error);

private:
    void ReadParameters(const nlohmann::json& list);
    void ReadClips(const nlohmann::json& list);
    AnimationCurve ReadCurve(const nlohmann::json& object, const AnimationClip& clip,
                             const std::string& where);
    AnimationKey ReadKey(const nlohmann::json& object, AnimatedProperty property,
                         const AnimationClip& clip, const std::string& where);
    AnimationEvent ReadEvent(const nlohmann::json& object, const AnimationClip& clip,
                             const std::string& where);
    void ReadLayer(const nlohmann::json& object, const std::string& where);
    AnimatorTransition ReadTransition(const nlohmann::json& object, const AnimatorLayer& layer,
                                      const std::string& from, bool anyState);
    AnimatorCondition ReadCondition(const nlohmann::json& object, const std::string& where);
    int TargetIndex(const std::string& path);

    AnimatorController& controller_;
};

}  // namespace engine
