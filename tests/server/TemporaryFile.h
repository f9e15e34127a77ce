#pragma once
// Files the server tests write, removed when the test ends.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                (std::string("colorbook-server-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json")) {
        std::ofstream(path_) << text;
    }
    ~TemporaryFile() { std::filesystem::remove(path_); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
