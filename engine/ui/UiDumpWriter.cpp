#include "engine/ui/UiDumpWriter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/ScreenObjects.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Labels come from data and translations; a broken byte must not stop the dump.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Describe(const ScreenObjects::Entry& entry) {
    Json object;
    object["name"] = entry.object->name();
    object["path"] = entry.path;
    object["rect"] = {static_cast<int>(entry.rect.x), static_cast<int>(entry.rect.y),
                      static_cast<int>(entry.rect.width), static_cast<int>(entry.rect.height)};
    object["visible"] = entry.visible;
    object["interactable"] = entry.interactable;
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
                       Dump(Json{DeviceInfo::screenWidth(), DeviceInfo::screenHeight()}) +
                       ", \"objects\": [";
    const std::vector<ScreenObjects::Entry> entries = ScreenObjects::Collect();
    for (size_t i = 0; i < entries.size(); ++i) {
        text += (i == 0 ? "\n  " : ",\n  ") + Dump(Describe(entries[i]));
    }
    text += entries.empty() ? "]}\n" : "\n]}\n";
    return AtomicFile::Write(path, std::string_view(text), error);
}

}  // namespace engine
