/*
 * Checks a picture against its declared size, has libpng encode it into a byte vector through
 * callbacks, and passes the bytes to AtomicFile when a file is wanted. A libpng error jumps back
 * into EncodeRows, which frees the encoder and returns false with the message left in ErrorState.
 * The file is not touched until the encoding has finished.
 */
#include "engine/render/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// libpng reports errors by a long jump; the message waits here for the caller.
struct ErrorState {
    char message[256] = {};
};

// libpng requires that its error handler does not return, hence the jump. Messages longer than 255
// characters are cut.
void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message);
    png_longjmp(png, 1);
}

// Takes the place of libpng's own handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The default case stands for 4 channels, as Encode has already refused counts outside 1 to 4.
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

// Kept free of objects with destructors, because a long jump would skip them.
bool EncodeRows(std::vector<uint8_t>* out, const PngWriter::Image& image, ErrorState& state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(state.message, sizeof(state.message), "cannot start the PNG encoder");
        return false;
    }
    // A later libpng error comes back to this point with a non-zero value. png and info are not
    // changed between here and the jump, so they can still be used to free the encoder.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, NoFlush);
    if (image.runs) {
        // The up filter turns a row equal to the one above into zeros, which run-length matching
        // packs well.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    }
    if (image.compressionLevel >= 0) {
        png_set_compression_level(png, image.compressionLevel);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, ColorType(image.channels),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(image.width) * image.channels;
    for (int row = 0; row < image.height; ++row) {
        png_write_row(png, image.pixels.data() + row * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture size " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " is not positive";
        return {};
    }
    if (image.channels < 1 || image.channels > 4) {
        error = "a picture of " + std::to_string(image.channels) + " channels cannot be written";
        return {};
    }
    // Multiplied as size_t, since 30000 x 30000 x 4 would overflow an int. The match must be exact
    // because EncodeRows steps through the rows without checking bounds.
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                            static_cast<size_t>(image.channels);
    if (image.pixels.size() != expected) {
        error = "the picture has " + std::to_string(image.pixels.size()) +
                " bytes of pixels, not " + std::to_string(expected);
        return {};
    }
    std::vector<uint8_t> bytes;
    ErrorState state;
    if (!EncodeRows(&bytes, image, state)) {
        error = std::string("cannot encode the picture: ") + state.message;
        return {};
    }
    return bytes;
}

bool PngWriter::Write(const std::string& path, const Image& image, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(image, error);
    // A finished PNG holds at least its signature, so an empty result can only mean failure.
    if (bytes.empty()) {
        error = path + ": " + error;
        return false;
    }
    return AtomicFile::Write(path, bytes, error);
}

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    return Write(path, Image{width, height, 4, rgba, false}, error);
}

}  // namespace engine
