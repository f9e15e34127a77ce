#pragma once
// What plain and rich labels share: the text and its typeface, size, alignment and wrapping,
// the preferred size, and a texture of the whole label that is rasterised again only when its
// pixels would change. Colour and fading tint that texture when it is drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class TextGraphic : public Graphic {
public:
    TextGraphic();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The typeface file.
    const std::string& font() const { return font_; }
    void SetFont(std::string path);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    // Wraps words at the rectangle's width.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);

    // In layout units: the width of the text without wrapping, and the height of its lines
    // as laid out in the rectangle.
    float preferredWidth() const;
    float preferredHeight() const;
    // How many times the label was rasterised.
    int rasterizeCount() const { return rasterizeCount_; }
    // Pixels a layout unit as the label is drawn now; 0 without a rectangle.
    float pixelScale() const;
    // The lines as Draw lays them out, in pixels at pixelScale; none when nothing is drawn.
    std::optional<TextLayout> DrawnLayout() const;
    // The font's pixel size for a size in layout units.
    static int PixelSize(int size, float pixelScale);

    void Draw(Renderer& renderer, float groupAlpha) override;

protected:
    // The styled runs at a pixel scale (1 is layout units); empty when nothing can be drawn.
    virtual std::vector<TextRun> MakeRuns(float pixelScale) const = 0;
    // A last change to the rasterised pixels, such as a gradient.
    virtual void FinishPixels(std::vector<uint8_t>& /*rgba*/, int /*width*/, int /*height*/) const {
    }
    // Something only the subclass knows about changed the pixels.
    void Invalidate() { dirty_ = true; }

private:
    std::optional<TextLayout> Layout(float pixelScale, bool wrapped) const;
    void Rasterize(float pixelScale, int pixelSize, std::optional<int> wrapWidth);

    std::string text_;
    std::string font_;
    int fontSize_ = 32;
    TextAnchor alignment_ = TextAnchor::MIDDLE_CENTER;
    bool wrap_ = false;

    bool dirty_ = true;
    int cachedPixelSize_ = 0;
    std::optional<int> cachedWrapWidth_;
    std::shared_ptr<Texture> texture_;
    int rasterizeCount_ = 0;
};

}  // namespace engine
