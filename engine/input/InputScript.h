#pragma once
// Scripted input for headless runs: a file of one JSON object a line, each a pointer event or a
// key press at a frame, fed into Input when the frame comes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputScript {
public:
    struct Entry {
        int64_t frame = 0;
        // Pointer positions are pixels from the top-left corner, as in a screenshot.
        InputEvent event;
    };

    // Replaces what was loaded. On failure nothing is kept and error says "line N: reason"
    // (or why the file could not be read).
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    [[nodiscard]] bool Parse(const std::string& text, std::string& error);

    // Feeds every event due by this frame that was not fed yet, turning positions to y up
    // with the current screen height.
    void FeedFrame(int64_t frame);
    // No event is left after this frame.
    bool finished(int64_t frame) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

}  // namespace engine
