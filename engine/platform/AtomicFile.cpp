/*
 * Creates a uniquely named temporary file, lets a filler write it, flushes and closes it, and
 * renames it onto the target only when each of those steps succeeded. The text overload goes
 * through the byte one and that through the filler one, so all writes take this path.
 */
#include "engine/platform/AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// A rename cannot cross file systems, so the name only extends the target's. The process id and
// the counter keep writers in other processes and threads apart.
std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const Filler& fill, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = TemporaryPath(target);
    FILE* file = SafeFile::Create(temporary, error);
    if (file == nullptr) {
        return false;
    }
    bool ok = fill(file, error);
    // fflush hands the buffered bytes to the system and fsync has them put on disk. Both come
    // before the rename, or a crash could leave the target's name on incomplete contents.
    if (ok && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        ok = false;
    }
    // Closed after a failure too; ok is tested so that a later error does not replace the first.
    if (std::fclose(file) != 0 && ok) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        ok = false;
    }
    std::error_code ignored;
    if (!ok) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        error = "cannot replace " + path + ": " + renameError.message();
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    return Write(
        path,
        [&](FILE* file, std::string& fillError) {
            // An empty span writes 0 of 0 bytes and succeeds, giving an empty file.
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                fillError = "cannot write " + path + ": " + std::strerror(errno);
                return false;
            }
            return true;
        },
        error);
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string& error) {
    return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                 error);
}

}  // namespace engine
