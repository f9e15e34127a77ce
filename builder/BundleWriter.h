#pragma once
// Writes a content bundle: a zip archive of files and the manifest.json that names its assets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/BundleAsset.h"

namespace builder {

class BundleWriter {
public:
    BundleWriter(std::string name, uint32_t version);

    // Adds a file to the archive and an asset entry for it. file is the path inside the
    // archive; type is the manifest's type; subAssets only for textures and sprites.
    void Add(const std::string& assetName, engine::BundleAssetType type, const std::string& file,
             std::vector<uint8_t> bytes, std::vector<engine::BundleSubAsset> subAssets = {});

    // Creates the folder when missing and replaces the file whole; false with the reason.
    [[nodiscard]] bool Write(const std::filesystem::path& path, std::string& error) const;

private:
    struct Item {
        std::string assetName;
        engine::BundleAssetType type;
        std::string file;
        std::vector<uint8_t> bytes;
        std::vector<engine::BundleSubAsset> subAssets;
    };

    [[nodiscard]] bool Archive(const std::string& manifestText, std::vector<uint8_t>& bytes,
                               std::string& error) const;

    std::string name_;
    uint32_t version_;
    std::vector<Item> items_;
};

}  // namespace builder
