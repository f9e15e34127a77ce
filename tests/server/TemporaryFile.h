#pragma once
// One file a server test writes, in a folder of its own that goes when the test ends.

#include <filesystem>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace server {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& text) : path_(folder_.Write("server.json", text)) {}

    std::string path() const { return path_.string(); }

private:
    TemporaryFolder folder_{"colorbook-server"};
    std::filesystem::path path_;
};

}  // namespace server
