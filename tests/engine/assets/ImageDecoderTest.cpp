/*
 * Checks the image decoder against pictures whose pixels are known in advance, and against damaged
 * or deceptive data that must fail with a telling error. The helpers build the input in memory:
 * through libpng for valid files, chunk by chunk for headers that claim too much, and by patching
 * bytes of an encoded JPEG. Each decoded result is compared with the source pixels, exactly for
 * PNG and within a small tolerance for lossy JPEG. The last tests turn decoded images into
 * textures, which hold RGBA whatever the channel count was.
 */
#include "engine/assets/ImageDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "engine/assets/JpegEncoder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

// A picture with a different value in every channel of every pixel near the corner.
DecodedImage Pattern(int width, int height, int channels) {
    DecodedImage image{width, height, channels, {}};
    for (int i = 0; i < width * height * channels; ++i) {
        // The cast keeps the low eight bits: sample 5 is 35 + 1 = 36, and sample 37 is 259 + 7 =
        // 266, stored as 10. The i / 5 term breaks up the even steps of 7.
        image.pixels.push_back(static_cast<uint8_t>(i * 7 + i / 5));
    }
    return image;
}

// A PNG in memory through libpng's simplified writer; format is one of PNG_FORMAT_*.
std::vector<uint8_t> Png(const std::vector<uint8_t>& pixels, int width, int height,
                         png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only asks for the size; the second writes and sets size to
    // the bytes really used, to which the vector is then cut. A row stride of 0 tells libpng that
    // the rows are packed without padding.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
    png.resize(size);
    return png;
}

std::vector<uint8_t> Png(const DecodedImage& image) {
    // Indexed by channels - 1, so the image must have one to four channels: 3 channels pick entry
    // 2, RGB.
    static const png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB,
                                           PNG_FORMAT_RGBA};
    return Png(image.pixels, image.width, image.height, kFormats[image.channels - 1]);
}

// A PNG in any stored format through libpng's row writer; rows are packed as stored.
struct StoredPng {
    int width;
    int height;
    int bitDepth;
    int colorType;
    bool interlaced;
    // All rows one after another, each of the same whole number of bytes. Samples under eight bits
    // share bytes, so four two-bit pixels take one.
    std::vector<uint8_t> rows;
    std::vector<png_color> palette = {};
    // Belongs to the first palette entries in order. The list may be shorter than the palette, and
    // the remaining entries are then opaque.
    std::vector<uint8_t> alphas = {};
};

// The pointer is the output vector that Written registered with png_set_write_fn. libpng calls
// this many times, so the data is appended.
void AppendWritten(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

std::vector<uint8_t> Written(const StoredPng& stored) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendWritten, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(stored.width),
                 static_cast<png_uint_32>(stored.height), stored.bitDepth, stored.colorType,
                 stored.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!stored.palette.empty()) {
        png_set_PLTE(png, info, stored.palette.data(), static_cast<int>(stored.palette.size()));
    }
    if (!stored.alphas.empty()) {
        png_set_tRNS(png, info, stored.alphas.data(), static_cast<int>(stored.alphas.size()),
                     nullptr);
    }
    std::vector<png_bytep> rows;
    // The row length follows from the data: 81 bytes for 9 rows give 9 each. An interlaced picture
    // is passed in whole rows too, because libpng splits it into passes itself.
    const size_t rowBytes = stored.rows.size() / static_cast<size_t>(stored.height);
    for (int y = 0; y < stored.height; ++y) {
        rows.push_back(const_cast<png_bytep>(stored.rows.data()) + y * rowBytes);
    }
    // libpng keeps only the pointers, so both rows and the stored bytes must live until
    // png_write_png returns.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A chunk is its length, a four-letter type, the data and a checksum, with the numbers in
// big-endian order. The length counts the data alone: the 13 bytes of a header chunk are written
// as 0, 0, 0, 13.
void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const auto length = static_cast<uint32_t>(data.size());
    png.insert(png.end(), {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                           static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    // Kept as an index, since the inserts that follow may move the vector's memory.
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length field, hence 4 + length bytes
    // from the type onwards.
    const auto crc = static_cast<uint32_t>(crc32(0, png.data() + typeAt, 4 + length));
    png.insert(png.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
}

// A PNG made chunk by chunk with correct checksums: a header claiming width x height of
// eight-bit grey, then the given compressed data.
std::vector<uint8_t> CraftedPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& idat) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Eight bytes of size, then bit depth 8, colour type 0 for grey, and zeros for the compression
    // method, filter method and no interlacing.
    AppendChunk(png, "IHDR",
                {static_cast<uint8_t>(width >> 24), static_cast<uint8_t>(width >> 16),
                 static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width),
                 static_cast<uint8_t>(height >> 24), static_cast<uint8_t>(height >> 16),
                 static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height), 8, 0, 0, 0, 0});
    // Empty data leaves the chunk out altogether, which makes a PNG without pixels.
    if (!idat.empty()) {
        AppendChunk(png, "IDAT", idat);
    }
    AppendChunk(png, "IEND", {});
    return png;
}

// The PNG with a chunk before IEND whose header claims length bytes that never come: libpng
// must not set that much memory aside for it.
std::vector<uint8_t> WithChunkClaiming(std::vector<uint8_t> png, const char* type,
                                       uint32_t length) {
    // An IEND chunk has no data, so it is 12 bytes: 4 of length, 4 of type and 4 of checksum.
    const std::vector<uint8_t> iend(png.end() - 12, png.end());
    png.resize(png.size() - 12);
    png.insert(png.end(), {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                           static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    png.insert(png.end(), type, type + 4);
    // These four bytes and the IEND chunk are all that follows the claimed length, so a reader
    // runs out of input long before it is satisfied.
    png.insert(png.end(), {'k', 'e', 'y', 0});
    png.insert(png.end(), iend.begin(), iend.end());
    return png;
}

// Compresses a run of zeros to serve as pixel data. Each PNG row is preceded by a filter byte, so
// an eight-bit grey picture needs height * (width + 1) of them: 4 x 4 takes 20.
std::vector<uint8_t> Deflated(size_t zeros) {
    const std::vector<uint8_t> raw(zeros, 0);
    // compressBound gives the worst case. compress2 reads size as the room available and replaces
    // it with the length used.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> deflated(size);
    EXPECT_EQ(compress2(deflated.data(), &size, raw.data(), raw.size(), 9), Z_OK);
    deflated.resize(size);
    return deflated;
}

std::vector<uint8_t> Jpeg(int width, int height) {
    std::string error;
    std::vector<uint8_t> jpeg =
        JpegEncoder::Encode(width, height, Pattern(width, height, 4).pixels, 95, error);
    EXPECT_FALSE(jpeg.empty()) << error;
    return jpeg;
}

// The JPEG with the size in its frame header replaced.
std::vector<uint8_t> JpegClaiming(int width, int height) {
    std::vector<uint8_t> jpeg = Jpeg(16, 16);
    // The search starts after the two-byte start marker and looks for a baseline or extended frame
    // header. Behind its marker come two bytes of length and one of precision, so the height sits
    // at offsets 5 and 6 and the width at 7 and 8. 60000 is 0xEA60, written as 0xEA, 0x60. The
    // loop bound keeps offset 8 inside the data.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

TEST(ImageDecoderTest, PngDecodesToTheStoredPixelsAndChannels) {
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        // Neither side is a multiple of four, so any padding left in the rows would shift the
        // pixels: with 3 channels a row is 111 bytes.
        const DecodedImage image = Pattern(37, 23, channels);
        std::string error;
        const auto decoded = ImageDecoder::Decode(Png(image), "pattern.png", error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, image);
    }
}

TEST(ImageDecoderTest, FileWrittenByPngWriterDecodesEqual) {
    TemporaryFolder folder;
    const std::string path = folder.File("page.png");
    const DecodedImage image = Pattern(432, 432, 4);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, image.width, image.height, image.pixels, error)) << error;

    const auto decoded = ImageDecoder::DecodeFile(path, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, image);
}

TEST(ImageDecoderTest, StoredFormatsComeOutAsEightBitSamples) {
    struct Case {
        const char* name;
        StoredPng png;
        DecodedImage expected;
    };
    // Sixteen-bit samples keep their high byte: 0xAB12 gives 0xAB, where scaling by 1/257 would
    // give 0xAA. Two-bit values 0 to 3 are spread over the full range in steps of 85. The
    // interlaced picture exceeds the 8 x 8 interlace block in both directions. In the palette case
    // the indices are 1 and 0: entry 1 has no alpha of its own and becomes opaque, while entry 0
    // gets 128.
    const Case cases[] = {
        {"sixteen bit",
         {2, 1, 16, PNG_COLOR_TYPE_GRAY, false, {0xAB, 0x12, 0x7F, 0x80}},
         {2, 1, 1, {0xAB, 0x7F}}},
        {"two bit",
         {4, 1, 2, PNG_COLOR_TYPE_GRAY, false, {0b00011011}},
         {4, 1, 1, {0, 85, 170, 255}}},
        {"interlaced",
         {9, 9, 8, PNG_COLOR_TYPE_GRAY, true, Pattern(9, 9, 1).pixels},
         Pattern(9, 9, 1)},
        {"palette with transparency",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {1, 0}, {{10, 20, 30}, {40, 50, 60}}, {128}},
         {2, 1, 4, {40, 50, 60, 255, 10, 20, 30, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto decoded = ImageDecoder::Decode(Written(c.png), c.name, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, c.expected);
    }
}

TEST(ImageDecoderTest, WantedChannelsAreConverted) {
    struct Case {
        std::vector<uint8_t> pixel;
        int wanted;
        std::vector<uint8_t> expected;
    };
    // The luminance of (200, 100, 50) is 124.
    const Case cases[] = {
        {{90}, 2, {90, 255}},
        {{90}, 3, {90, 90, 90}},
        {{90}, 4, {90, 90, 90, 255}},
        {{90, 128}, 1, {90}},
        {{90, 128}, 3, {90, 90, 90}},
        {{90, 128}, 4, {90, 90, 90, 128}},
        {{200, 100, 50}, 1, {124}},
        {{200, 100, 50}, 2, {124, 255}},
        {{200, 100, 50}, 4, {200, 100, 50, 255}},
        {{200, 100, 50, 128}, 1, {124}},
        {{200, 100, 50, 128}, 2, {124, 128}},
        {{200, 100, 50, 128}, 3, {200, 100, 50}},
        {{200, 100, 50, 128}, 4, {200, 100, 50, 128}},
    };
    for (const Case& c : cases) {
        const int stored = static_cast<int>(c.pixel.size());
        SCOPED_TRACE(std::to_string(stored) + " to " + std::to_string(c.wanted));
        const DecodedImage image{1, 1, stored, c.pixel};
        const DecodedImage expected{1, 1, c.wanted, c.expected};
        std::string error;
        const auto decoded = ImageDecoder::Decode(Png(image), "pixel", error, c.wanted);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, expected);
        // Converting an already decoded image must give the same result as asking Decode for the
        // channels.
        EXPECT_EQ(ImageDecoder::Convert(image, c.wanted), expected);
    }
}

TEST(ImageDecoderTest, JpegGivesTheWantedChannels) {
    std::string error;
    const std::vector<uint8_t> jpeg =
        JpegEncoder::Encode(8, 8, render_test::Solid(8, 8, {200, 100, 50, 255}), 100, error);
    // Wanting 0 channels means keeping those of the file, which for this JPEG are three.
    const std::pair<int, std::vector<int>> cases[] = {{0, {200, 100, 50}},
                                                      {1, {124}},
                                                      {2, {124, 255}},
                                                      {3, {200, 100, 50}},
                                                      {4, {200, 100, 50, 255}}};
    for (const auto& [wanted, expected] : cases) {
        SCOPED_TRACE(wanted);
        const auto decoded = ImageDecoder::Decode(jpeg, "icon.jpg", error, wanted);
        ASSERT_TRUE(decoded) << error;
        ASSERT_EQ(decoded->channels, static_cast<int>(expected.size()));
        ASSERT_EQ(decoded->pixels.size(), 64 * expected.size());
        // The picture is one solid colour, so the first pixel stands for all 64. JPEG is lossy
        // even at quality 100, hence the tolerance of 2.
        for (size_t c = 0; c < expected.size(); ++c) {
            EXPECT_NEAR(decoded->pixels[c], expected[c], 2) << "channel " << c;
        }
    }
}

TEST(ImageDecoderTest, MalformedDataFailsWithAnErrorNamingTheImage) {
    std::vector<uint8_t> wrongCrc = Png(Pattern(16, 16, 4));
    const auto idat = std::search(wrongCrc.begin(), wrongCrc.end(), "IDAT", "IDAT" + 4);
    ASSERT_NE(idat, wrongCrc.end());
    // The search result points at the type, and the four bytes before it hold the big-endian
    // length of the data.
    const size_t idatLength =
        size_t{idat[-4]} << 24 | size_t{idat[-3]} << 16 | size_t{idat[-2]} << 8 | size_t{idat[-1]};
    // Skipping the 4 type bytes and the data reaches the first checksum byte. With 100 bytes of
    // data that is offset 104. Flipping bits there leaves the compressed pixels intact, so only
    // the checksum is wrong.
    idat[static_cast<std::ptrdiff_t>(4 + idatLength)] ^= 0x55;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
        int wanted = 0;
    };
    // The oversized PNGs test different things: 16385x1 has few pixels but a long side, while
    // 16384x4097 comes to 67,125,248 pixels. For them and the huge JPEG the error must quote the
    // claimed size. The data for 16385x1 is complete at 16386 bytes, so the size alone is at
    // fault. The last case is a valid picture with an impossible request for 5 channels.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"garbage", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, "neither a PNG nor a JPEG"},
        {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "ends early"},
        {"truncated png", Truncated(Png(Pattern(64, 64, 4))), "ends early"},
        {"wrong crc", wrongCrc, "CRC error"},
        {"huge png", CraftedPng(100000, 100000, Deflated(100)), "100000x100000"},
        {"wide png", CraftedPng(16385, 1, Deflated(16386)), "16385x1"},
        {"too many pixels", CraftedPng(16384, 4097, Deflated(100)), "16384x4097"},
        {"zero width png", CraftedPng(0, 5, Deflated(5)), "IHDR"},
        {"png without pixels", CraftedPng(4, 4, {}), "corrupt"},
        {"text chunk claiming 300 MB",
         WithChunkClaiming(CraftedPng(4, 4, Deflated(20)), "tEXt", 300'000'000), "ends early"},
        {"truncated jpeg", Truncated(Jpeg(64, 64)), "corrupt"},
        {"jpeg start only", {0xFF, 0xD8, 0xFF}, "corrupt"},
        {"huge jpeg", JpegClaiming(60000, 60000), "60000x60000"},
        {"wrong channels", Png(Pattern(2, 2, 4)), "5 channels", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".img";
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, name, error, c.wanted));
        // The error has to name the image as well as the reason, so that a log line can be traced
        // to its source.
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ImageDecoderTest, MissingFileFailsWithItsPath) {
    TemporaryFolder folder;
    const std::string path = folder.File("missing.png");
    std::string error;
    EXPECT_FALSE(ImageDecoder::DecodeFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(TextureFromImageTest, GreyAndColourBecomeRgba) {
    // Grey is repeated into red, green and blue. A second channel becomes alpha, as in {0, 10} to
    // {0, 0, 0, 10}, and without one alpha is 255.
    const std::pair<DecodedImage, std::vector<uint8_t>> cases[] = {
        {{2, 1, 1, {0, 200}}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {{2, 1, 2, {0, 10, 200, 255}}, {0, 0, 0, 10, 200, 200, 200, 255}},
        {{1, 1, 3, {1, 2, 3}}, {1, 2, 3, 255}},
        {{1, 1, 4, {1, 2, 3, 4}}, {1, 2, 3, 4}},
    };
    for (const auto& [image, rgba] : cases) {
        SCOPED_TRACE(image.channels);
        const auto texture = Texture::FromImage(image, "outline");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name(), "outline");
        EXPECT_EQ(texture->width(), image.width);
        EXPECT_EQ(texture->pixels(), rgba);
    }
}

TEST(TextureFromImageTest, InconsistentImageIsLoggedAndGivesNull) {
    LogCapture log;
    // 2 x 2 pixels of one channel need 4 samples and only 3 are given. The next image has the
    // right number of samples for its size, but five channels are not a supported layout.
    EXPECT_EQ(Texture::FromImage({2, 2, 1, {1, 2, 3}}, "short"), nullptr);
    EXPECT_EQ(Texture::FromImage({1, 1, 5, {1, 2, 3, 4, 5}}, "odd"), nullptr);
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
}

}  // namespace
}  // namespace engine
