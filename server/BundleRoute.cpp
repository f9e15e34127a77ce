/*
 * Turns the part of a request path behind kPrefix into a file below the content folder. The
 * handler checks both names before it touches the disk, then resolves the folder and the file to
 * canonical paths and compares those, so the containment test sees where links really lead. A
 * served bundle is answered with the path of its file, which the handler does not open itself.
 */
#include "server/BundleRoute.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"

namespace server {

namespace fs = std::filesystem;

namespace {

HttpResponse NotFound() {
    return {404, "text/plain", "not found\n"};
}

// Compares whole path components, so /srv/content2/a is not inside /srv/content, as a text prefix
// test would claim. The folder itself does not count either. Both paths must be canonical, since a
// ".." would be compared as an ordinary component.
bool IsInside(const fs::path& file, const fs::path& folder) {
    const auto [folderEnd, fileAt] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end() && fileAt != file.end();
}

}  // namespace

HttpRouter::Handler BundleRoute::Make(std::string contentDir) {
    return [contentDir = std::move(contentDir)](const HttpRequest& request) -> HttpResponse {
        if (contentDir.empty()) {
            return NotFound();
        }
        // sizeof counts the closing null, hence the - 1: "/bundles/android/ui" leaves
        // "android/ui". The path must be at least as long as the prefix, or substr throws.
        const std::string_view rest = std::string_view(request.path).substr(sizeof(kPrefix) - 1);
        const size_t slash = rest.find('/');
        const std::string_view platform = rest.substr(0, slash);
        const std::string_view name =
            slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (!engine::SafeName::IsSafe(platform) || !engine::SafeName::IsSafe(name)) {
            return {400, "text/plain", "bad bundle path\n"};
        }

        // Symbolic links inside the folder are followed, but the file they reach must still be
        // in it.
        std::error_code error;
        const fs::path folder = fs::canonical(contentDir, error);
        if (error) {
            engine::Log::Warning("content folder " + contentDir +
                                 " is unreadable: " + error.message());
            return NotFound();
        }
        const fs::path file = fs::canonical(folder / platform / name, error);
        const std::string label = std::string(platform) + "/" + std::string(name);
        // A missing file already makes canonical fail, so error is tested before file is used.
        if (error || !fs::is_regular_file(file, error)) {
            engine::Log::Info("bundle " + label + " not found");
            return NotFound();
        }
        if (!IsInside(file, folder)) {
            engine::Log::Warning("bundle " + label + " leads outside the content folder, refused");
            return NotFound();
        }
        const uintmax_t size = fs::file_size(file, error);
        if (error) {
            engine::Log::Info("bundle " + label + " not found");
            return NotFound();
        }
        engine::Log::Info("bundle " + label + " served, " + std::to_string(size) + " bytes");
        return {200, "application/octet-stream", {}, file.string()};
    };
}

}  // namespace server
