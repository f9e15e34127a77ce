#pragma once
// An RGBA image kept in memory and uploaded to the renderer on its first draw; later pixel
// changes are uploaded by their dirty rectangle only.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DecodedImage.h"
#include "engine/core/Color.h"

namespace engine {

// A rectangle of whole pixels, x and y from the top-left corner of the image.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;

    // The smallest rectangle holding both; an empty one adds nothing.
    static PixelRect Union(const PixelRect& a, const PixelRect& b) {
        if (a.empty()) {
            return b;
        }
        if (b.empty()) {
            return a;
        }
        const int left = std::min(a.x, b.x);
        const int top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width);
        const int bottom = std::max(a.y + a.height, b.y + b.height);
        return {left, top, right - left, bottom - top};
    }
};

class Texture {
public:
    // A transparent image; sizes that are not positive give an empty texture.
    Texture(std::string name, int width, int height);
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG or JPEG file. A missing or unreadable file is logged once per path and
    // gives null.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Grey g becomes (g, g, g, 255), grey with alpha (g, g, g, a), RGB opaque; RGBA pixels are
    // taken over without a copy when the image is moved in. An image whose pixels do not match
    // its size is logged and gives null.
    static std::shared_ptr<Texture> FromImage(DecodedImage image, std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, four bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& MutablePixels(const PixelRect& changed);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Replaces every pixel; the whole texture is uploaded again.
    void SetPixels(std::vector<uint8_t> rgba);

    // What changed since the renderer last uploaded the texture; empty when nothing did.
    const std::optional<PixelRect>& dirty() const { return dirty_; }
    void MarkDirty(const PixelRect& rect);
    void ClearDirty() { dirty_.reset(); }

    // The renderer's copy; owned by the renderer, which clears it when it goes away.
    void* nativeHandle() const { return native_; }
    void SetNativeHandle(void* handle, uint64_t rendererId);
    uint64_t rendererId() const { return rendererId_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::optional<PixelRect> dirty_;
    void* native_ = nullptr;
    uint64_t rendererId_ = 0;
};

}  // namespace engine
