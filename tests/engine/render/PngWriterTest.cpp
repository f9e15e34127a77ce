/*
 * Writes small RGBA pictures as PNG files and decodes them again with SDL_image to prove that the
 * pixels survive unchanged. Every test works in its own temporary folder, so counting the folder's
 * entries also reveals stray temporary or partial files. The failure tests check that rejected
 * input creates nothing and leaves an earlier picture intact.
 */
#include "engine/render/PngWriter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

// The file decoded back to RGBA rows from the top, or empty when it cannot be read.
std::vector<uint8_t> ReadBack(const std::string& path, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return {};
    }
    // RGBA32 names the byte order in memory, red first, on machines of either endianness, so the
    // bytes compare directly with the input.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return {};
    }
    width = rgba->w;
    height = rgba->h;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be padded, so rows are stepped by pitch while only the width times
        // four bytes of real pixels are copied.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.insert(pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

size_t FileCount(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                             std::filesystem::directory_iterator()));
}

// Gives every pixel its own colour, so swapped rows, columns or channels show up. Pixel (4, 2)
// becomes 160, 120, 6, 251. Up to 7 by 5 pixels the products stay within a byte.
std::vector<uint8_t> Gradient(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                                     static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - x)});
        }
    }
    return rgba;
}

TEST(PngWriterTest, WrittenFileReadsBackAsTheSamePixels) {
    TemporaryFolder folder;
    const std::string path = folder.File("picture.png");
    const std::vector<uint8_t> pixels = Gradient(5, 3);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, 5, 3, pixels, error)) << error;

    int width = 0;
    int height = 0;
    EXPECT_EQ(ReadBack(path, width, height), pixels);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(FileCount(folder.path()), 1u);
}

TEST(PngWriterTest, ExistingFileIsReplacedWhole) {
    TemporaryFolder folder;
    const std::string path = folder.File("picture.png");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the writer runs.
    std::ofstream(path) << "an older file that is much longer than nothing at all";
    const std::vector<uint8_t> pixels = Gradient(2, 2);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, 2, 2, pixels, error)) << error;

    int width = 0;
    int height = 0;
    EXPECT_EQ(ReadBack(path, width, height), pixels);
    EXPECT_EQ(FileCount(folder.path()), 1u);
}

TEST(PngWriterTest, BadInputFailsAndLeavesNoFile) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string path;
        int width;
        int height;
        size_t bytes;
    };
    // A 2 by 2 picture needs 16 bytes, so 15 and 17 miss by one on either side. Zero width comes
    // with the matching zero bytes, so only a check of the size itself can reject it. The last
    // case has valid pixels and fails on the path alone.
    const Case cases[] = {
        {"too few bytes", folder.File("a.png"), 2, 2, 15},
        {"too many bytes", folder.File("a.png"), 2, 2, 17},
        {"zero width", folder.File("a.png"), 0, 2, 0},
        {"negative height", folder.File("a.png"), 2, -1, 0},
        {"missing folder", folder.File("nowhere/a.png"), 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(
            PngWriter::Write(c.path, c.width, c.height, std::vector<uint8_t>(c.bytes, 9), error));
        EXPECT_FALSE(error.empty());
        // The count also includes anything an earlier case left behind, as all cases share one
        // folder.
        EXPECT_EQ(FileCount(folder.path()), 0u);
    }
}

TEST(PngWriterTest, FailedWriteKeepsTheOldFile) {
    TemporaryFolder folder;
    const std::string path = folder.File("keep.png");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, 1, 1, {1, 2, 3, 4}, error)) << error;
    // Three bytes are one short for a single pixel, so this call fails while a good file already
    // exists at the path.
    EXPECT_FALSE(PngWriter::Write(path, 1, 1, {1, 2, 3}, error));

    int width = 0;
    int height = 0;
    EXPECT_EQ(ReadBack(path, width, height), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
