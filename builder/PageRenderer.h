#pragma once
// Makes a book page's pictures out of one source picture: the outline thumbnail, and for each
// screen class the outline and the region map, encoded as the bundles carry them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/RegionMapBuilder.h"
#include "builder/RegionMapCheck.h"

namespace builder {

struct PageClassPictures {
    std::string screenClass;
    // Grey-and-alpha PNG: grey 0, alpha the line coverage.
    std::vector<uint8_t> outline;
    // Grey PNG: the region map.
    std::vector<uint8_t> region;
    int regionCount = 0;
    long long reassignedPixels = 0;
    long long pixels = 0;
    RegionMapFindings findings;
};

struct PagePictures {
    // Grey PNG, 432x432: the lines drawn on white.
    std::vector<uint8_t> icon;
    std::vector<PageClassPictures> classes;
};

class PageRenderer {
public:
    static constexpr int kIconSide = 432;
    // Of the shorter side, on every edge, so that no line touches the picture's edge.
    static constexpr float kPageMargin = 0.06f;
    static constexpr float kIconMargin = 0.08f;

    // False, with the reason, when the picture does not load or a class is unknown.
    [[nodiscard]] static bool Render(const std::filesystem::path& svg,
                                     const std::vector<std::string>& classes,
                                     const RegionMapOptions& options, PagePictures& pictures,
                                     std::string& error);
};

}  // namespace builder
