/*
 * Replays a text script as input, with one FeedFrame call per frame. Load and Parse store the
 * entries and rewind; FeedFrame then walks on from next_, feeding Input, making taps and
 * collecting other actions in outputs_, until a line is not yet due or its scene is not active.
 * Frames in the script count from start_, which moves to the current frame when an awaited scene
 * arrives. Once failure_ is set, nothing more is fed until a rewind.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/ScreenObjects.h"

namespace engine {

namespace {

// The shortest text that reads back as the same number: 30, 0.25.
std::string SecondsText(double seconds) {
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(seconds);
}

// Script positions have y going down: on a screen 1200 pixels high, y 100 becomes 1100.
InputEvent ScreenUp(InputEvent event) {
    if (event.isPointer()) {
        event.position.y = static_cast<float>(DeviceInfo::screenHeight()) - event.position.y;
    }
    return event;
}

// As a keyboard types it: each "\n" (or "\r\n") is the return key.
void FeedTyped(const std::string& text) {
    size_t start = 0;
    // "ab\r\ncd" feeds the text ab, a return and the text cd; an empty line feeds just the return.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const size_t last = end > start && text[end - 1] == '\r' ? end - 1 : end;
        if (last > start) {
            Input::Feed(InputEvent::TextInput(text.substr(start, last - start)));
        }
        Input::Feed(InputEvent::KeyDown(Key::RETURN));
    }
    if (start < text.size()) {
        Input::Feed(InputEvent::TextInput(text.substr(start)));
    }
}

}  // namespace

InputScript::InputScript() : clock_([] { return std::chrono::steady_clock::now(); }) {}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Drops the earlier script, so that a failed load cannot leave it replaying.
        entries_.clear();
        Reset();
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    entries_.clear();
    Reset();
    // Gathered aside and stored only once every line has parsed, so an error leaves the script
    // empty, not half loaded.
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line;
    int64_t previousFrame = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Entry entry;
        std::string reason;
        if (!ScriptLine::Parse(line, previousFrame, entry, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        entry.number = number;
        // Frames restart after an awaited scene, so the next line may carry a smaller number than
        // the one before it.
        previousFrame = entry.action == ScriptLine::Action::AWAIT ? 0 : entry.frame;
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    return true;
}

void InputScript::Reset() {
    next_ = 0;
    start_ = 0;
    awaitBegan_.reset();
    release_.reset();
    outputs_.clear();
    failure_.reset();
}

bool InputScript::FeedFrame(int64_t frame) {
    outputs_.clear();
    if (failure_) {
        return false;
    }
    // Comes before this frame's lines, so a tap is released ahead of new input and even while the
    // script waits for a scene.
    if (release_ && release_->frame <= frame) {
        Input::Feed(release_->event);
        release_.reset();
    }
    for (; next_ < entries_.size(); ++next_) {
        const Entry& line = entries_[next_];
        if (line.action == ScriptLine::Action::AWAIT) {
            if (!Arrived(line, frame)) {
                break;
            }
            continue;
        }
        // Counted as a difference, so that a frame near the largest number cannot overflow.
        if (frame - start_ < line.frame) {
            // If the scene arrived at frame 120, a line for frame 30 stops the walk until frame
            // 150, and later lines wait behind it.
            break;
        }
        switch (line.action) {
            case ScriptLine::Action::INPUT:
                if (line.event.type == InputEvent::Type::TEXT) {
                    FeedTyped(line.event.text);
                } else {
                    Input::Feed(ScreenUp(line.event));
                }
                break;
            case ScriptLine::Action::TAP:
                if (!Tap(line, frame)) {
                    return false;
                }
                break;
            default:
                outputs_.push_back(line);
                break;
        }
    }
    return !failure_;
}

// Presses now and leaves the release to the next frame's FeedFrame, so the button is held across a
// frame boundary.
bool InputScript::Tap(const Entry& line, int64_t frame) {
    const std::optional<ScreenObjects::Entry> target = ScreenObjects::FindVisible(line.target);
    if (!target) {
        failure_ = Failure{kNoObjectStatus, "script line " + std::to_string(line.number) +
                                                ": no visible object " + line.target +
                                                " at frame " + std::to_string(line.frame)};
        return false;
    }
    // A tap that follows another at once lets the earlier one go first.
    if (release_) {
        Input::Feed(release_->event);
    }
    Input::Feed(InputEvent::Pointer(InputEvent::Type::POINTER_DOWN, 0, target->tapPoint));
    release_ =
        Release{frame + 1, InputEvent::Pointer(InputEvent::Type::POINTER_UP, 0, target->tapPoint)};
    return true;
}

// The limit is measured on clock_, not in frames, from the first call that meets the line. The
// scene is checked first, so one that is active passes even when the time is up.
bool InputScript::Arrived(const Entry& line, int64_t frame) {
    const auto now = clock_();
    if (!awaitBegan_) {
        awaitBegan_ = now;
    }
    Application* app = Application::Instance();
    if (app && app->scenes().activeScene().name() == line.target) {
        // A line for frame 0 after the await is therefore due in this same call.
        start_ = frame;
        awaitBegan_.reset();
        return true;
    }
    if (now - *awaitBegan_ > std::chrono::duration<double>(line.seconds)) {
        failure_ = Failure{kSceneMissingStatus,
                           "script line " + std::to_string(line.number) + ": scene " + line.target +
                               " not loaded after " + SecondsText(line.seconds) + " s"};
    }
    return false;
}

}  // namespace engine
