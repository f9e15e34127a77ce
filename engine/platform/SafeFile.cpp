/*
 * Opens, reads and creates files and folders by checking what is at the path itself rather than
 * what a link there leads to. MakeFolder and MakeRoomForFile prepare a place and send a thing of
 * the wrong kind through SetAsideWrongKind to SetAside, which renames it. Create and Append share
 * OpenForWriting, which, like ReadBytes, checks the kind on the opened descriptor. Failures come
 * back through the error string, and no state is kept between calls.
 */
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bounds the search in SetAside: the bare suffix first, then ".1" to ".99".
constexpr int kMaxAsideNames = 100;

// Wording for the messages of SetAsideWrongKind; pipes, sockets and devices fall to the default.
std::string KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::symlink:
            return "a link";
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::regular:
            return "a file";
        default:
            return "neither a file nor a folder";
    }
}

// Sets aside what is at path, which should have been something else, and logs it.
bool SetAsideWrongKind(const std::filesystem::path& path, std::filesystem::file_type found,
                       const std::string& wanted, std::string& error) {
    // On failure error holds the bare reason, which is then wrapped in a message naming the path.
    const std::filesystem::path aside = SafeFile::SetAside(path, error);
    if (aside.empty()) {
        error = path.string() + " is " + KindOf(found) + ", not " + wanted +
                ", and cannot be set aside: " + error;
        return false;
    }
    Log::Error(path.string() + " was " + KindOf(found) + ", not " + wanted +
               "; it is set aside as " + aside.string());
    return true;
}

// The flags carry what differs between callers, O_TRUNC or O_APPEND, and mode must agree with
// them. The caller owns the returned stream and closes it.
FILE* OpenForWriting(const std::filesystem::path& path, int flags, const char* mode,
                     std::string& error) {
    // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP. O_NONBLOCK keeps the
    // open from waiting on a pipe that has no reader.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " +
                (errno == ELOOP ? std::string("it is a link") : std::strerror(errno));
        return nullptr;
    }
    // Asking the descriptor rather than the path means the answer holds for the very file that was
    // opened, even if the path is replaced meanwhile. F_SETFL replaces the status flags together,
    // so the present ones are read first; otherwise O_APPEND would be lost.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = "cannot write " + path.string() + ": it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    // On success the stream takes over fd and fclose closes it; on failure fd is still ours to
    // close.
    FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace

bool SafeFile::MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // symlink_status describes a link itself, so a link to a folder does not pass as a folder
    // here.
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, ec);
    if (status.type() == std::filesystem::file_type::directory) {
        return true;
    }
    if (status.type() != std::filesystem::file_type::not_found) {
        // A missing path may set ec as well, so ec counts as a failure only once not_found is
        // ruled out.
        if (ec) {
            error = "cannot look at " + folder.string() + ": " + ec.message();
            return false;
        }
        if (!SetAsideWrongKind(folder, status.type(), "a folder", error)) {
            return false;
        }
    }
    // A bare relative name has no parent, and there is nothing to make above it.
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // The result is judged by the look that follows, since create_directory reports no error for
    // an existing link to a folder.
    std::filesystem::create_directory(folder, ec);
    // Another thread may have made it meanwhile; only a real folder will do.
    if (std::filesystem::symlink_status(folder).type() != std::filesystem::file_type::directory) {
        error = "cannot make the folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("something else took its place"));
        return false;
    }
    return true;
}

// A missing path is a success too: the place is free, and nothing is created here.
bool SafeFile::MakeRoomForFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::regular:
            return true;
        default:
            if (ec) {
                error = "cannot look at " + path.string() + ": " + ec.message();
                return false;
            }
            return SetAsideWrongKind(path, status.type(), "a file", error);
    }
}

bool SafeFile::IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

bool SafeFile::ReadBytes(const std::filesystem::path& path, size_t maxBytes,
                         std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // Not blocking: a pipe in the file's place must not hold up the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path.string() + ": " +
                (errno == ELOOP ? std::string("it is a link") : std::strerror(errno));
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": it is not a regular file";
        ok = false;
    } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        // A file of exactly maxBytes still passes. The size is checked before the buffer is
        // allocated, so an oversized file costs no memory.
        error = "cannot read " + path.string() + ": it is larger than " + std::to_string(maxBytes) +
                " bytes";
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        // One read may give less than asked: of 10 bytes, 4 may come first, and the next read then
        // asks for 6 at offset 4. Bytes added to the file after fstat are not read.
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the read before any byte came, so it is tried again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                error = "cannot read " + path.string() + ": " +
                        (got < 0 ? std::strerror(errno) : "it became shorter while read");
                ok = false;
            } else {
                done += static_cast<size_t>(got);
            }
        }
    }
    ::close(fd);
    if (!ok) {
        // A read that broke off midway leaves no partial contents with the caller.
        bytes.clear();
    }
    return ok;
}

FILE* SafeFile::Create(const std::filesystem::path& path, std::string& error) {
    // O_TRUNC does the emptying during the open, for fdopen with "wb" does not truncate.
    return OpenForWriting(path, O_TRUNC, "wb", error);
}

FILE* SafeFile::Append(const std::filesystem::path& path, std::string& error) {
    // With O_APPEND the system puts each write at the file's current end.
    return OpenForWriting(path, O_APPEND, "ab", error);
}

std::filesystem::path SafeFile::SetAside(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    for (int i = 0; i < kMaxAsideNames; ++i) {
        std::filesystem::path aside = path;
        aside += kAsideSuffix;
        if (i > 0) {
            aside += "." + std::to_string(i);
        }
        // rename would silently replace an existing file, so a name must be free first. A dangling
        // link counts as taken, and so does a name that cannot be looked at. With "a.json.corrupt"
        // present, "a.json" becomes "a.json.corrupt.1".
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        return aside;
    }
    error = "every name for it is taken";
    return {};
}

}  // namespace engine
