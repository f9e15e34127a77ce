/*
 * Builds the paths of the regular and bold typefaces, looking in the package first; the system
 * path is returned without checking that the file exists.
 */
#include "engine/ui/Fonts.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Paths.h"

namespace engine {

namespace {

std::string Locate(const char* fileName) {
    std::filesystem::path packaged = Paths::packageFolder() / "fonts" / fileName;
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!Paths::packageFolder().empty() && std::filesystem::is_regular_file(packaged, error)) {
        return packaged.string();
    }
    return std::string("/usr/share/fonts/truetype/dejavu/") + fileName;
}

}  // namespace

std::string Fonts::DefaultPath() {
    return Locate("DejaVuSans.ttf");
}

std::string Fonts::BoldPath() {
    return Locate("DejaVuSans-Bold.ttf");
}

}  // namespace engine
