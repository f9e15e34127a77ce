/*
 * Checks the arguments, compresses RGBA pixels to JPEG with TurboJPEG, and hands the bytes back or
 * on to AtomicFile. Both methods keep no state between calls: Encode creates and destroys its own
 * compressor, and Write builds on Encode, taking an empty result as failure.
 */
#include "engine/assets/JpegEncoder.h"

#include <turbojpeg.h>

#include <memory>

#include "engine/platform/AtomicFile.h"

namespace engine {

std::vector<uint8_t> JpegEncoder::Encode(int width, int height, const std::vector<uint8_t>& rgba,
                                         int quality, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is not positive";
        return {};
    }
    // Widened before multiplying so that large sides do not overflow int; a 2x3 picture needs 2 *
    // 3 * 4 = 24 bytes.
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != expected) {
        error = "the picture has " + std::to_string(rgba.size()) + " bytes of pixels, not " +
                std::to_string(expected);
        return {};
    }
    if (quality < 1 || quality > 100) {
        error = "the JPEG quality " + std::to_string(quality) + " is not between 1 and 100";
        return {};
    }
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (handle == nullptr) {
        error = "cannot start the JPEG encoder";
        return {};
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // With a null buffer and no flags the library allocates the output itself; the pitch of 0
    // means rows are packed at width * 4 bytes.
    const int result = tjCompress2(handle.get(), rgba.data(), width, 0, height, TJPF_RGBA, &jpeg,
                                   &size, subsampling, quality, 0);
    // Takes ownership before the result is checked, so the library's buffer is freed on the error
    // path too.
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owner(jpeg, tjFree);
    if (result != 0) {
        error = std::string("cannot encode the JPEG: ") + tjGetErrorStr2(handle.get());
        return {};
    }
    return std::vector<uint8_t>(jpeg, jpeg + size);
}

bool JpegEncoder::Write(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& rgba, int quality, std::string& error) {
    const std::vector<uint8_t> jpeg = Encode(width, height, rgba, quality, error);
    if (jpeg.empty()) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    return AtomicFile::Write(path, jpeg, error);
}

}  // namespace engine
