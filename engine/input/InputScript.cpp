/*
 * Parses text with one JSON object per line into entries ordered by frame, then replays them into
 * Input's queue. Load reads the file and hands its text to Parse, which stores the entries only if
 * ParseLine accepts every line that is not blank. FeedFrame moves the cursor next_ forward only,
 * and loading again rewinds it. An event counts in a given frame only if it is fed before that
 * frame's Input::BeginFrame.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::optional<InputEvent::Type> PointerType(const std::string& name) {
    if (name == "down") {
        return InputEvent::Type::POINTER_DOWN;
    }
    if (name == "move") {
        return InputEvent::Type::POINTER_MOVE;
    }
    if (name == "up") {
        return InputEvent::Type::POINTER_UP;
    }
    return std::nullopt;
}

std::optional<Key> KeyNamed(const std::string& name) {
    if (name == "escape") {
        return Key::ESCAPE;
    }
    if (name == "backspace") {
        return Key::BACKSPACE;
    }
    if (name == "return") {
        return Key::RETURN;
    }
    return std::nullopt;
}

bool ReadCoordinate(const Json& object, const char* name, float& value, std::string& reason) {
    auto found = object.find(name);
    if (found == object.end()) {
        reason = std::string("missing \"") + name + "\"";
        return false;
    }
    // The type is tested first because get<double>() throws on a value that is not a number.
    // Integers and decimals both pass.
    if (!found->is_number() || !std::isfinite(found->get<double>())) {
        reason = std::string("\"") + name + "\" must be a number";
        return false;
    }
    value = found->get<float>();
    return true;
}

// One line's entry, or false with the reason.
bool ParseLine(const std::string& line, int64_t previousFrame, InputScript::Entry& entry,
               std::string& reason) {
    // The last argument turns exceptions off; malformed text yields a discarded value instead.
    Json object = Json::parse(line, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    auto frame = object.find("frame");
    if (frame == object.end()) {
        reason = "missing \"frame\"";
        return false;
    }
    // Values above INT64_MAX are held as unsigned and would not fit the signed conversion below. A
    // decimal such as 10.0 is refused too.
    if (!frame->is_number_integer() ||
        (frame->is_number_unsigned() &&
         frame->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
        reason = "\"frame\" must be an integer";
        return false;
    }
    entry.frame = frame->get<int64_t>();
    if (entry.frame < 0) {
        reason = "\"frame\" must not be negative";
        return false;
    }
    // FeedFrame relies on this order. Equal frames are allowed, so after frame 10 another 10
    // passes and 9 fails.
    if (entry.frame < previousFrame) {
        reason = "frame " + std::to_string(entry.frame) + " comes after frame " +
                 std::to_string(previousFrame);
        return false;
    }
    auto pointer = object.find("pointer");
    auto key = object.find("key");
    // The two sides are equal when both keys are absent or both are present, and either case is
    // refused.
    if ((pointer == object.end()) == (key == object.end())) {
        reason = "needs either \"pointer\" or \"key\"";
        return false;
    }
    if (key != object.end()) {
        auto named = key->is_string() ? KeyNamed(key->get<std::string>()) : std::nullopt;
        if (!named) {
            reason = "unknown key " + key->dump();
            return false;
        }
        entry.event = InputEvent::KeyDown(*named);
        return true;
    }
    auto type = pointer->is_string() ? PointerType(pointer->get<std::string>()) : std::nullopt;
    if (!type) {
        reason = "unknown pointer action " + pointer->dump();
        return false;
    }
    Vector2 position;
    if (!ReadCoordinate(object, "x", position.x, reason) ||
        !ReadCoordinate(object, "y", position.y, reason)) {
        return false;
    }
    // Scripted pointers use id 0, so they drive the mouse state and not the touches.
    entry.event = InputEvent::Pointer(*type, 0, position);
    return true;
}

}  // namespace

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Parse, which otherwise clears the old script, is not reached on this path.
        entries_.clear();
        next_ = 0;
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    entries_.clear();
    next_ = 0;
    // Collected locally, so lines accepted before a bad one are not kept.
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Blank lines are skipped but still counted, which keeps error numbers in step with the
        // file. The \r covers Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Entry entry;
        std::string reason;
        if (!ParseLine(line, entries.empty() ? 0 : entries.back().frame, entry, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    return true;
}

void InputScript::FeedFrame(int64_t frame) {
    // Comparing with <= catches up on skipped frames: entries at 3 and 5 are both fed by
    // FeedFrame(5) if neither was fed before.
    for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
        // A copy, so the flip below leaves the stored entry unchanged. At screen height 720, y 100
        // is fed as 620.
        InputEvent event = entries_[next_].event;
        if (event.isPointer()) {
            event.position.y = static_cast<float>(DeviceInfo::screenHeight()) - event.position.y;
        }
        Input::Feed(event);
    }
}

// Looks at the last entry's frame and not at next_, so it does not tell whether FeedFrame has run.
// An empty script is finished at once.
bool InputScript::finished(int64_t frame) const {
    return entries_.empty() || entries_.back().frame <= frame;
}

}  // namespace engine
