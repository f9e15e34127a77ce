#pragma once
// Where the content builder reads its sources and writes the package and server folders, and
// how it cuts a page's outline into fillable areas.

#include <filesystem>
#include <string>
#include <vector>

namespace builder {

struct RegionMapOptions {
    // Line coverage (alpha) above this makes a pixel a line pixel.
    int lineThreshold = 128;
    // Colour coverage (alpha) at or above this is part of the figure's colour shapes.
    int colorThreshold = 128;
    // Where an edge of the colour shapes lies further than edgeLineDistance pixels from any
    // drawn line, it is drawn into the outline as a line this many pixels wide, so that an
    // area the art marks only in colour (an open chin, a cow's spot) has a line a child sees.
    double edgeLineWidth = 5;
    double edgeLineDistance = 3;
    // Gaps between lines up to this many pixels wide are closed by an invisible seam, so that
    // a fill does not run out between two strokes that nearly meet. Pictures are 2048 wide in
    // every class.
    int gapWidth = 20;
    // An area smaller than this fraction of the picture merges into a neighbour.
    double minRegionFraction = 0.0002;
    // The most regions besides the background; the smallest are merged first beyond it.
    int maxRegions = 255;
};

struct BuildSettings {
    // The authored data: content/data of the source tree.
    std::filesystem::path dataDir;
    // The art package's root folder (it holds color/svg).
    std::filesystem::path artDir;
    // --out: the package goes to OUT/package, the server's content to OUT/server-content.
    std::filesystem::path outDir;
    // Screen classes without their dot: "4x3", "16x9", "18x9", "21x9".
    std::vector<std::string> classes;
    RegionMapOptions regions;
    // Art whose figure is one area by its own lines, a plain silhouette; any other such page
    // fails the build.
    std::vector<std::string> oneAreaArt{"1F995"};

    std::filesystem::path packageDir() const { return outDir / "package"; }
    std::filesystem::path serverDir() const { return outDir / "server-content"; }
};

}  // namespace builder
