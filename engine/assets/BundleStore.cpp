/*
 * Maps a bundle name and version to a file in the cache folder and decides whether a request is
 * refused, served from disk or downloaded. Request checks the name and address before it touches
 * the disk, then the cache folder, then the folders of the name and version. After a successful
 * download a callback deletes older versions of that name. The cache folder is chosen on first use
 * and shared as static state, together with the last folder reported unusable.
 */
#include "engine/assets/BundleStore.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// The whole text must be a number that fits 32 bits: "12" passes, while "12a", "" and "4294967296"
// fail. After "12a" version already holds 12, so only the return value tells.
bool ParseVersion(const std::string& text, uint32_t& version) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, version);
    return error == std::errc() && last == end;
}

}  // namespace

std::filesystem::path BundleStore::DefaultCacheFolder() {
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "colorbook" / "bundles";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "colorbook" / "bundles";
}

const std::filesystem::path& BundleStore::cacheFolder() {
    if (cacheFolder_.empty()) {
        cacheFolder_ = DefaultCacheFolder();
    }
    return cacheFolder_;
}

void BundleStore::SetCacheFolder(std::filesystem::path folder) {
    cacheFolder_ = std::move(folder);
    // Forgets the earlier report, so that a problem with the new folder is logged too.
    reportedFolder_.clear();
}

bool BundleStore::ready() {
    const std::filesystem::path& folder = cacheFolder();
    std::string reason;
    // Adding entries to a folder takes both write and search permission. errno is read straight
    // after access, before another call can change it.
    if (SafeFile::MakeFolder(folder, reason) && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = std::error_code(errno, std::generic_category()).message();
    }
    if (reason.empty()) {
        // Once the folder works again, a later failure is news and gets logged again.
        reportedFolder_.clear();
        return true;
    }
    if (reportedFolder_ != folder) {
        reportedFolder_ = folder;
        Log::Error("The bundle cache " + folder.string() + " cannot be used (" + reason +
                   "): books are not downloaded until it is a folder the game can write to; "
                   "the packaged book and the books already at hand play");
    }
    return false;
}

std::shared_ptr<BundleRequest> BundleStore::Request(std::string_view url, std::string_view name,
                                                    uint32_t version) {
    if (!SafeName::IsSafe(name)) {
        return BundleRequest::Failed("unsafe bundle name \"" + std::string(name) + "\"");
    }
    if (!SafeName::IsDownloadUrl(url)) {
        return BundleRequest::Failed("not a download address: \"" + std::string(url) + "\"");
    }
    if (!ready()) {
        return BundleRequest::Failed("bundle cache " + cacheFolder().string() + " is not ready");
    }
    std::filesystem::path folder = VersionFolder(name, version);
    std::filesystem::path file = folder / kBundleFile;
    std::string error;
    // Works from the outside in, since each step needs the folder made by the one before.
    if (!SafeFile::MakeFolder(folder.parent_path(), error) ||
        !SafeFile::MakeFolder(folder, error) || !SafeFile::MakeRoomForFile(file, error)) {
        return BundleRequest::Failed("bundle cache: " + error);
    }
    if (SafeFile::IsRegularFile(file)) {
        return BundleRequest::Cached(std::move(file));
    }
    // The callback runs after this function has returned, so it holds its own copy of the name's
    // folder.
    return BundleRequest::Fetch(
        std::string(url), std::move(file),
        [nameFolder = folder.parent_path(), version] { RemoveOlderVersions(nameFolder, version); });
}

bool BundleStore::IsCached(std::string_view name, uint32_t version) {
    return SafeName::IsSafe(name) &&
           SafeFile::IsRegularFile(VersionFolder(name, version) / kBundleFile);
}

// Deletes the whole version folder, even one without a bundle in it, but returns true only if a
// bundle was there before and is gone afterwards.
bool BundleStore::Drop(std::string_view name, uint32_t version) {
    if (!SafeName::IsSafe(name)) {
        return false;
    }
    const bool cached = IsCached(name, version);
    std::error_code ec;
    std::filesystem::remove_all(VersionFolder(name, version), ec);
    return cached && !IsCached(name, version);
}

std::filesystem::path BundleStore::PackagePath(std::string_view name) {
    if (!SafeName::IsSafe(name) || Paths::packageFolder().empty()) {
        return {};
    }
    std::filesystem::path file = Paths::packageFolder() / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

std::filesystem::path BundleStore::VersionFolder(std::string_view name, uint32_t version) {
    return cacheFolder() / name / std::to_string(version);
}

// With version 7 just downloaded, folders "5" and "6" go, while "7", "9" and a folder whose name
// is no number stay; "6" also stays while its own download is in flight.
void BundleStore::RemoveOlderVersions(const std::filesystem::path& nameFolder, uint32_t version) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(nameFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& folder = it->path();
        uint32_t other = 0;
        // Kept apart from ec, so that one folder that cannot be removed does not end the loop.
        std::error_code ignored;
        if (it->is_directory(ignored) && ParseVersion(folder.filename().string(), other) &&
            other < version && !BundleRequest::IsFetching(folder / kBundleFile)) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
}

}  // namespace engine
