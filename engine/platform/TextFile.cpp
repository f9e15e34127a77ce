/*
 * Reads a file in blocks into a string, leaving the string empty and a reason in error when it
 * fails.
 */
#include "engine/platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace engine {

bool TextFile::Read(const std::filesystem::path& path, std::string& text, std::string& error) {
    text.clear();
    std::error_code ec;
    // This check follows links, so a link to a regular file is read.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = ec ? ec.message() : "it is not a regular file";
        return false;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, read);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart.
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        text.clear();
        return false;
    }
    return true;
}

}  // namespace engine
