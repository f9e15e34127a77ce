/*
 * Saves pictures as files in album folders without replacing an earlier one. A save checks its
 * input, makes the album folder, writes all bytes to a temporary file there, then claims a free
 * name with an empty file and renames the temporary file over it. Writing comes before claiming,
 * so a full disk cannot leave an empty picture behind. Failures come back as an empty path with a
 * reason. The permission check looks at the same pictures folder but creates nothing.
 */
#include "engine/platform/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/assets/SafeName.h"

namespace engine {
namespace {

// More pictures of one name than this means something else is wrong with the folder.
constexpr int kMaxNumber = 100000;

std::string Reason(int error) {
    return std::strerror(error);
}

// The nearest folder at or above path that exists, so that a folder not made yet can be
// judged by where it would be made.
std::filesystem::path NearestExisting(std::filesystem::path path) {
    // The error code keeps exists from throwing; a folder that cannot be examined counts as absent
    // and the climb goes on.
    std::error_code ec;
    while (!path.empty() && !std::filesystem::exists(path, ec)) {
        const std::filesystem::path parent = path.parent_path();
        // A root is its own parent, so without this test the loop would not end there.
        if (parent == path) {
            break;
        }
        path = parent;
    }
    return path;
}

// Number 0 is the plain name; otherwise the number goes before the last extension: "cat.png" with
// 2 gives "cat (2).png", and "a.tar.gz" with 1 gives "a.tar (1).gz".
std::filesystem::path Numbered(const std::string& fileName, int number) {
    if (number == 0) {
        return fileName;
    }
    const std::filesystem::path name(fileName);
    return name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string();
}

// A single write may take only part of the data, so the loop resumes at the first unwritten byte.
// An interrupted call is retried; a result of zero counts as failure, since repeating it might
// never end.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The bytes in a hidden file beside the target, flushed to disk, so that the target only ever
// holds the whole picture.
bool WriteTemporary(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + Reason(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int writeError = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error = "cannot write " + path.string() + ": " + Reason(writeError);
    }
    return ok;
}

// The process id separates running programs and the atomic counter separates saves within one, for
// example ".gallery-4120-0.tmp". Staying in the album folder keeps the later rename within one
// file system.
std::filesystem::path TemporaryPath(const std::filesystem::path& folder) {
    static std::atomic<unsigned> counter{0};
    return folder /
           (".gallery-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
}

}  // namespace

std::filesystem::path Gallery::PicturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || !std::filesystem::path(home).is_absolute()) {
        return {};
    }
    return std::filesystem::path(home) / "Pictures";
}

GalleryPermission Gallery::CheckWritePermission() {
    const std::filesystem::path folder = PicturesFolder();
    if (folder.empty()) {
        return GalleryPermission::Denied;
    }
    const std::filesystem::path existing = NearestExisting(folder);
    std::error_code ec;
    // Adding an entry to a directory takes both write and search permission. If ~/Pictures is
    // missing, the home folder is what gets tested; a plain file in the way gives Denied.
    const bool usable =
        std::filesystem::is_directory(existing, ec) && ::access(existing.c_str(), W_OK | X_OK) == 0;
    return usable ? GalleryPermission::Granted : GalleryPermission::Denied;
}

GalleryPermission Gallery::RequestWritePermission() {
    return CheckWritePermission();
}

std::filesystem::path Gallery::SaveImage(const std::vector<uint8_t>& bytes,
                                         const std::string& album, const std::string& fileName,
                                         std::string& error) {
    // Both names become path components below, so they are checked before anything touches the
    // disk.
    if (!SafeName::IsSafe(album) || !SafeName::IsSafe(fileName)) {
        error =
            "the album \"" + album + "\" or the file name \"" + fileName + "\" is not a plain name";
        return {};
    }
    if (bytes.empty()) {
        error = "there is no picture to save";
        return {};
    }
    const std::filesystem::path pictures = PicturesFolder();
    if (pictures.empty()) {
        error =
            "there is no pictures folder: neither XDG_PICTURES_DIR nor HOME is an absolute path";
        return {};
    }
    const std::filesystem::path folder = pictures / album;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's presence decides, not the result of creating it, so an album that already
    // exists is fine.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot make the album folder " + folder.string();
        return {};
    }
    const std::filesystem::path temporary = TemporaryPath(folder);
    if (!WriteTemporary(temporary, bytes, error)) {
        std::filesystem::remove(temporary, ec);
        return {};
    }
    // The name is claimed by an exclusive create, so two saves never pick the same one; the
    // whole picture then takes the place of the empty file that claimed it.
    for (int number = 0; number <= kMaxNumber; ++number) {
        const std::filesystem::path target = folder / Numbered(fileName, number);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A taken name only moves on to the next number: with "cat.png" and "cat (1).png" present,
        // the third try claims "cat (2).png". Other errors would repeat for each number, so they
        // end the loop.
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            error = "cannot write " + target.string() + ": " + Reason(errno);
            break;
        }
        ::close(fd);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            error = "cannot write " + target.string() + ": " + Reason(errno);
            // The claimed file is still empty here; left behind, it would look like a picture and
            // hold the name.
            std::filesystem::remove(target, ec);
            break;
        }
        // The rename has consumed the temporary file, so this exit has nothing to remove.
        return target;
    }
    // Both breaks above have set their own reason, which this test keeps from being overwritten.
    if (error.empty()) {
        error = "every name for " + fileName + " in " + folder.string() + " is taken";
    }
    std::filesystem::remove(temporary, ec);
    return {};
}

}  // namespace engine
