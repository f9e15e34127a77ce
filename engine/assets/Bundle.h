#pragma once
// A content bundle: a zip archive whose manifest.json lists named, typed assets. Entries are
// read into memory by name, never extracted to disk, and within BundleLimits. Assets load
// synchronously or on the engine's worker threads with delivery on the main thread.
// Releasing the last reference closes the archive; loads in flight keep it open until they end.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BundleAsset.h"
#include "engine/assets/BundleLimits.h"

struct zip;

namespace engine {

class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    using Done = std::function<void(std::shared_ptr<BundleAsset>)>;
    using DoneAll = std::function<void(std::map<std::string, std::shared_ptr<BundleAsset>>)>;

    static constexpr std::string_view kManifest = "manifest.json";

    // Null, with a reason that names the bundle, for a file that is missing, not a zip,
    // truncated or corrupt, beyond the limits, or whose manifest is missing or invalid.
    [[nodiscard]] static std::shared_ptr<Bundle> OpenFile(const std::filesystem::path& path,
                                                          std::string& error,
                                                          BundleLimits limits = {});
    // The same for a downloaded archive; name stands for the bundle in errors.
    [[nodiscard]] static std::shared_ptr<Bundle> OpenBytes(std::vector<uint8_t> bytes,
                                                           std::string name, std::string& error,
                                                           BundleLimits limits = {});

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // From the manifest.
    const std::string& name() const { return name_; }
    uint32_t version() const { return version_; }
    // In manifest order.
    std::vector<std::string> assetNames() const;
    // The assets of type SCENE, in manifest order.
    std::vector<std::string> sceneNames() const;
    bool Contains(std::string_view assetName) const;
    std::optional<BundleAssetType> assetType(std::string_view assetName) const;
    // Empty when the asset has none.
    std::vector<BundleSubAsset> subAssets(std::string_view assetName) const;

    // The asset's stored file. Safe from any thread.
    [[nodiscard]] std::optional<std::vector<uint8_t>> ReadBytes(std::string_view assetName,
                                                                std::string& error) const;
    [[nodiscard]] std::optional<std::string> ReadText(std::string_view assetName,
                                                      std::string& error) const;
    // Reads and decodes on the calling thread; null with the reason when the asset is missing
    // or does not decode. Safe from any thread.
    [[nodiscard]] std::shared_ptr<BundleAsset> Load(std::string_view assetName,
                                                    std::string& error) const;

    // Loads on a worker thread and calls done on the main thread in a later frame. A missing
    // or undecodable asset gives done(nullptr) and is logged the first time only. A load made
    // first starts ahead of the loads waiting their turn (WorkerPool::RunFirst).
    void LoadAsync(const std::string& assetName, Done done, bool first = false);
    // Every named asset, then one call with all of them; a name that failed maps to null.
    void LoadAllAsync(const std::vector<std::string>& assetNames, DoneAll done);

private:
    struct Entry {
        std::string name;
        BundleAssetType type = BundleAssetType::TEXT;
        std::string file;
        std::optional<PixelRect> rect;
        Vector2 pivot{0.5f, 0.5f};
        std::vector<BundleSubAsset> subAssets;
    };
    struct File {
        uint64_t index = 0;
        uint64_t size = 0;
    };

    Bundle(std::string label, BundleLimits limits);
    static std::shared_ptr<Bundle> Finish(std::shared_ptr<Bundle> bundle, std::string& error);
    [[nodiscard]] bool IndexEntries(std::string& error);
    [[nodiscard]] bool ReadManifest(std::string& error);
    const Entry* Find(std::string_view assetName) const;
    std::optional<std::vector<uint8_t>> ReadFile(std::string_view file, std::string& error) const;
    std::shared_ptr<BundleAsset> Decode(const Entry& entry, std::vector<uint8_t> bytes,
                                        std::string& error) const;
    std::string Describe(std::string_view reason) const;
    void ReportOnce(const std::string& assetName, const std::string& error);

    // Names the bundle in errors: the file name, or the name given with the bytes.
    const std::string label_;
    const BundleLimits limits_;
    std::vector<uint8_t> bytes_;
    zip* archive_ = nullptr;
    // libzip allows one reader of an archive at a time.
    mutable std::mutex archiveMutex_;
    std::map<std::string, File, std::less<>> files_;

    std::string name_;
    uint32_t version_ = 0;
    std::vector<Entry> assets_;
    std::map<std::string, size_t, std::less<>> byName_;
    // Main thread only.
    std::set<std::string> reported_;
};

}  // namespace engine
