/*
 * Walks the arguments from left to right over a set of defaults and stops at the first help flag
 * or fault. The output folder is the one value without a default and is checked after the loop, so
 * help works without it. ClassSize gives a class's picture size and also decides which names
 * --classes accepts.
 */
#include "builder/ContentArguments.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace builder {

namespace {

constexpr int kPictureWidth = 2048;

}  // namespace

ContentArguments::Outcome ContentArguments::Parse(const std::vector<std::string>& args,
                                                  const std::filesystem::path& dataDir,
                                                  BuildSettings& settings, std::string& error) {
    // Settings left from an earlier call are dropped. After HELP or FAILED they may be partly
    // filled.
    settings = {};
    settings.dataDir = dataDir;
    settings.artDir = DefaultArtDir();
    settings.classes = {"4x3", "16x9", "18x9", "21x9"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            return Outcome::HELP;
        }
        if (arg != "--out" && arg != "--art" && arg != "--classes") {
            error = "unknown argument " + arg;
            return Outcome::FAILED;
        }
        // Refusing an empty value also lets value.back() below be called without a further check.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return Outcome::FAILED;
        }
        const std::string& value = args[++i];
        if (arg == "--out") {
            settings.outDir = value;
        } else if (arg == "--art") {
            settings.artDir = value;
        } else {
            // The given list replaces the default classes, and its order is kept.
            settings.classes.clear();
            std::stringstream list(value);
            std::string item;
            while (std::getline(list, item, ',')) {
                int width = 0;
                int height = 0;
                // A doubled comma, as in 4x3,,16x9, gives an empty item, which is refused here.
                if (!ClassSize(item, width, height)) {
                    error = "unknown screen class \"" + item + "\" (4x3, 16x9, 18x9, 21x9)";
                    return Outcome::FAILED;
                }
                for (const std::string& known : settings.classes) {
                    if (known == item) {
                        error = "screen class " + item + " is listed twice";
                        return Outcome::FAILED;
                    }
                }
                settings.classes.push_back(item);
            }
            // getline gives no empty item after a final comma, so "4x3," would pass without this
            // test.
            if (settings.classes.empty() || value.back() == ',') {
                error = "--classes needs a comma-separated list such as 4x3,16x9";
                return Outcome::FAILED;
            }
        }
    }
    if (settings.outDir.empty()) {
        error = "--out DIR is required";
        return Outcome::FAILED;
    }
    return Outcome::BUILD;
}

std::filesystem::path ContentArguments::DefaultArtDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path root;
    // An empty variable counts as unset. Without HOME too, the path is relative to the working
    // directory.
    if (cache != nullptr && *cache != '\0') {
        root = cache;
    } else {
        const char* home = std::getenv("HOME");
        root = std::filesystem::path(home != nullptr ? home : ".") / ".cache";
    }
    return root / "colorbook" / "art" / "openmoji-17.0.0";
}

bool ContentArguments::ClassSize(const std::string& screenClass, int& width, int& height) {
    static constexpr std::pair<const char*, double> kAspects[] = {
        {"4x3", 4.0 / 3.0}, {"16x9", 16.0 / 9.0}, {"18x9", 2.0}, {"21x9", 21.0 / 9.0}};
    for (const auto& [name, aspect] : kAspects) {
        if (screenClass == name) {
            width = kPictureWidth;
            // Rounded to whole pixels: 1536, 1152 and 1024 for the first three classes, and 877.7
            // becomes 878 for 21x9.
            height = int(std::lround(kPictureWidth / aspect));
            return true;
        }
    }
    width = 0;
    height = 0;
    return false;
}

}  // namespace builder
