#pragma once
// The photo gallery: albums are folders under the user's pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures). A saved picture never replaces an earlier one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };

class Gallery {
public:
    // The pictures folder.
    static std::filesystem::path PicturesFolder();
    // Granted when the pictures folder exists or can be made and is writable, else Denied.
    static GalleryPermission CheckWritePermission();
    // Desktops have no prompt: the answer is the check's.
    static GalleryPermission RequestWritePermission();
    // Writes the bytes into the album as fileName, or as "stem (N).ext" with the first free N
    // when that name is taken; the path written, or empty with the reason. Album and file
    // names must be plain names (engine/assets/SafeName).
    static std::filesystem::path SaveImage(const std::vector<uint8_t>& bytes,
                                           const std::string& album, const std::string& fileName,
                                           std::string& error);
};

}  // namespace engine
