/*
 * Loads an armature file in two steps, Load reading the text and Parse handing it to
 * ArmatureDataParser, and looks up its parts by name. Errors come back as text for the caller to
 * log.
 */
#include "engine/anim/ArmatureData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/ArmatureDataParser.h"

namespace engine {
namespace {

// A linear search; the parser refuses duplicate names, so the first match is the one.
template <class Item>
int FindNamed(const std::vector<Item>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::shared_ptr<ArmatureData> ArmatureData::Parse(std::string_view json,
                                                  const std::string& fileName, std::string& error) {
    // The parser fills this object as it goes, so on failure it is dropped half filled and the
    // caller gets null.
    auto data = std::make_shared<ArmatureData>();
    std::string reason;
    if (!ArmatureDataParser::Read(json, *data, reason)) {
        error = fileName + ": " + reason;
        return nullptr;
    }
    data->fileName = fileName;
    if (data->name.empty()) {
        // "art/hero.json" gives "hero".
        data->name = std::filesystem::path(fileName).stem().string();
    }
    return data;
}

std::shared_ptr<ArmatureData> ArmatureData::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

int ArmatureData::FindBone(std::string_view boneName) const {
    return FindNamed(bones, boneName);
}

int ArmatureData::FindSlot(std::string_view slotName) const {
    return FindNamed(slots, slotName);
}

int ArmatureData::FindAnimation(std::string_view animationName) const {
    return FindNamed(animations, animationName);
}

}  // namespace engine
