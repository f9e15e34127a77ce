#pragma once
// A fresh folder under the system's temporary folder for one test's or benchmark's files, removed
// with all it holds when the object goes; path() is empty when the folder could not be made.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "colorbook-test") {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            return;
        }
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }

    ~TemporaryFolder() {
        if (path_.empty()) {
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        std::error_code ignored;
        // Tests that make a folder read-only to provoke a failed write would otherwise leave it
        // behind, so the owner gets write permission back first. Links are left alone: what they
        // point at is not ours.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
            if (fs::is_directory(it->symlink_status(ignored))) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(path_, ignored);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Writes the bytes as they are to name inside the folder, making the folders on the way.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};
