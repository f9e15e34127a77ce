/*
 * Fills the configuration from a JSON file and checks the result. Load passes its keys one by one
 * to Take, which calls the Read overload for the field's type; a Read throws on a misfit, and Load
 * turns that into an error text that starts with the path. Keys that Load does not ask for are
 * passed over. Validate is a separate step, so it can run after the command line has overridden
 * fields.
 */
#include "server/ServerConfig.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/SafeName.h"
#include "server/ConfigPayload.h"

namespace server {

namespace {

// The library converts numbers silently (3.7 to 3, -1 to a huge size), so each kind checks the
// JSON type itself.
void Read(const nlohmann::json& value, const char* name, bool& field) {
    if (!value.is_boolean()) {
        throw std::invalid_argument(std::string(name) + " must be true or false");
    }
    field = value.get<bool>();
}

void Read(const nlohmann::json& value, const char* name, std::string& field) {
    if (!value.is_string()) {
        throw std::invalid_argument(std::string(name) + " must be a text");
    }
    field = value.get<std::string>();
}

void Read(const nlohmann::json& value, const char* name, int& field) {
    // The parser stores a number without a sign as unsigned and a negative one as signed, so each
    // is compared within its own 64-bit type. 2147483648 is refused instead of wrapping to a
    // negative int, and so is 3.0, which is stored as floating point.
    const bool fits =
        value.is_number_unsigned()
            ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
            : value.is_number_integer() &&
                  value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                  value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        throw std::invalid_argument(std::string(name) + " must be an integer");
    }
    field = value.get<int>();
}

void Read(const nlohmann::json& value, const char* name, size_t& field) {
    // This one test refuses both -1, which is stored as signed, and 3.5, which is stored as
    // floating point.
    if (!value.is_number_unsigned()) {
        throw std::invalid_argument(std::string(name) + " must be a whole number");
    }
    field = value.get<size_t>();
}

// Takes the field types without an overload of their own and leaves the conversion to
// ConfigPayload. For bool, text, int and size_t the compiler prefers the plain functions above.
template <class T>
void Read(const nlohmann::json& value, const char* name, T& field) {
    std::string error;
    if (!ConfigPayload::Read(nlohmann::ordered_json(value), field, error)) {
        throw std::invalid_argument(std::string(name) + ": " + error);
    }
}

// The game only knows the declared kinds, so a priority for any other would never be used.
void Read(const nlohmann::json& value, const char* name,
          std::vector<protocol::PopupInfoView>& field) {
    // Filled and checked apart from the field, so that a bad entry leaves the field unchanged.
    std::vector<protocol::PopupInfoView> infos;
    // The explicit template argument selects the general Read. A plain call would choose this same
    // overload again and never end.
    Read<std::vector<protocol::PopupInfoView>>(value, name, infos);
    for (size_t i = 0; i < infos.size(); ++i) {
        if (!GameEnumInfo(infos[i].type).NameOf(static_cast<int32_t>(infos[i].type))) {
            // The index counts from 0: a bad second entry is reported as "[1].type".
            throw std::invalid_argument(std::string(name) + ": [" + std::to_string(i) +
                                        "].type is not a popup kind");
        }
    }
    field = std::move(infos);
}

// The Read overloads must stand above this template: for a built-in type such as int, one declared
// further down would not be found.
template <class T>
void Take(const nlohmann::json& json, const char* name, T& field) {
    // A null counts as a missing key: the field keeps the value it had.
    if (auto found = json.find(name); found != json.end() && !found->is_null()) {
        Read(*found, name, field);
    }
}

// The base ends up inside a reference string, whose fields are split at "%", and inside asset
// addresses, which are split at "#".
bool IsBundleBase(const std::string& url) {
    // The folder and file name are appended directly, hence the final "/". After a "?" they would
    // land in the query instead of the path.
    return url.ends_with('/') && engine::SafeName::IsDownloadUrl(url) &&
           url.find_first_of("%#?") == std::string::npos;
}

bool IsPort(int port) {
    // 0 is allowed: the listener then gets a free port from the system.
    return port >= 0 && port <= 65535;
}

}  // namespace

// Fields are set one by one in the order below, so after a failure those before the bad key
// already hold the file's values.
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
        if (!json.is_object()) {
            throw std::invalid_argument("the file must hold one JSON object");
        }
        Take(json, "tcpPort", tcpPort);
        Take(json, "wsPort", wsPort);
        Take(json, "httpPort", httpPort);
        Take(json, "bindAddress", bindAddress);
        Take(json, "contentDir", contentDir);
        Take(json, "db", db);
        Take(json, "maxLinks", maxLinks);
        Take(json, "maxLinksPerAddress", maxLinksPerAddress);
        Take(json, "maxUnauthenticatedLinks", maxUnauthenticatedLinks);
        Take(json, "loginTimeoutMs", loginTimeoutMs);
        Take(json, "maxBytesInFlight", maxBytesInFlight);
        Take(json, "maxUsageRecords", maxUsageRecords);
        Take(json, "silenceTimeoutMs", silenceTimeoutMs);
        Take(json, "keepAliveMs", keepAliveMs);
        Take(json, "maxBodyBytes", maxBodyBytes);
        Take(json, "maxOpenTickets", maxOpenTickets);
        Take(json, "supportToken", supportToken);
        Take(json, "supportRemoteAccess", supportRemoteAccess);
        Take(json, "tutorial", tutorial);
        Take(json, "helper", helper);
        Take(json, "needUpdate", needUpdate);
        Take(json, "updateUrl", updateUrl);
        Take(json, "showChildDataPopup", showChildDataPopup);
        Take(json, "localization", localization);
        Take(json, "bundleBaseUrl", bundleBaseUrl);
        Take(json, "paletteData", paletteData);
        Take(json, "oneSignalSettings", oneSignalSettings);
        Take(json, "popupInfo", popupInfo);
        Take(json, "popupInstances", popupInstances);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

// The tests form one chain, so error names only the first rule broken: with port 70000 and an
// empty bindAddress, only the ports are reported. When all pass, error is not touched.
bool ServerConfig::Validate(std::string& error) const {
    if (!IsPort(tcpPort) || !IsPort(wsPort) || !IsPort(httpPort)) {
        error = "ports must be between 0 and 65535";
    } else if (bindAddress.empty()) {
        error = "bindAddress must not be empty";
    } else if (maxLinks == 0 || maxLinksPerAddress == 0 || maxUnauthenticatedLinks == 0) {
        // With maxLinks or maxUnauthenticatedLinks at 0, LinkRegistry::Add would find nothing to
        // evict and answer FULL even to the first link.
        error = "maxLinks, maxLinksPerAddress and maxUnauthenticatedLinks must be at least 1";
    } else if (silenceTimeoutMs <= 0 || keepAliveMs <= 0 || loginTimeoutMs <= 0) {
        error = "silenceTimeoutMs, keepAliveMs and loginTimeoutMs must be positive";
    } else if (maxBytesInFlight == 0 || maxUsageRecords == 0) {
        error = "maxBytesInFlight and maxUsageRecords must be at least 1";
    } else if (maxBodyBytes == 0 || maxBodyBytes > 16777215) {
        error = "maxBodyBytes must be between 1 and 16777215";
    } else if (!bundleBaseUrl.empty() && !IsBundleBase(bundleBaseUrl)) {
        error =
            "bundleBaseUrl must be an http or https address ending with \"/\", without "
            "\"%\", \"#\" or \"?\"";
    } else {
        return true;
    }
    return false;
}

}  // namespace server
