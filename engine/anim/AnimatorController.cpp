/*
 * Makes controllers from JSON text or from a file by letting the parser fill an empty one, and
 * finds parameters and clips by name with linear searches that the parser also relies on while the
 * lists are still growing.
 */
#include "engine/anim/AnimatorController.h"

#include <fstream>
#include <sstream>

#include "engine/anim/AnimatorControllerParser.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view json,
                                                              const std::string& fileName,
                                                              std::string& error) {
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->fileName_ = fileName;
    AnimatorControllerParser parser(*controller);
    // A half-filled controller is released on return, so callers get a complete one or null.
    if (!parser.Read(json, error)) {
        error = fileName + ": " + error;
        return nullptr;
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path,
                                                             std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the controller's own list, so it must not outlive the controller.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

}  // namespace engine
