/*
 * Holds RGBA pixels in memory and tracks which part of them changed, for a renderer that keeps its
 * own copy. Pixels arrive from a decoded file, from an image or as raw bytes, and a buffer of the
 * wrong size is logged and not used. Later edits go through methods that widen one dirty
 * rectangle, which stays until it is cleared. The native handle and the renderer id are set as a
 * pair, and the destructor uses both to give the renderer's copy back.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

size_t ByteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Paths that failed once are not logged again, so a missing file does not flood the log.
bool FirstFailure(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> failed;
    std::lock_guard lock(mutex);
    // insert reports false for a path already in the set. The lock covers the set when textures
    // are loaded on several threads.
    return failed.insert(path).second;
}

void ReportFailure(const std::string& path, const std::string& reason) {
    if (FirstFailure(path)) {
        Log::Error("Cannot load texture " + path + ": " + reason);
    }
}

}  // namespace

// One bad size zeroes both, so 5 by -1 becomes 0 by 0. pixels_ is declared after the sizes and is
// therefore initialised after them, which lets ByteCount read the corrected values.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(ByteCount(width_, height_), 0) {}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)),
      width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0) {
    // Pixels that fit are taken over; a page's worth of fresh memory is not cheap to fill.
    if (rgba.size() == ByteCount(width_, height_)) {
        pixels_ = std::move(rgba);
    } else {
        // Keeps the invariant that pixels_ holds width * height * 4 bytes, on which the pixel
        // accessors rely for their indexing.
        pixels_.assign(ByteCount(width_, height_), 0);
        Log::Error("Texture " + name_ + " got " + std::to_string(rgba.size()) +
                   " bytes of pixels for " + std::to_string(width_) + "x" +
                   std::to_string(height_) + "; it stays transparent");
    }
}

Texture::~Texture() {
    if (native_ == nullptr) {
        return;
    }
    // The renderer is looked up by id, not through a stored pointer, and nothing is released when
    // the lookup finds none.
    if (Renderer* owner = Renderer::Find(rendererId_)) {
        owner->Release(*this);
    }
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::string error;
    std::optional<DecodedImage> image = ImageDecoder::DecodeFile(path, error, 4);
    if (!image) {
        ReportFailure(path, error);
        return nullptr;
    }
    return std::make_shared<Texture>(std::filesystem::path(path).stem().string(), image->width,
                                     image->height, std::move(image->pixels));
}

std::shared_ptr<Texture> Texture::FromImage(DecodedImage image, std::string name) {
    // Negative sizes count as zero here, since casting them to size_t would give enormous values.
    const size_t count = static_cast<size_t>(std::max(image.width, 0)) *
                         static_cast<size_t>(std::max(image.height, 0));
    const bool consistent = image.channels >= 1 && image.channels <= 4 &&
                            image.pixels.size() == count * static_cast<size_t>(image.channels);
    // The emptiness test is separate because a 0 by 0 image without pixels passes the consistency
    // check.
    if (!consistent || image.pixels.empty()) {
        Log::Error("Texture " + name + " got " + std::to_string(image.pixels.size()) +
                   " bytes of pixels for " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " with " + std::to_string(image.channels) +
                   " channels; it is not made");
        return nullptr;
    }
    // RGBA pixels are handed over as they are.
    DecodedImage rgba = image.channels == 4 ? std::move(image) : ImageDecoder::Convert(image, 4);
    return std::make_shared<Texture>(std::move(name), rgba.width, rgba.height,
                                     std::move(rgba.pixels));
}

std::vector<uint8_t>& Texture::MutablePixels(const PixelRect& changed) {
    // The area is marked before the caller has written anything, so it must cover all the caller
    // will change. The vector must also keep its size.
    MarkDirty(changed);
    return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::Clear();
    }
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // Four bytes a pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36. The cast keeps the product out of int range limits.
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    MarkDirty({x, y, 1, 1});
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // A mismatch leaves both the pixels and the dirty rectangle untouched.
    if (rgba.size() != pixels_.size()) {
        Log::Error("Texture " + name_ + " got " + std::to_string(rgba.size()) +
                   " bytes of pixels for " + std::to_string(width_) + "x" +
                   std::to_string(height_) + "; the pixels stay as they were");
        return;
    }
    pixels_ = std::move(rgba);
    MarkDirty({0, 0, width_, height_});
}

void Texture::MarkDirty(const PixelRect& rect) {
    // Wide arithmetic, so that a huge rectangle clamps instead of overflowing.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right =
        static_cast<int>(std::min<int64_t>(int64_t{rect.x} + std::max(rect.width, 0), width_));
    const int bottom =
        static_cast<int>(std::min<int64_t>(int64_t{rect.y} + std::max(rect.height, 0), height_));
    // Rectangles that are empty or wholly outside the texture stop here, so dirty_ never holds an
    // empty one.
    if (right <= left || bottom <= top) {
        return;
    }
    if (!dirty_) {
        dirty_ = PixelRect{left, top, right - left, bottom - top};
        return;
    }
    // One bounding rectangle is kept, not a list, so distant edits also cover what lies between.
    // Joining (0, 0, 2, 2) with (5, 5, 1, 1) gives (0, 0, 6, 6), 36 pixels for 5 changed.
    const int unionLeft = std::min(left, dirty_->x);
    const int unionTop = std::min(top, dirty_->y);
    const int unionRight = std::max(right, dirty_->x + dirty_->width);
    const int unionBottom = std::max(bottom, dirty_->y + dirty_->height);
    dirty_ = PixelRect{unionLeft, unionTop, unionRight - unionLeft, unionBottom - unionTop};
}

void Texture::SetNativeHandle(void* handle, uint64_t rendererId) {
    native_ = handle;
    rendererId_ = rendererId;
}

}  // namespace engine
