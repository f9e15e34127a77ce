#pragma once
// The versioned bundle cache, CACHE/NAME/VERSION/bundle, filled by downloads and keeping only
// the newest version of each name, and the bundle files of the application package.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/assets/BundleRequest.h"

namespace engine {

class BundleStore {
public:
    static constexpr char kBundleFile[] = "bundle";

    // $XDG_CACHE_HOME/colorbook/bundles, else ~/.cache/colorbook/bundles.
    static std::filesystem::path DefaultCacheFolder();
    static const std::filesystem::path& cacheFolder();
    // Points the cache elsewhere (tests, tools); the folder is created on its first use.
    static void SetCacheFolder(std::filesystem::path folder);
    // The cache folder is a real folder, being created when missing (a link or a file in its
    // place is set aside), and is writable. A folder that cannot be used is logged once; the
    // game goes on without downloads then.
    static bool ready();

    // The cached copy of this version at once, else a download of url into the cache. An
    // unsafe name, an address that is not http(s) or a cache that is not ready fail at once,
    // without a request. A link or a file where a name's or a version's folder should be, and
    // anything but a file where the bundle should be, is set aside first.
    static std::shared_ptr<BundleRequest> Request(std::string_view url, std::string_view name,
                                                  uint32_t version);
    static bool IsCached(std::string_view name, uint32_t version);
    // Removes the cached copy, so that the next request downloads it again; true when there
    // was one.
    static bool Drop(std::string_view name, uint32_t version);
    // The application package's file of that name; empty when the name is unsafe or there is
    // no such file.
    static std::filesystem::path PackagePath(std::string_view name);

private:
    static std::filesystem::path VersionFolder(std::string_view name, uint32_t version);
    static void RemoveOlderVersions(const std::filesystem::path& nameFolder, uint32_t version);

    static inline std::filesystem::path cacheFolder_;
    // The unusable folder already logged, so that waiting for the cache logs it only once.
    static inline std::filesystem::path reportedFolder_;
};

}  // namespace engine
