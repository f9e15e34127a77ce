#pragma once
// A state machine asset for animators: parameters, layers of states joined by transitions,
// and the clips the states play. Read from JSON text; immutable and shared once read.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorLayer.h"

namespace engine {

class AnimatorController {
public:
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // Null on failure, with the error "<fileName>: <reason>" naming the culprit.
    static std::shared_ptr<AnimatorController> Parse(std::string_view json,
                                                     const std::string& fileName,
                                                     std::string& error);
    // Reads and parses a file; errors name the path.
    static std::shared_ptr<AnimatorController> Load(const std::string& path, std::string& error);

    const std::string& fileName() const { return fileName_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    // The distinct object paths the curves animate ("" is the animator's own object).
    const std::vector<std::string>& targetPaths() const { return targetPaths_; }

    // -1 when there is no parameter of that name.
    int FindParameter(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

private:
    friend class AnimatorControllerParser;

    AnimatorController() = default;

    std::string fileName_;
    std::vector<AnimatorParameter> parameters_;
    // Filled once before any state points into it, never resized afterwards.
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorLayer> layers_;
    std::vector<std::string> targetPaths_;
};

}  // namespace engine
