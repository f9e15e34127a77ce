#pragma once
// A typeface file opened at one pixel size, shared by every label that uses it. It measures
// text and renders it as glyph coverage for the labels' textures.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One rendered piece of text: a coverage value (0..255) a pixel, rows from the top.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Cached by path and size. A missing or unreadable file is logged once per path and gives
    // null; sizes that are not positive give null without a log.
    static std::shared_ptr<Font> Get(const std::string& path, int pixelSize);

    // Distance from one baseline to the next.
    int lineHeight() const;
    // How far the baseline lies below the top of a rendered piece.
    int ascent() const;
    // Advance width of UTF-8 text in pixels.
    int MeasureWidth(const std::string& text) const;
    // Empty coverage for empty or unrenderable text.
    GlyphCoverage Render(const std::string& text) const;

private:
    explicit Font(void* font) : font_(font) {}

    void* font_;
};

}  // namespace engine
