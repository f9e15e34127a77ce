#pragma once
// The built package's first page at the squarest screen class, outline and region map, as
// the painting benchmarks measure on it; both null, with the reason printed, when the
// package is not there.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"

struct PackagedPage {
    static constexpr char kBundle[] = "animals.4x3";
    static constexpr char kPage[] = "0_animals";

    std::shared_ptr<engine::Texture> outline;
    std::shared_ptr<engine::Texture> regionMap;

    static PackagedPage Load() {
        PackagedPage page;
        std::string error;
        const auto bundle = OpenBundle(error);
        if (!bundle) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return page;
        }
        const auto outline = bundle->Load(std::string(kPage) + "_outline", error);
        const auto regionMap = bundle->Load(std::string(kPage) + "_region", error);
        if (!outline || !regionMap || !outline->texture || !regionMap->texture) {
            std::fprintf(stderr, "cannot load page %s: %s\n", kPage, error.c_str());
            return page;
        }
        page.outline = outline->texture;
        page.regionMap = regionMap->texture;
        return page;
    }

    // The page's image file as the content build stored it, still encoded; kind is "outline",
    // "region" or "icon". None, with the reason, when the package is not there.
    static std::optional<std::vector<uint8_t>> StoredImage(const std::string& kind,
                                                           std::string& error) {
        const auto bundle = OpenBundle(error);
        return bundle ? bundle->ReadBytes(std::string(kPage) + "_" + kind, error) : std::nullopt;
    }

private:
    static std::shared_ptr<engine::Bundle> OpenBundle(std::string& error) {
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        return engine::Bundle::OpenFile(engine::BundleStore::PackagePath(kBundle), error);
    }
};
