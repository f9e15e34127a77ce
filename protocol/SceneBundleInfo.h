#pragma once
// A scene and the bundles that hold it and what it needs, as the server announces them.

#include <string>
#include <vector>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct SceneBundleInfo {
    std::string sceneName;
    // Bundle reference strings.
    std::vector<std::string> urls;
};

JSON_RECORD(SceneBundleInfo, sceneName, urls);

}  // namespace protocol
