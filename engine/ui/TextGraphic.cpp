/*
 * Turns a label's text into one cached texture and draws it as a single tinted quad. The setters
 * only mark the cache dirty when a value really differs, and Draw rebuilds the texture when that
 * mark, the font's pixel size or the wrap width calls for it. Subclasses supply the styled runs
 * through MakeRuns, and TextLayout breaks them into lines and paints them. The preferred sizes and
 * DrawnLayout make a fresh layout on each call and leave the cache alone.
 */
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The larger axis decides, so an unevenly scaled label is rasterised finely enough for its bigger
// side.
float PixelScaleOf(const RectTransform& rect) {
    Vector3 scale = rect.lossyScale();
    return std::max(std::abs(scale.x), std::abs(scale.y));
}

// A width of 33.3 units at scale 3 gives 99 pixels, while 149.9995 still counts as 150. A negative
// width counts as 0.
std::optional<int> WrapWidth(const RectTransform& rect, float pixelScale) {
    // Rounded down with a little slack, so that a line that fits in pixels fits in units too.
    return static_cast<int>(std::floor(std::max(0.0f, rect.rect().width) * pixelScale + 1e-3f));
}

}  // namespace

TextGraphic::TextGraphic() : font_(Fonts::DefaultPath()) {}

void TextGraphic::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        dirty_ = true;
    }
}

void TextGraphic::SetFont(std::string path) {
    if (path != font_) {
        font_ = std::move(path);
        dirty_ = true;
    }
}

void TextGraphic::SetFontSize(int size) {
    if (size != fontSize_) {
        fontSize_ = size;
        dirty_ = true;
    }
}

void TextGraphic::SetAlignment(TextAnchor alignment) {
    // Alignment is part of the pixels, since lines of unequal width are shifted within the
    // texture, so changing it needs a new one.
    if (alignment != alignment_) {
        alignment_ = alignment;
        dirty_ = true;
    }
}

void TextGraphic::SetWrap(bool wrap) {
    if (wrap != wrap_) {
        wrap_ = wrap;
        dirty_ = true;
    }
}

float TextGraphic::preferredWidth() const {
    auto layout = Layout(1, false);
    return layout ? static_cast<float>(layout->width()) : 0.0f;
}

float TextGraphic::preferredHeight() const {
    auto layout = Layout(1, wrap_);
    return layout ? static_cast<float>(layout->height()) : 0.0f;
}

float TextGraphic::pixelScale() const {
    RectTransform* rect = rectTransform();
    return rect ? PixelScaleOf(*rect) : 0.0f;
}

std::optional<TextLayout> TextGraphic::DrawnLayout() const {
    const float scale = pixelScale();
    // Written as a negated comparison so that a NaN scale is turned away along with zero.
    if (!(scale > 0)) {
        return std::nullopt;
    }
    return Layout(scale, wrap_);
}

int TextGraphic::PixelSize(int size, float pixelScale) {
    // Size 32 at scale 0.75 gives 24 pixels; a tiny scale still gives 1, never 0.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelScale)));
}

std::optional<TextLayout> TextGraphic::Layout(float pixelScale, bool wrapped) const {
    std::vector<TextRun> runs = MakeRuns(pixelScale);
    if (runs.empty()) {
        return std::nullopt;
    }
    RectTransform* rect = rectTransform();
    std::optional<int> wrapWidth;
    if (wrapped && rect) {
        wrapWidth = WrapWidth(*rect, pixelScale);
    }
    return TextLayout(std::move(runs), wrapWidth);
}

void TextGraphic::Rasterize(float pixelScale, int pixelSize, std::optional<int> wrapWidth) {
    // The mark and the cache keys are settled before the early returns, so a label that yields no
    // pixels is not laid out again on every Draw.
    dirty_ = false;
    cachedPixelSize_ = pixelSize;
    cachedWrapWidth_ = wrapWidth;
    // Dropped first, so that the old text does not stay on screen when the new one has nothing to
    // show.
    texture_.reset();
    std::vector<TextRun> runs = MakeRuns(pixelScale);
    if (runs.empty()) {
        return;
    }
    TextLayout layout(std::move(runs), wrapWidth);
    if (layout.width() <= 0 || layout.height() <= 0) {
        return;
    }
    std::vector<uint8_t> rgba = layout.Rasterize(alignment_);
    FinishPixels(rgba, layout.width(), layout.height());
    texture_ = std::make_shared<Texture>("label " + name(), layout.width(), layout.height(),
                                         std::move(rgba));
    ++rasterizeCount_;
}

void TextGraphic::Draw(Renderer& renderer, float groupAlpha) {
    RectTransform* rect = rectTransform();
    if (!rect || text_.empty()) {
        return;
    }
    float pixelScale = PixelScaleOf(*rect);
    if (!(pixelScale > 0)) {
        return;
    }
    int pixelSize = PixelSize(fontSize_, pixelScale);
    std::optional<int> wrapWidth;
    if (wrap_) {
        wrapWidth = WrapWidth(*rect, pixelScale);
    }
    // A small scale change can keep the texture: size 32 at 1.01 still rounds to 32 pixels, and
    // only a different wrap width would then force a rebuild.
    if (dirty_ || pixelSize != cachedPixelSize_ || wrapWidth != cachedWrapWidth_) {
        Rasterize(pixelScale, pixelSize, wrapWidth);
    }
    Color tint = color();
    tint.a *= groupAlpha;
    if (!texture_ || tint.a <= 0) {
        return;
    }
    // Back from pixels to layout units, so that the transform's scale brings the quad to the
    // texture's own size on screen.
    float width = static_cast<float>(texture_->width()) / pixelScale;
    float height = static_cast<float>(texture_->height()) / pixelScale;
    Rect r = rect->rect();
    // The free space is shared out by the anchor: a 120 unit text in a 200 unit rectangle starts
    // 40 units in when centred. A text larger than the rectangle makes it negative and overflows
    // both sides evenly.
    float x = r.x + (r.width - width) * HorizontalFactor(alignment_);
    float y = r.y + (r.height - height) * VerticalFactor(alignment_);
    std::array<Vector3, 4> world = {
        rect->TransformPoint({x, y, 0}), rect->TransformPoint({x, y + height, 0}),
        rect->TransformPoint({x + width, y + height, 0}), rect->TransformPoint({x + width, y, 0})};
    // Unrotated glyphs land on whole pixels, so that they are not blurred by filtering.
    Vector2 shift;
    if (rect->rotation() == 0) {
        shift = {std::round(world[0].x) - world[0].x, std::round(world[0].y) - world[0].y};
    }
    std::array<Vector2, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = Vector2{world[i].x, world[i].y} + shift;
    }
    renderer.DrawTexture(*texture_, {0, 0, texture_->width(), texture_->height()}, corners, tint);
}

}  // namespace engine
