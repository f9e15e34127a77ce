#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstdio>

#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// libpng reports errors by a long jump; the message waits here for the caller.
struct ErrorState {
    char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors, because a long jump would skip them.
bool Encode(FILE* file, int width, int height, const uint8_t* rgba, ErrorState& state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (png == nullptr) {
        std::snprintf(state.message, sizeof(state.message), "cannot start the PNG encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(state.message, sizeof(state.message), "cannot start the PNG encoder");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgba + row * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is not positive";
        return false;
    }
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != expected) {
        error = "the picture has " + std::to_string(rgba.size()) + " bytes of pixels, not " +
                std::to_string(expected);
        return false;
    }
    return AtomicFile::Write(
        path,
        [&](FILE* file, std::string& encodeError) {
            ErrorState state;
            if (!Encode(file, width, height, rgba.data(), state)) {
                encodeError = "cannot encode " + path + ": " + state.message;
                return false;
            }
            return true;
        },
        error);
}

}  // namespace engine
