#pragma once
// Scripted input for headless runs, tests and bug reports: a file of one JSON object a line
// (ScriptLine), played frame by frame. Input goes into Input when its frame comes, taps land on
// objects found by name, awaits hold the lines after them until a scene is loaded, and the
// files to write after a frame are handed to the caller.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/ScriptLine.h"

namespace engine {

class InputScript {
public:
    using Entry = ScriptLine;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Why the script cannot go on, and the exit status the run ends with.
    struct Failure {
        int status = 0;
        std::string reason;
    };
    static constexpr int kNoObjectStatus = 2;
    static constexpr int kSceneMissingStatus = 3;

    InputScript();

    // Replaces what was loaded. On failure nothing is kept and error says "line N: reason"
    // (or why the file could not be read).
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    [[nodiscard]] bool Parse(const std::string& text, std::string& error);

    // Plays every line due by this frame that was not played yet, turning positions to y up
    // with the current screen height. A tap presses at the middle of the first visible object
    // of its name and releases there the next frame. False once the script failed.
    [[nodiscard]] bool FeedFrame(int64_t frame);
    // The screenshots and interface dumps due at the frame fed last, in script order.
    const std::vector<Entry>& outputs() const { return outputs_; }
    // Every line was played and the last tap released.
    bool finished() const { return next_ == entries_.size() && !release_; }
    const std::optional<Failure>& failure() const { return failure_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The wall clock awaits are timed by; tests pass their own.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

private:
    struct Release {
        int64_t frame = 0;
        InputEvent event;
    };

    // False, and failure_ set, when the object is not on the screen.
    bool Tap(const Entry& line, int64_t frame);
    // Whether the awaited scene is the active one; failure_ is set once it is too late.
    bool Arrived(const Entry& line, int64_t frame);
    void Reset();

    std::vector<Entry> entries_;
    size_t next_ = 0;
    // The frame the lines since the latest await count from.
    int64_t start_ = 0;
    std::optional<std::chrono::steady_clock::time_point> awaitBegan_;
    std::optional<Release> release_;
    std::vector<Entry> outputs_;
    std::optional<Failure> failure_;
    Clock clock_;
};

}  // namespace engine
