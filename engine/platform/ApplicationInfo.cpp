/*
 * Builds the version text once, on first use, and shares it.
 */
#include "engine/platform/ApplicationInfo.h"

namespace engine {

const std::string& ApplicationInfo::version() {
    static const std::string text = COLORBOOK_VERSION;
    return text;
}

}  // namespace engine
