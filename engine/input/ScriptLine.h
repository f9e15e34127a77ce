#pragma once
// One line of an input script, read from its JSON object: input at a frame (a pointer event, a
// key, text typed, a tap on an object by name), a file to write after a frame (a screenshot, an
// interface dump), or a wait for a scene.

#include <cstdint>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

struct ScriptLine {
    enum class Action { INPUT, TAP, AWAIT, UI_DUMP, SCREENSHOT };

    static constexpr double kDefaultAwaitSeconds = 30;

    Action action = Action::INPUT;
    // 1-based, blank lines counted.
    int number = 0;
    // From the start of the run, or from the first frame of the scene the latest await waited
    // for. An await has none.
    int64_t frame = 0;
    // INPUT: pointer positions are pixels from the top-left corner, as in a screenshot. Typed
    // text is one TEXT event, which InputScript splits at its line breaks.
    InputEvent event;
    // TAP: the object's name; AWAIT: the scene's; UI_DUMP and SCREENSHOT: the file.
    std::string target;
    // AWAIT: how long the scene may take to come, in wall-clock seconds.
    double seconds = kDefaultAwaitSeconds;

    // False with the reason for a text that is no such line. Frames never go down between
    // awaits; previousFrame is the frame of the line before since the latest await.
    [[nodiscard]] static bool Parse(const std::string& text, int64_t previousFrame,
                                    ScriptLine& line, std::string& reason);
};

}  // namespace engine
