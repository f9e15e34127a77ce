/*
 * Turns PNG or JPEG bytes into tightly packed eight-bit pixels. Decode picks the codec by the
 * leading bytes; each decoder then reads the header, checks the size and only after that allocates
 * and reads pixels. A failure returns nullopt with the reason in error. libpng reports errors by
 * jumping, so its calls sit in small functions that turn the jump into a false result, while
 * TurboJPEG returns codes. Convert changes the number of channels where the codec was not asked
 * to.
 */
#include "engine/assets/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
// Larger than any page could be even stored uncompressed; a bigger file is not read at all.
constexpr uintmax_t kMaxFileBytes = uintmax_t{512} * 1024 * 1024;

// The length is compared first, so data shorter than the prefix is never read past its end.
bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
    return bytes.size() >= prefix.size() &&
           std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// Always returns false, so a check can report and leave in one statement; callers that return an
// optional ignore the result.
bool Fail(std::string& error, const std::string& name, const std::string& reason) {
    error = "cannot decode " + name + ": " + reason;
    return false;
}

// Takes 64-bit sides so that both libpng's unsigned and TurboJPEG's signed sizes fit.
bool CheckSize(int64_t width, int64_t height, const std::string& name, std::string& error) {
    if (width <= 0 || height <= 0) {
        return Fail(error, name,
                    "the image size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not positive");
    }
    // The sides are tested before the product, so the multiplication only ever sees sides within
    // kMaxSide.
    if (width > ImageDecoder::kMaxSide || height > ImageDecoder::kMaxSide ||
        width * height > ImageDecoder::kMaxPixels) {
        return Fail(error, name,
                    "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels; at most " + std::to_string(ImageDecoder::kMaxSide) +
                        " a side and " + std::to_string(ImageDecoder::kMaxPixels) +
                        " pixels are decoded");
    }
    return true;
}

// libpng reports errors by a long jump; the reason and the read position wait here.
struct PngReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char message[256] = {};
};

// libpng requires that this handler does not return. The message is copied first, cut to 255
// characters if longer, because its storage may not survive the jump.
void OnPngError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof(reader->message), "%s", message);
    png_longjmp(png, 1);
}

// Does nothing on purpose: given a null handler, libpng would use its own, which prints the
// warning.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep target, size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // at never passes the size, so the subtraction cannot wrap, whereas at + count could overflow.
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (reader->bytes.size() - reader->at < count) {
        png_error(png, "the data ends early");
    }
    std::memcpy(target, reader->bytes.data() + reader->at, count);
    reader->at += count;
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int passes = 0;
};

// This and ReadPngRows stay free of objects with destructors, which the long jump would skip.
// Samples come out as stored: eight bits, no gamma, palettes and transparency expanded.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader& header) {
    // An error in a libpng call below lands here a second time with a non-zero value. The jump
    // target must lie in a function that is still running, so ReadPngRows sets its own.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    // Keeps the high byte of 16-bit samples: 0x1234 becomes 0x12.
    png_set_strip_16(png);
    png_set_packing(png);
    // Turns palette entries into RGB, widens small grey samples to eight bits and makes a
    // transparency chunk an alpha channel, so a palette image with transparency ends up with 4
    // channels.
    png_set_expand(png);
    // Gives 7 passes for an interlaced image and 1 otherwise; it has to be called before the
    // update below.
    header.passes = png_set_interlace_handling(png);
    // Applies the settings above to info. The channel count read before this would be that of the
    // stored file, and the pixel buffer would get the wrong size.
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.channels = png_get_channels(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, const PngHeader& header, uint8_t* pixels) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // One byte a sample after the header's transformations, so a row of 100 RGBA pixels takes 400
    // bytes.
    const size_t rowBytes = size_t{header.width} * static_cast<size_t>(header.channels);
    // Each pass of an interlaced image fills in more pixels of the same rows, so the buffer must
    // keep its contents from one pass to the next.
    for (int pass = 0; pass < header.passes; ++pass) {
        for (png_uint_32 row = 0; row < header.height; ++row) {
            png_read_row(png, pixels + row * rowBytes, nullptr);
        }
    }
    // Reads on to the end of the file, so that errors reported after the last row also fail the
    // image.
    png_read_end(png, info);
    return true;
}

// Owns libpng's two structures. It lives in DecodePng, outside the functions that are jumped out
// of, so its destructor runs on each way out.
class PngReadStruct {
public:
    explicit PngReadStruct(PngReader& reader)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnPngError, OnPngWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    // libpng accepts null here, so a half-finished construction is cleaned up the same way.
    ~PngReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    // Must stay declared before info_, whose initializer uses it.
    png_structp png_;
    png_infop info_;
};

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, const std::string& name,
                                      std::string& error, int wantedChannels) {
    // Declared before read, and so destroyed after it, because libpng keeps a pointer to it for
    // errors and for reading.
    PngReader reader{bytes};
    const PngReadStruct read(reader);
    // info is null when either structure could not be made, so one test covers both.
    if (read.info() == nullptr) {
        Fail(error, name, "cannot start the PNG decoder");
        return std::nullopt;
    }
    png_set_read_fn(read.png(), &reader, ReadPngBytes);
    // Only the header, palette, transparency and pixels matter here. libpng would set aside
    // what a text or profile chunk claims before reading it, so that a chunk claiming
    // hundreds of megabytes cost that much; skipped, it costs nothing.
    png_set_keep_unknown_chunks(read.png(), PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    PngHeader header;
    if (!ReadPngHeader(read.png(), read.info(), header)) {
        Fail(error, name, std::string("the PNG data is corrupt (") + reader.message + ")");
        return std::nullopt;
    }
    // Must come before the resize below: the size is only what the header claims, and a tiny file
    // can claim a huge image.
    if (!CheckSize(header.width, header.height, name, error)) {
        return std::nullopt;
    }
    DecodedImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.channels = header.channels;
    image.pixels.resize(size_t{header.width} * header.height *
                        static_cast<size_t>(header.channels));
    if (!ReadPngRows(read.png(), read.info(), header, image.pixels.data())) {
        Fail(error, name, std::string("the PNG data is corrupt (") + reader.message + ")");
        return std::nullopt;
    }
    if (wantedChannels != 0 && wantedChannels != image.channels) {
        return ImageDecoder::Convert(image, wantedChannels);
    }
    return image;
}

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes, const std::string& name,
                                       std::string& error, int wantedChannels) {
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (handle == nullptr) {
        Fail(error, name, "cannot start the JPEG decoder");
        return std::nullopt;
    }
    const uint8_t* data = bytes.data();
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) !=
        0) {
        Fail(error, name,
             std::string("the JPEG header is corrupt (") + tjGetErrorStr2(handle.get()) + ")");
        return std::nullopt;
    }
    // Data that ends inside the markers can pass as a header of no size.
    if (width <= 0 || height <= 0) {
        Fail(error, name, "the JPEG header is corrupt (it gives no size)");
        return std::nullopt;
    }
    if (!CheckSize(width, height, name, error)) {
        return std::nullopt;
    }
    // With 0 wanted, a grey JPEG stays at 1 channel and others give 3.
    const int channels = wantedChannels != 0 ? wantedChannels : (colorspace == TJCS_GRAY ? 1 : 3);
    // TurboJPEG has no format for grey with alpha, so 2 channels are decoded as plain grey and get
    // their alpha from Convert at the end.
    const TJPF format = channels <= 2 ? TJPF_GRAY : (channels == 3 ? TJPF_RGB : TJPF_RGBA);
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.channels = channels <= 2 ? 1 : channels;
    // Matches the pitch of 0 passed below, which means rows without padding. The scan limit in
    // that call rejects progressive files with an excessive number of scans, which take long to
    // decode for their size.
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) *
                        static_cast<size_t>(image.channels));
    // A warning means lost data (a truncated file comes out padded with grey), so it fails too.
    if (tjDecompress2(handle.get(), data, size, image.pixels.data(), width, 0, height, format,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        Fail(error, name,
             std::string("the JPEG data is corrupt (") + tjGetErrorStr2(handle.get()) + ")");
        return std::nullopt;
    }
    if (channels == 2) {
        return ImageDecoder::Convert(image, 2);
    }
    return image;
}

// The weights add up to 256, so the shift brings white back to exactly 255; pure red gives 255 *
// 77 >> 8 = 76.
uint8_t Luminance(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
}

// Converts count pixels from From to To channels. Grey is copied to all three colours, missing
// alpha becomes 255, and dropped alpha is discarded without blending. From 4 to 2 channels, (200,
// 100, 50, 128) becomes (124, 128). From is a constant, so samples that a pixel lacks are not
// read.
template <int From, int To>
void ConvertPixels(const uint8_t* source, uint8_t* target, size_t count) {
    for (size_t i = 0; i < count; ++i, source += From, target += To) {
        const uint8_t r = source[0];
        const uint8_t g = From >= 3 ? source[1] : r;
        const uint8_t b = From >= 3 ? source[2] : r;
        const uint8_t a = From == 2 ? source[1] : (From == 4 ? source[3] : 255);
        if constexpr (To <= 2) {
            target[0] = From <= 2 ? r : Luminance(r, g, b);
        } else {
            target[0] = r;
            target[1] = g;
            target[2] = b;
        }
        if constexpr (To == 2) {
            target[1] = a;
        } else if constexpr (To == 4) {
            target[3] = a;
        }
    }
}

// Turns the run-time channel count into a template argument, so the pixel loop has no branch on
// it. The default stands for 4, as Convert has already checked the range.
template <int From>
void ConvertFrom(int to, const uint8_t* source, uint8_t* target, size_t count) {
    switch (to) {
        case 1:
            return ConvertPixels<From, 1>(source, target, count);
        case 2:
            return ConvertPixels<From, 2>(source, target, count);
        case 3:
            return ConvertPixels<From, 3>(source, target, count);
        default:
            return ConvertPixels<From, 4>(source, target, count);
    }
}

}  // namespace

// The content decides the format, while name only appears in messages. wantedChannels of 0 keeps
// the decoder's own count. On success error is left as it was, so callers must test the result and
// not the text.
std::optional<DecodedImage> ImageDecoder::Decode(std::span<const uint8_t> bytes,
                                                 const std::string& name, std::string& error,
                                                 int wantedChannels) {
    if (wantedChannels < 0 || wantedChannels > 4) {
        Fail(error, name,
             "cannot give " + std::to_string(wantedChannels) + " channels, only 0 to 4");
        return std::nullopt;
    }
    if (bytes.empty()) {
        Fail(error, name, "the data is empty");
        return std::nullopt;
    }
    if (StartsWith(bytes, kPngSignature)) {
        return DecodePng(bytes, name, error, wantedChannels);
    }
    if (StartsWith(bytes, kJpegSignature)) {
        return DecodeJpeg(bytes, name, error, wantedChannels);
    }
    Fail(error, name, "the data is neither a PNG nor a JPEG image");
    return std::nullopt;
}

// The path doubles as the name in decoding errors; a failed read leaves the message to SafeFile.
std::optional<DecodedImage> ImageDecoder::DecodeFile(const std::string& path, std::string& error,
                                                     int wantedChannels) {
    std::vector<uint8_t> bytes;
    if (!SafeFile::ReadBytes(path, kMaxFileBytes, bytes, error)) {
        return std::nullopt;
    }
    return Decode(bytes, path, error, wantedChannels);
}

// Returns an empty image, without a message, when a channel count is outside 1 to 4 or the pixels
// do not match the stated size.
DecodedImage ImageDecoder::Convert(const DecodedImage& image, int channels) {
    // Negative sides count as 0, since cast to size_t they would become huge.
    const size_t count = static_cast<size_t>(std::max(image.width, 0)) *
                         static_cast<size_t>(std::max(image.height, 0));
    if (image.channels < 1 || image.channels > 4 || channels < 1 || channels > 4 ||
        image.pixels.size() != count * static_cast<size_t>(image.channels)) {
        return {};
    }
    if (channels == image.channels) {
        return image;
    }
    DecodedImage converted{image.width, image.height, channels,
                           std::vector<uint8_t>(count * static_cast<size_t>(channels))};
    const uint8_t* source = image.pixels.data();
    uint8_t* target = converted.pixels.data();
    switch (image.channels) {
        case 1:
            ConvertFrom<1>(channels, source, target, count);
            break;
        case 2:
            ConvertFrom<2>(channels, source, target, count);
            break;
        case 3:
            ConvertFrom<3>(channels, source, target, count);
            break;
        default:
            ConvertFrom<4>(channels, source, target, count);
            break;
    }
    return converted;
}

}  // namespace engine
