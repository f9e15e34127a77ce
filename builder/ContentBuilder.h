#pragma once
// Builds the book content: every page's outline, region map and thumbnail per screen class,
// the books' frames, their bundles in the package or the server's folder, and the catalogue.

#include <cstdint>
#include <string>
#include <vector>

#include "builder/BuildSettings.h"
#include "builder/RegionMapCheck.h"

namespace builder {

struct PageReport {
    std::string book;
    std::string pageId;
    std::string art;
    // In the order of the settings' classes.
    std::vector<int> regionCounts;
    std::vector<RegionMapFindings> findings;
    long long reassignedPixels = 0;
    long long pixels = 0;
};

struct BundleReport {
    std::string name;
    std::filesystem::path path;
    uint64_t size = 0;
};

struct ContentReport {
    std::vector<PageReport> pages;
    std::vector<BundleReport> bundles;
};

class ContentBuilder {
public:
    static constexpr const char* kBooksFile = "books.json";
    static constexpr const char* kIconsBundle = "icons";
    static constexpr const char* kPlatformFolder = "Linux";
    static constexpr const char* kCatalogueFile = "catalogue.json";

    // threads 0 uses every core. False with the reason; what was written before stays. A page
    // whose region map fails its check is written and reported, and the build fails naming it.
    [[nodiscard]] static bool Build(const BuildSettings& settings, unsigned threads,
                                    ContentReport& report, std::string& error);
};

}  // namespace builder
