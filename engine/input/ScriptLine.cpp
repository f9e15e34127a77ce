#include "engine/input/ScriptLine.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

namespace {

using Json = nlohmann::json;

struct Kind {
    const char* member;
    ScriptLine::Action action;
};

constexpr std::array<Kind, 7> kKinds{{
    {"pointer", ScriptLine::Action::INPUT},
    {"key", ScriptLine::Action::INPUT},
    {"text", ScriptLine::Action::INPUT},
    {"tap", ScriptLine::Action::TAP},
    {"await", ScriptLine::Action::AWAIT},
    {"ui-dump", ScriptLine::Action::UI_DUMP},
    {"screenshot", ScriptLine::Action::SCREENSHOT},
}};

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
    struct Named {
        const char* name;
        Key key;
    };
    static constexpr std::array<Named, 12> kKeys{{
        {"escape", Key::ESCAPE},
        {"backspace", Key::BACKSPACE},
        {"return", Key::RETURN},
        {"left", Key::LEFT},
        {"right", Key::RIGHT},
        {"up", Key::UP},
        {"down", Key::DOWN},
        {"home", Key::HOME},
        {"end", Key::END},
        {"delete", Key::DELETE},
        {"paste", Key::PASTE},
        {"copy", Key::COPY},
    }};
    for (const Named& named : kKeys) {
        if (name == named.name) {
            return named.key;
        }
    }
    return std::nullopt;
}

bool ReadNumber(const Json& object, const char* name, double& value, std::string& reason) {
    auto found = object.find(name);
    if (found == object.end()) {
        reason = std::string("missing \"") + name + "\"";
        return false;
    }
    if (!found->is_number() || !std::isfinite(found->get<double>())) {
        reason = std::string("\"") + name + "\" must be a number";
        return false;
    }
    value = found->get<double>();
    return true;
}

bool ReadText(const Json& value, const char* member, const char* what, std::string& out,
              std::string& reason) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        reason = std::string("\"") + member + "\" must be " + what;
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadFrame(const Json& object, int64_t previousFrame, int64_t& frame, std::string& reason) {
    auto found = object.find("frame");
    if (found == object.end()) {
        reason = "missing \"frame\"";
        return false;
    }
    if (!found->is_number_integer() ||
        (found->is_number_unsigned() &&
         found->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
        reason = "\"frame\" must be an integer";
        return false;
    }
    frame = found->get<int64_t>();
    if (frame < 0) {
        reason = "\"frame\" must not be negative";
        return false;
    }
    if (frame < previousFrame) {
        reason = "frame " + std::to_string(frame) + " comes after frame " +
                 std::to_string(previousFrame);
        return false;
    }
    return true;
}

bool ParseAwait(const Json& object, ScriptLine& line, std::string& reason) {
    if (object.contains("frame")) {
        reason =
            "\"await\" takes no \"frame\": the lines after it count from the scene's first "
            "frame";
        return false;
    }
    if (!ReadText(object["await"], "await", "a scene name", line.target, reason)) {
        return false;
    }
    if (!object.contains("seconds")) {
        return true;
    }
    if (!ReadNumber(object, "seconds", line.seconds, reason)) {
        return false;
    }
    if (line.seconds < 0) {
        reason = "\"seconds\" must not be negative";
        return false;
    }
    return true;
}

bool ParseInput(const Json& object, ScriptLine& line, std::string& reason) {
    if (auto key = object.find("key"); key != object.end()) {
        auto named = key->is_string() ? KeyNamed(key->get<std::string>()) : std::nullopt;
        if (!named) {
            reason = "unknown key " + key->dump();
            return false;
        }
        line.event = InputEvent::KeyDown(*named);
        return true;
    }
    if (auto text = object.find("text"); text != object.end()) {
        std::string typed;
        if (!ReadText(*text, "text", "the text to type", typed, reason)) {
            return false;
        }
        line.event = InputEvent::TextInput(std::move(typed));
        return true;
    }
    const Json& pointer = object["pointer"];
    auto type = pointer.is_string() ? PointerType(pointer.get<std::string>()) : std::nullopt;
    if (!type) {
        reason = "unknown pointer action " + pointer.dump();
        return false;
    }
    double x = 0;
    double y = 0;
    if (!ReadNumber(object, "x", x, reason) || !ReadNumber(object, "y", y, reason)) {
        return false;
    }
    line.event = InputEvent::Pointer(*type, 0, {static_cast<float>(x), static_cast<float>(y)});
    return true;
}

}  // namespace

bool ScriptLine::Parse(const std::string& text, int64_t previousFrame, ScriptLine& line,
                       std::string& reason) {
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    const Kind* kind = nullptr;
    int kinds = 0;
    for (const Kind& candidate : kKinds) {
        if (object.contains(candidate.member)) {
            kind = &candidate;
            ++kinds;
        }
    }
    if (kinds != 1) {
        reason =
            "needs one of \"pointer\", \"key\", \"text\", \"tap\", \"await\", \"ui-dump\" or "
            "\"screenshot\"";
        return false;
    }
    line.action = kind->action;
    if (line.action == Action::AWAIT) {
        return ParseAwait(object, line, reason);
    }
    if (!ReadFrame(object, previousFrame, line.frame, reason)) {
        return false;
    }
    const Json& value = object[kind->member];
    switch (line.action) {
        case Action::TAP:
            return ReadText(value, "tap", "an object name", line.target, reason);
        case Action::UI_DUMP:
            return ReadText(value, "ui-dump", "a file path", line.target, reason);
        case Action::SCREENSHOT:
            return ReadText(value, "screenshot", "a file path", line.target, reason);
        default:
            return ParseInput(object, line, reason);
    }
}

}  // namespace engine
