#include "engine/assets/JpegEncoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ImageDecoder.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

constexpr int kIcon = 432;

// Smooth shading with a few flat blocks and black lines, as a saved page icon looks.
std::vector<uint8_t> Icon() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kIcon; ++y) {
        for (int x = 0; x < kIcon; ++x) {
            const bool line = x % 72 < 3 || y % 72 < 3;
            const bool block = (x / 72 + y / 72) % 3 == 0;
            const auto r = static_cast<uint8_t>(line ? 0 : (block ? 250 : x * 255 / kIcon));
            const auto g = static_cast<uint8_t>(line ? 0 : (block ? 210 : y * 255 / kIcon));
            const auto b = static_cast<uint8_t>(line ? 0 : (block ? 80 : 128));
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
    }
    return rgba;
}

int Subsampling(const std::vector<uint8_t>& jpeg) {
    tjhandle handle = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = -1;
    int colorspace = 0;
    tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                        &colorspace);
    tjDestroy(handle);
    return subsampling;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

size_t FileCount(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                             std::filesystem::directory_iterator()));
}

TEST(JpegEncoderTest, QualityHundredDecodesCloseToTheOriginal) {
    const std::vector<uint8_t> icon = Icon();
    std::string error;
    const std::vector<uint8_t> jpeg = JpegEncoder::Encode(kIcon, kIcon, icon, 100, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    const auto decoded = ImageDecoder::Decode(jpeg, "icon.jpg", error, 4);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->width, kIcon);
    ASSERT_EQ(decoded->height, kIcon);
    int worst = 0;
    for (size_t i = 0; i < icon.size(); ++i) {
        worst = std::max(worst, std::abs(decoded->pixels[i] - icon[i]));
    }
    EXPECT_LE(worst, 8);
}

TEST(JpegEncoderTest, HighQualityKeepsFullColourResolution) {
    const std::vector<uint8_t> icon = render_test::Solid(16, 16, {10, 20, 30, 255});
    const std::pair<int, int> cases[] = {
        {100, TJSAMP_444}, {90, TJSAMP_444}, {89, TJSAMP_420}, {1, TJSAMP_420}};
    for (const auto& [quality, subsampling] : cases) {
        SCOPED_TRACE(quality);
        std::string error;
        EXPECT_EQ(Subsampling(JpegEncoder::Encode(16, 16, icon, quality, error)), subsampling);
    }
}

TEST(JpegEncoderTest, BadInputFailsWithAReason) {
    struct Case {
        const char* name;
        int width;
        int height;
        size_t bytes;
        int quality;
    };
    const Case cases[] = {
        {"zero width", 0, 2, 0, 100},     {"negative height", 2, -1, 0, 100},
        {"too few bytes", 2, 2, 15, 100}, {"too many bytes", 2, 2, 17, 100},
        {"quality zero", 2, 2, 16, 0},    {"quality above 100", 2, 2, 16, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_TRUE(JpegEncoder::Encode(c.width, c.height, std::vector<uint8_t>(c.bytes, 9),
                                        c.quality, error)
                        .empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(JpegEncoderTest, WriteReplacesTheFileWhole) {
    TemporaryFolder folder;
    const std::string path = folder.File("page.jpg");
    std::ofstream(path) << "an older file that is much longer than nothing at all";
    std::string error;
    ASSERT_TRUE(JpegEncoder::Write(path, kIcon, kIcon, Icon(), 100, error)) << error;

    const auto decoded = ImageDecoder::DecodeFile(path, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, kIcon);
    EXPECT_EQ(FileCount(folder.path()), 1u);
}

TEST(JpegEncoderTest, FailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    TemporaryFolder folder;
    const std::string path = folder.File("page.jpg");
    std::string error;
    ASSERT_TRUE(
        JpegEncoder::Write(path, 8, 8, render_test::Solid(8, 8, {1, 2, 3, 255}), 100, error))
        << error;
    const std::vector<uint8_t> before = ReadAll(path);

    EXPECT_FALSE(JpegEncoder::Write(path, 8, 8, {1, 2, 3}, 100, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);

    // A folder in the way makes the final rename fail after the temporary file was written.
    const std::string blocked = folder.File("blocked.jpg");
    std::filesystem::create_directories(std::filesystem::path(blocked) / "inside");
    EXPECT_FALSE(
        JpegEncoder::Write(blocked, 8, 8, render_test::Solid(8, 8, {1, 2, 3, 255}), 100, error));
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(FileCount(folder.path()), 2u);
}

}  // namespace
}  // namespace engine
