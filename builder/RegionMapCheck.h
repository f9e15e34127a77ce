#pragma once
// Checks a built region map against the outline it came from, with what a child sees: a fill
// stops only at drawn lines (or a closed gap between them), every area the lines close is one
// region, and a figure is more than one area.

#include <string>

#include "builder/BuildSettings.h"
#include "engine/assets/DecodedImage.h"

namespace builder {

struct RegionMapFindings {
    // Pixels on the border of two regions, and how many lie more than 3 and more than 8
    // pixels from a line or a closed gap's seam.
    long long edgePixels = 0;
    long long edgeBeyond3 = 0;
    long long edgeBeyond8 = 0;
    double worstEdgeDistance = 0;
    // Areas the closed lines enclose that two or more regions share.
    int splitAreas = 0;
    // Of the figure's pixels (all but the background), the share of its largest region.
    double largestShare = 0;
    // The largest region is the whole figure: there is nothing to colour but one area.
    bool oneArea = false;
    // Empty when the edges pass, otherwise why not.
    std::string fault;
};

class RegionMapCheck {
public:
    // An edge may lie this far from a line or seam.
    static constexpr double kEdgeTolerance = 3;

    // line is the straight RGBA line group, map the one-channel region map of the same size.
    static RegionMapFindings Check(const engine::DecodedImage& line,
                                   const engine::DecodedImage& map,
                                   const RegionMapOptions& options);
};

}  // namespace builder
