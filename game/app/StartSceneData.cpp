/*
 * Reads the start scene's settings from a JSON file in the package folder, reporting an unreadable
 * file or a parsing exception through the error text and a false result.
 */
#include "game/app/StartSceneData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {

bool StartSceneData::Load(const std::string& packageFolder, StartSceneData& out,
                          std::string& error) {
    std::filesystem::path path = std::filesystem::path(packageFolder) / kFile;
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        // Assigned only once parsing succeeds, so a failure leaves out as it was.
        out = engine::JsonMapper::FromText<StartSceneData>(text.str());
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace game
