/*
 * Builds the dump as text, piece by piece, and hands it to AtomicFile in one go. The outer object
 * is put together by hand so that each screen object gets a line of its own, while names and
 * values go through the JSON library for escaping. Members registered by the game sit in one
 * shared list, in the order they were set.
 */
#include "engine/ui/UiDumpWriter.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/ScreenObjects.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

std::vector<std::pair<std::string, std::function<Json()>>>& Members() {
    // Created on first use, so a member can be registered even during static initialisation.
    static std::vector<std::pair<std::string, std::function<Json()>>> members;
    return members;
}

// Labels come from data and translations; a broken byte must not stop the dump.
std::string Dump(const Json& value) {
    // An indent of -1 keeps the value on one line.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Describe(const ScreenObjects::Entry& entry) {
    Json object;
    object["name"] = entry.object->name();
    object["path"] = entry.path;
    // Fractions are cut off toward zero, so 10.9 is written as 10.
    object["rect"] = {static_cast<int>(entry.rect.x), static_cast<int>(entry.rect.y),
                      static_cast<int>(entry.rect.width), static_cast<int>(entry.rect.height)};
    object["visible"] = entry.visible;
    object["interactable"] = entry.interactable;
    // Optional keys are left out rather than written as null.
    if (entry.on) {
        object["on"] = *entry.on;
    }
    if (entry.text) {
        object["text"] = *entry.text;
    }
    if (entry.sprite) {
        object["sprite"] = *entry.sprite;
    }
    if (entry.state) {
        object["state"] = *entry.state;
    }
    return object;
}

}  // namespace

bool UiDumpWriter::Write(const std::string& path, std::string& error) {
    Application* app = Application::Instance();
    const std::string scene = app ? app->scenes().activeScene().name() : "";
    std::string text = "{\"scene\": " + Dump(scene) + ", \"screen\": " +
                       Dump(Json{DeviceInfo::screenWidth(), DeviceInfo::screenHeight()});
    // A member's function must not set or remove members, as that would change the list under this
    // loop. An empty function is written as null.
    for (const auto& [name, value] : Members()) {
        text += ", " + Dump(name) + ": " + Dump(value ? value() : Json());
    }
    text += ", \"objects\": [";
    const std::vector<ScreenObjects::Entry> entries = ScreenObjects::Collect();
    for (size_t i = 0; i < entries.size(); ++i) {
        text += (i == 0 ? "\n  " : ",\n  ") + Dump(Describe(entries[i]));
    }
    text += entries.empty() ? "]}\n" : "\n]}\n";
    return AtomicFile::Write(path, std::string_view(text), error);
}

void UiDumpWriter::SetMember(const std::string& name, std::function<Json()> value) {
    // Removing first keeps names unique; a replaced member moves to the end of the list.
    RemoveMember(name);
    Members().emplace_back(name, std::move(value));
}

void UiDumpWriter::RemoveMember(const std::string& name) {
    std::erase_if(Members(), [&](const auto& member) { return member.first == name; });
}

}  // namespace engine
