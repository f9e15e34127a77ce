#pragma once
// Builds content bundles for tests: zip archives written with libzip into a temporary folder
// that goes away with the test.

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/PngWriter.h"
#include "tests/support/TemporaryFolder.h"

namespace bundle_test {

struct ZipEntry {
    std::string name;
    std::string data;
};

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entries are stored in order, deflated.
inline void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << "zip_open " << code;
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0)
            << zip_strerror(archive);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// A PNG of width x height, every pixel of one colour.
inline std::string PngBytes(const TemporaryFolder& folder, int width, int height,
                            std::vector<uint8_t> rgba = {255, 0, 0, 255}) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    }
    std::filesystem::path file = folder.path() / "image.png";
    std::string error;
    EXPECT_TRUE(engine::PngWriter::Write(file.string(), width, height, pixels, error)) << error;
    auto bytes = ReadAll(file);
    return {bytes.begin(), bytes.end()};
}

}  // namespace bundle_test
