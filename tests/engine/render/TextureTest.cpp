/*
 * Checks a texture's pixel buffer, the dirty rectangle that records which part of it changed, and
 * loading from PNG and JPEG files. Pixels are four RGBA bytes each, stored row by row from the top
 * left. Accepted writes grow the dirty rectangle until ClearDirty empties it, while construction
 * and loading leave it empty. The loading tests write their own files into a temporary folder, and
 * a LogCapture opened before an expected failure collects the errors.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <fstream>
#include <optional>

#include "engine/render/PngWriter.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

using render_test::Solid;

// Counts the errors logged for this path. A message that ends at the prefix is not counted, so a
// failure must also give a reason after the colon.
size_t LoadFailures(const LogCapture& log, const std::string& path) {
    const std::string prefix = "Cannot load texture " + path + ": ";
    return static_cast<size_t>(
        std::count_if(log.messages().begin(), log.messages().end(), [&](const LogMessage& m) {
            return m.type == LogType::ERROR && m.text.starts_with(prefix) &&
                   m.text.size() > prefix.size();
        }));
}

TEST(TextureTest, NewTextureIsTransparentAndClean) {
    Texture texture("blank", 3, 2);
    EXPECT_EQ(texture.name(), "blank");
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(3 * 2 * 4, 0));
    EXPECT_FALSE(texture.dirty());
    EXPECT_EQ(texture.nativeHandle(), nullptr);
}

TEST(TextureTest, SizeThatIsNotPositiveGivesAnEmptyTexture) {
    for (const auto& [width, height] : {std::pair{0, 5}, {5, 0}, {-3, 4}}) {
        Texture texture("empty", width, height);
        EXPECT_EQ(texture.width(), 0);
        EXPECT_EQ(texture.height(), 0);
        EXPECT_TRUE(texture.pixels().empty());
    }
}

TEST(TextureTest, PixelsOfTheWrongSizeGiveATransparentTextureAndAnError) {
    LogCapture log;
    // Four bytes make one pixel but 2 x 2 needs 16, so the data is dropped as a whole instead of
    // filling the first pixel.
    Texture texture("short", 2, 2, {255, 255, 255, 255});
    EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(2 * 2 * 4, 0));
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);

    texture.SetPixels({1, 2, 3});
    EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(2 * 2 * 4, 0));
    EXPECT_FALSE(texture.dirty());
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
}

TEST(TextureTest, PixelsAreReadAndWrittenFromTheTopLeft) {
    // A row is 8 bytes, so (1, 0) starts at byte 4 and is red, and (0, 1) starts at byte 8 and is
    // green.
    Texture texture("grid", 2, 2, {0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    EXPECT_EQ(texture.GetPixel(1, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(0, 1), (Color{0, 1, 0, 1}));

    texture.SetPixel(1, 1, Color{1, 1, 1, 0.5f});
    // Pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12. Its alpha of 0.5 is 127.5 as a byte and
    // must round to 128, not be cut to 127.
    EXPECT_EQ(texture.pixels()[12], 255);
    EXPECT_EQ(texture.pixels()[15], 128);
    EXPECT_EQ(texture.dirty(), (PixelRect{1, 1, 1, 1}));
}

TEST(TextureTest, PixelsOutsideAreClearAndIgnored) {
    Texture texture("small", 2, 2, Solid(2, 2, {255, 255, 255, 255}));
    const std::vector<uint8_t> before = texture.pixels();
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_EQ(texture.GetPixel(x, y), Color::Clear());
        texture.SetPixel(x, y, Color::Black());
    }
    EXPECT_EQ(texture.pixels(), before);
    EXPECT_FALSE(texture.dirty());
}

TEST(TextureTest, DirtyRectanglesJoinAndStayInside) {
    struct Case {
        const char* name;
        std::vector<PixelRect> marks;
        std::optional<PixelRect> expected;
    };
    // The dirty area is a single bounding box: the union case covers x 1 to 6 and y 1 to 7, hence
    // {1, 1, 5, 6}, including pixels that were not marked. Empty marks and marks outside the
    // texture must not stretch it.
    const Case cases[] = {
        {"one", {{1, 2, 3, 4}}, PixelRect{1, 2, 3, 4}},
        {"union", {{1, 1, 2, 2}, {5, 6, 1, 1}}, PixelRect{1, 1, 5, 6}},
        {"inside the first", {{0, 0, 8, 8}, {2, 2, 1, 1}}, PixelRect{0, 0, 8, 8}},
        {"clamped", {{-4, -4, 6, 100}}, PixelRect{0, 0, 2, 10}},
        {"outside", {{12, 0, 3, 3}}, std::nullopt},
        {"empty", {{2, 2, 0, 3}}, std::nullopt},
        {"empty after one", {{1, 1, 1, 1}, {5, 5, -2, 2}}, PixelRect{1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture("dirty", 10, 10);
        for (const PixelRect& mark : c.marks) {
            texture.MarkDirty(mark);
        }
        EXPECT_EQ(texture.dirty(), c.expected);
    }
}

TEST(TextureTest, MutablePixelsAndSetPixelsMarkWhatChanged) {
    Texture texture("paint", 4, 3);
    // Index 0 is the start of the whole buffer, not of the rectangle, which begins at byte 20.
    // Only the rectangle passed in is marked, wherever the caller writes.
    texture.MutablePixels({1, 1, 2, 1})[0] = 7;
    EXPECT_EQ(texture.pixels()[0], 7);
    EXPECT_EQ(texture.dirty(), (PixelRect{1, 1, 2, 1}));
    texture.ClearDirty();
    EXPECT_FALSE(texture.dirty());

    texture.SetPixels(Solid(4, 3, {1, 2, 3, 4}));
    EXPECT_EQ(texture.dirty(), (PixelRect{0, 0, 4, 3}));
    EXPECT_EQ(texture.GetPixel(3, 2).a, 4 / 255.0f);
}

TEST(TextureTest, LoadDecodesAPngFile) {
    TemporaryFolder folder;
    // Pixels with partial and zero alpha are included because their colour must survive too;
    // multiplying by alpha on load would lose it.
    const std::vector<uint8_t> pixels{255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                      10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    std::string error;
    const std::string path = folder.File("page.png");
    ASSERT_TRUE(PngWriter::Write(path, 3, 2, pixels, error)) << error;

    const auto texture = Texture::Load(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "page");
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels(), pixels);
    EXPECT_FALSE(texture->dirty());
}

TEST(TextureTest, LoadDecodesAJpegFile) {
    TemporaryFolder folder;
    const std::vector<uint8_t> pixels = Solid(8, 8, {200, 100, 50, 255});
    tjhandle compressor = tjInitCompress();
    ASSERT_NE(compressor, nullptr);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Full chroma and quality 100 keep the loss small. The pitch of 0 means tightly packed rows,
    // and the null output pointer makes the library allocate the buffer, which is why tjFree
    // releases it.
    ASSERT_EQ(tjCompress2(compressor, pixels.data(), 8, 0, 8, TJPF_RGBA, &jpeg, &size, TJSAMP_444,
                          100, 0),
              0);
    const std::string path = folder.File("icon.jpg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(compressor);

    const auto texture = Texture::Load(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    const Color c = texture->GetPixel(4, 4);
    // JPEG is lossy, so the colours get a tolerance of 3 steps; it stores no alpha, so the pixel
    // must come out opaque.
    EXPECT_NEAR(c.r * 255, 200, 3);
    EXPECT_NEAR(c.g * 255, 100, 3);
    EXPECT_NEAR(c.b * 255, 50, 3);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(TextureTest, MissingOrUnreadableFileIsLoggedOnceAndGivesNull) {
    TemporaryFolder folder;
    const std::string missing = folder.File("missing.png");
    const std::string garbage = folder.File("garbage.png");
    std::ofstream(garbage) << "not a picture";

    LogCapture log;
    // Each path fails three times but is logged once, which makes 2 errors in total, not 6.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(Texture::Load(missing), nullptr);
        EXPECT_EQ(Texture::Load(garbage), nullptr);
    }
    EXPECT_EQ(LoadFailures(log, missing), 1u);
    EXPECT_EQ(LoadFailures(log, garbage), 1u);
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
}

TEST(TextureTest, FileThatAppearsAfterAFailureLoads) {
    TemporaryFolder folder;
    const std::string path = folder.File("late.png");
    LogCapture log;
    EXPECT_EQ(Texture::Load(path), nullptr);

    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, 1, 1, {1, 2, 3, 4}, error)) << error;
    // The earlier failure must not be remembered as the result for this path: the second Load has
    // to read the file again.
    const auto texture = Texture::Load(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
