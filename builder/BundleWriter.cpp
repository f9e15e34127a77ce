/*
 * Collects a bundle's assets in memory and writes them as one zip archive that opens with a
 * manifest.json. Add only queues an item; Write describes the queued items in the manifest, has
 * Archive compress everything into a memory buffer, and then passes the finished bytes to
 * AtomicFile. Assets keep the order in which they were added, both in the manifest and in the
 * archive, so that order is part of the output. Write leaves the queue untouched.
 */
#include "builder/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"

namespace builder {

namespace {

using ordered_json = nlohmann::ordered_json;

// A fixed time stamp (2024-01-01) keeps the archive's bytes the same from build to build.
constexpr time_t kEntryTime = 1704067200;

// A bare array, so readers depend on the order: a 30 by 40 rectangle at 10, 20 becomes [10, 20,
// 30, 40].
ordered_json RectJson(const engine::PixelRect& rect) {
    return ordered_json::array({rect.x, rect.y, rect.width, rect.height});
}

// The source refers to the caller's data without copying or freeing it, and libzip reads it only
// in zip_close. The data must therefore stay alive and unchanged until the archive is closed.
bool AddEntry(zip_t* archive, const std::string& file, const void* data, size_t size,
              std::string& error) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) {
        error = zip_strerror(archive);
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, file.c_str(), source, ZIP_FL_ENC_UTF_8);
    // The archive owns the source once zip_file_add succeeds; only after a failure does it have to
    // be freed here.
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

// Finds the size by seeking to the end, then goes back and reads everything in one call. A failed
// seek leaves size at -1, which skips the read, and a short read counts as a failure.
bool ReadSource(zip_source_t* source, std::vector<uint8_t>& bytes, std::string& error) {
    if (zip_source_open(source) != 0) {
        error = zip_error_strerror(zip_source_error(source));
        return false;
    }
    bool read = zip_source_seek(source, 0, SEEK_END) == 0;
    const zip_int64_t size = read ? zip_source_tell(source) : -1;
    read = size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (read) {
        bytes.resize(size_t(size));
        read = zip_source_read(source, bytes.data(), zip_uint64_t(size)) == size;
    }
    if (!read) {
        error = zip_error_strerror(zip_source_error(source));
    }
    zip_source_close(source);
    return read;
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
        // The subAssets key is left out, not written as an empty list, for an asset without any.
        if (!item.subAssets.empty()) {
            ordered_json subs = ordered_json::array();
            for (const engine::BundleSubAsset& sub : item.subAssets) {
                // The braces become an object because each inner pair starts with a string, while
                // the pivot's two numbers become an array.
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
    const std::string manifestText = manifest.dump(2);

    std::vector<uint8_t> bytes;
    std::string reason;
    // Archive reports into a separate reason so that the bundle's name can be put before it.
    if (!Archive(manifestText, bytes, reason)) {
        error = "cannot write bundle " + name_ + ": " + reason;
        return false;
    }
    // An error in making the folder is dropped; the outcome rests on the file write alone.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return engine::AtomicFile::Write(path.string(), bytes, error);
}

// The archive is made in memory, so that the file is written whole or not at all.
bool BundleWriter::Archive(const std::string& manifestText, std::vector<uint8_t>& bytes,
                           std::string& error) const {
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &openError);
    zip_t* archive =
        buffer != nullptr ? zip_open_from_source(buffer, ZIP_TRUNCATE, &openError) : nullptr;
    // A failed open does not take over the buffer, so it is freed here; zip_source_free accepts
    // null if the buffer itself was not made. The message is copied before zip_error_fini releases
    // its text.
    if (archive == nullptr) {
        error = std::string("cannot start the archive: ") + zip_error_strerror(&openError);
        zip_error_fini(&openError);
        zip_source_free(buffer);
        return false;
    }
    zip_error_fini(&openError);
    // The buffer holds the archive's bytes after the close.
    zip_source_keep(buffer);
    bool added =
        AddEntry(archive, "manifest.json", manifestText.data(), manifestText.size(), error);
    // Several assets may share one file; the archive holds it once.
    std::vector<std::string> written{"manifest.json"};
    for (const Item& item : items_) {
        if (!added) {
            break;
        }
        // Adding a name twice would make zip_file_add fail. The first item's bytes are the ones
        // stored for a shared file, and those of later items are ignored, though the manifest
        // still lists their assets.
        if (std::find(written.begin(), written.end(), item.file) != written.end()) {
            continue;
        }
        written.push_back(item.file);
        added = AddEntry(archive, item.file, item.bytes.data(), item.bytes.size(), error);
    }
    // The compression happens in zip_close, so errors can still surface here. Success frees the
    // archive, but a failure leaves it open for the discard below.
    if (added && zip_close(archive) != 0) {
        error = zip_strerror(archive);
        added = false;
    }
    // The discard drops the archive's own hold on the buffer, and the free after it drops the one
    // added by zip_source_keep.
    if (!added) {
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }
    const bool read = ReadSource(buffer, bytes, error);
    zip_source_free(buffer);
    return read;
}

}  // namespace builder
