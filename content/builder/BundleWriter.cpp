/*
 * Collects assets in memory and writes them as one zip archive with a JSON manifest that describes
 * them. Add only stores an item; Write builds the manifest from the items, puts it into the
 * archive first and then adds each distinct file. The archive is made under a temporary name and
 * renamed at the end, so the target path gets a complete bundle. Insertion-ordered JSON and a
 * fixed entry time keep the output repeatable.
 */
#include "content/builder/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace {

using ordered_json = nlohmann::ordered_json;

// A fixed time stamp (2024-01-01) keeps the archive's bytes the same from build to build.
constexpr time_t kEntryTime = 1704067200;

// The order x, y, width, height is part of the manifest's format, as the array carries no names.
ordered_json RectJson(const engine::PixelRect& rect) {
    return ordered_json::array({rect.x, rect.y, rect.width, rect.height});
}

// The buffer is not copied: the 0 leaves it with the caller, and libzip reads it when the archive
// is closed. data must therefore stay valid and unchanged until zip_close or zip_discard.
bool AddEntry(zip_t* archive, const std::string& file, const void* data, size_t size,
              std::string& error) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) {
        error = zip_strerror(archive);
        return false;
    }
    // On success the archive takes over the source. Only when adding fails does it still belong to
    // this function and need freeing.
    const zip_int64_t index = zip_file_add(archive, file.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        error = file + ": " + zip_strerror(archive);
        return false;
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, zip_uint64_t(index), kEntryTime, 0) != 0) {
        error = file + ": " + zip_strerror(archive);
        return false;
    }
    return true;
}

}  // namespace

BundleWriter::BundleWriter(std::string name, uint32_t version)
    : name_(std::move(name)), version_(version) {}

void BundleWriter::Add(const std::string& assetName, engine::BundleAssetType type,
                       const std::string& file, std::vector<uint8_t> bytes,
                       std::vector<engine::BundleSubAsset> subAssets) {
    items_.push_back({assetName, type, file, std::move(bytes), std::move(subAssets)});
}

bool BundleWriter::Write(const std::filesystem::path& path, std::string& error) const {
    ordered_json assets = ordered_json::array();
    for (const Item& item : items_) {
        ordered_json asset;
        asset["name"] = item.assetName;
        asset["type"] = std::string(engine::BundleAssetTypeName(item.type));
        asset["file"] = item.file;
        // The key is left out for assets without pieces, so a manifest reader has to treat it as
        // optional.
        if (!item.subAssets.empty()) {
            ordered_json subs = ordered_json::array();
            for (const engine::BundleSubAsset& sub : item.subAssets) {
                // A braced list of pairs that start with a string becomes a JSON object, while the
                // pivot's two plain numbers become an array.
                subs.push_back({{"name", sub.name},
                                {"rect", RectJson(sub.rect)},
                                {"pivot", {sub.pivot.x, sub.pivot.y}}});
            }
            asset["subAssets"] = std::move(subs);
        }
        assets.push_back(std::move(asset));
    }
    ordered_json manifest;
    manifest["name"] = name_;
    manifest["version"] = version_;
    manifest["assets"] = std::move(assets);
    // Has to live until zip_close, because the archive only points to this text.
    const std::string manifestText = manifest.dump(2);

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Sits in the same folder as the target, so the final rename stays within one file system. A
    // leftover from an earlier run is removed first.
    const std::filesystem::path temporary = path.string() + ".tmp";
    std::filesystem::remove(temporary, ec);

    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        error = "cannot create " + temporary.string() + ": " + zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return false;
    }
    std::string reason;
    bool added =
        AddEntry(archive, "manifest.json", manifestText.data(), manifestText.size(), reason);
    // Several assets may share one file; the archive holds it once.
    std::vector<std::string> written{"manifest.json"};
    for (const Item& item : items_) {
        if (!added) {
            break;
        }
        if (std::find(written.begin(), written.end(), item.file) != written.end()) {
            continue;
        }
        written.push_back(item.file);
        added = AddEntry(archive, item.file, item.bytes.data(), item.bytes.size(), reason);
    }
    if (!added) {
        // Drops the archive without writing it, and frees the sources added so far.
        zip_discard(archive);
        std::filesystem::remove(temporary, ec);
        error = "cannot write bundle " + name_ + ": " + reason;
        return false;
    }
    // The compression and writing happen here, so a full disk shows up at this point. A failed
    // close leaves the archive open, which is why the message is read first and the archive
    // discarded after it.
    if (zip_close(archive) != 0) {
        error = "cannot write " + temporary.string() + ": " + zip_strerror(archive);
        zip_discard(archive);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is put together before the clean-up, which reuses ec.
        error =
            "cannot rename " + temporary.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
