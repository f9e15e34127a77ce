#pragma once
// The game's own files and folders, used without following symbolic links, so that no write
// leaves the data folder or the bundle cache and no read blocks on a pipe or a device: a link or
// a thing of the wrong kind in the place of one of our folders or files is set aside, renamed
// with kAsideSuffix (the link itself, never what it points at), and logged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class SafeFile {
public:
    static constexpr char kAsideSuffix[] = ".corrupt";

    // True means folder is a real folder, not a link to one: made when missing (with the
    // folders above it, which are taken as they are), and anything else in its place set aside
    // first. False with the reason when that cannot be done.
    [[nodiscard]] static bool MakeFolder(const std::filesystem::path& folder, std::string& error);
    // True means nothing but a regular file is at path: a link, a folder or anything else there
    // is set aside. False with the reason when it cannot be.
    [[nodiscard]] static bool MakeRoomForFile(const std::filesystem::path& path,
                                              std::string& error);
    // A regular file itself, not a link to one.
    static bool IsRegularFile(const std::filesystem::path& path);

    // Reads the whole regular file at path; a link, a folder, a pipe, a device, a file larger
    // than maxBytes or a failed read comes back as the reason.
    [[nodiscard]] static bool ReadBytes(const std::filesystem::path& path, size_t maxBytes,
                                        std::vector<uint8_t>& bytes, std::string& error);
    // Creates or truncates path for writing, never through a link in its place; null with the
    // reason otherwise.
    [[nodiscard]] static FILE* Create(const std::filesystem::path& path, std::string& error);
    // Opens path for appending, made when missing, never through a link in its place; null with
    // the reason otherwise.
    [[nodiscard]] static FILE* Append(const std::filesystem::path& path, std::string& error);

    // Renames what is at path to the first free name of path + kAsideSuffix, then with ".1",
    // ".2"...; the new name, or empty with the reason.
    static std::filesystem::path SetAside(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
