/*
 * Puts the bytes in a sibling file with .tmp added to the name, then renames it over the target,
 * and removes the temporary when either step fails.
 */
#include "content/builder/AtomicFile.h"

#include <fstream>
#include <system_error>

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes,
                       std::string& error) {
    std::error_code ec;
    // This ec is not looked at: a folder that could not be made shows up below as a failed open.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing brings a full disk to light before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error =
            "cannot rename " + temporary.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
