#include "server/ServerConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

template <class T>
void Take(const nlohmann::json& json, const char* name, T& field) {
    if (auto found = json.find(name); found != json.end() && !found->is_null()) {
        field = found->get<T>();
    }
}

}  // namespace

bool ServerConfig::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        nlohmann::json json = nlohmann::json::parse(text.str());
        Take(json, "tcpPort", tcpPort);
        Take(json, "wsPort", wsPort);
        Take(json, "httpPort", httpPort);
        Take(json, "bindAddress", bindAddress);
        Take(json, "contentDir", contentDir);
        Take(json, "db", db);
        Take(json, "maxLinks", maxLinks);
        Take(json, "tutorial", tutorial);
        Take(json, "helper", helper);
        Take(json, "needUpdate", needUpdate);
        Take(json, "updateUrl", updateUrl);
        Take(json, "showChildDataPopup", showChildDataPopup);
        Take(json, "localization", localization);
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}
