/*
 * Encodes an 8-bit image with one to four channels as a PNG in memory. Encode checks the
 * dimensions against the pixel buffer, then WritePng drives libpng, whose callbacks append to the
 * byte vector in a PngSink. The same sink carries the error text back, because libpng reports
 * failures by a long jump and not by a return value.
 */
#include "content/builder/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

struct PngSink {
    std::vector<uint8_t>* bytes = nullptr;
    char message[256] = {};
};

// libpng requires that an error handler does not return. The message is copied into the fixed
// buffer before the jump to the setjmp in WritePng.
void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof(sink->message), "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep data, size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + count);
}

// Nothing to do for memory, but it must be given: without a flush function libpng would treat the
// sink as a FILE.
void Flush(png_structp) {}

int ColorType(int channels) {
    switch (channels) {
        case 1:
            return PNG_COLOR_TYPE_GRAY;
        case 2:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 3:
            return PNG_COLOR_TYPE_RGB;
        default:
            return PNG_COLOR_TYPE_RGBA;
    }
}

// Free of objects with destructors, which libpng's long jump would skip.
bool WritePng(const engine::DecodedImage& image, PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (png == nullptr) {
        std::snprintf(sink.message, sizeof(sink.message), "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Errors in the libpng calls below land here a second time, with setjmp returning nonzero, so
    // both structs are freed in this one place.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, Flush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 ColorType(image.channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows are packed without padding: an RGB image 3 pixels wide has 9 bytes a row, and row 2
    // starts at byte 18.
    const size_t stride = size_t(image.width) * image.channels;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + stride * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> PngEncoder::Encode(const engine::DecodedImage& image,
                                                       std::string& error) {
    // WritePng reads rows by this size without further checks, so a mismatch would read past the
    // buffer.
    if (image.width <= 0 || image.height <= 0 || image.channels < 1 || image.channels > 4 ||
        image.pixels.size() != size_t(image.width) * image.height * image.channels) {
        error = "cannot encode a PNG: the pixels do not match " + std::to_string(image.width) +
                "x" + std::to_string(image.height) + "x" + std::to_string(image.channels);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    PngSink sink;
    sink.bytes = &bytes;
    if (!WritePng(image, sink)) {
        error = std::string("cannot encode a PNG: ") + sink.message;
        return std::nullopt;
    }
    return bytes;
}
