/*
 * Shows an EditableText on a label: scrolls the label under a mask, places and blinks a caret, and
 * switches the placeholder and counter. Refresh drives the drawing and measures again only when
 * something in its key has changed. Measure gives a CaretMap in font pixels together with the text
 * block in the label's local units; scrolling, caret placement and the lookups from points or
 * lines to byte offsets all build on it. offset_ holds how far the label is currently scrolled,
 * and only MoveLabel and SetLabel change it.
 */
#include "engine/ui/InputFieldView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EditableText.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A range along one axis, in the label's local units.
struct Span {
    float low = 0;
    float high = 0;
};

// The scroll offset nearest to `offset` that shows the caret inside the view and scrolls no
// further than the content reaches.
float Follow(float offset, Span caret, Span content, Span view) {
    // The bounds always include 0, so the range is valid and content that fits does not scroll.
    // With a view of 0 to 100, content of 0 to 250 and a caret at 180 to 182, an offset of 0
    // passes the clamp and then becomes 82.
    offset = std::clamp(offset, std::min(0.0f, content.low - view.low),
                        std::max(0.0f, content.high - view.high));
    if (caret.high - offset > view.high) {
        offset = caret.high - view.high;
    }
    // Tested last, so the caret's low edge wins when the caret is larger than the view.
    if (caret.low - offset < view.low) {
        offset = caret.low - view.low;
    }
    return offset;
}

RectTransform* RectOf(Component* component) {
    return dynamic_cast<RectTransform*>(&component->transform());
}

}  // namespace

void InputFieldView::SetLabel(Text* label, RectTransform* field) {
    if (label == label_.Get()) {
        return;
    }
    if (label_) {
        // Puts the old label back where it was before scrolling; this has to happen while label_
        // and offset_ still describe it.
        MoveLabel({});
    }
    if (Image* caret = caret_.Get()) {
        Object::Destroy(caret->gameObject());
    }
    if (RectMask* mask = mask_.Get()) {
        Object::Destroy(mask);
    }
    label_ = label;
    caret_ = nullptr;
    mask_ = nullptr;
    offset_ = {};
    // Forces the next Refresh to measure, even if the new label has the same values as the old
    // one.
    shown_.reset();
    if (label) {
        RectMask* mask = label->gameObject()->AddComponent<RectMask>();
        // Clips to the field's rectangle instead of the label's own, which moves as the text
        // scrolls.
        mask->SetArea(field);
        mask_ = mask;
    }
}

void InputFieldView::Wake() {
    blinkFrom_ = Time::unscaledTime();
}

std::optional<InputFieldView::Measured> InputFieldView::Measure(const std::string& text) const {
    Text* label = label_.Get();
    RectTransform* rect = label ? label->rectTransform() : nullptr;
    const float scale = label ? label->pixelScale() : 0.0f;
    if (!rect || !(scale > 0)) {
        return std::nullopt;
    }
    Measured measured;
    // The font is opened at the size in screen pixels, so map distances are divided by the scale
    // to get local units. Measured holds the font together with the map built from it.
    measured.font = Font::Get(label->font(), TextGraphic::PixelSize(label->fontSize(), scale));
    if (!measured.font) {
        return std::nullopt;
    }
    const std::optional<TextLayout> layout = label->DrawnLayout();
    measured.map.emplace(text, layout ? &*layout : nullptr, *measured.font, label->alignment());
    measured.scale = scale;
    const Rect r = rect->rect();
    const float width = static_cast<float>(measured.map->width()) / scale;
    const float height = static_cast<float>(measured.map->height()) / scale;
    // Places the block by alignment: with a factor of 0.5, text 120 wide in a rectangle 200 wide
    // starts 40 from its left edge.
    measured.block = {r.x + (r.width - width) * HorizontalFactor(label->alignment()),
                      r.y + (r.height - height) * VerticalFactor(label->alignment()), width,
                      height};
    return measured;
}

void InputFieldView::Refresh(const EditableText& text, bool focused) {
    if (Text* placeholder = placeholder_.Get()) {
        placeholder->gameObject()->SetActive(text.text().empty() && !focused);
    }
    ShowCounter(text);
    Text* label = label_.Get();
    if (!label) {
        return;
    }
    // Set before the key is built and the text is measured, as both read the label's wrapping.
    label->SetWrap(text.multiLine());
    // Away from the field the text shows from its start.
    const size_t caret = focused ? text.caret() : 0;
    RectTransform* rect = label->rectTransform();
    Key key{text.text(),
            caret,
            rect ? rect->rect() : Rect{},
            label->pixelScale(),
            label->wrap(),
            focused,
            label->fontSize(),
            label->alignment()};
    // The second test makes the caret object when editing starts, and again if it was destroyed
    // while the key stayed the same.
    if (key != shown_ || (focused && !caret_)) {
        shown_ = key;
        if (std::optional<Measured> measured = Measure(text.text())) {
            Scroll(*measured, caret);
            if (focused) {
                PlaceCaret(*measured, caret);
            }
        }
    }
    ShowCaret(focused);
}

void InputFieldView::Scroll(const Measured& measured, size_t caret) {
    // A label on the field's own object would take the field along.
    const RectTransform* field = mask_ ? mask_->area() : nullptr;
    if (!field || label_->gameObject() == field->gameObject()) {
        return;
    }
    const CaretMap::Place place = measured.map->Locate(caret);
    const Rect r = RectOf(label_.Get())->rect();
    const Rect& block = measured.block;
    // Map positions run right and down from the block's top left, while local y runs up, hence the
    // subtraction for the top.
    const float x = block.x + static_cast<float>(place.x) / measured.scale;
    const float top = block.y + block.height - static_cast<float>(place.top) / measured.scale;
    const float bottom = top - static_cast<float>(place.height) / measured.scale;
    Vector2 offset;
    if (label_->wrap()) {
        offset.y = Follow(offset_.y, {bottom, top}, {block.y, block.y + block.height},
                          {r.y, r.y + r.height});
    } else {
        // The caret's width counts as content, so a caret after the last character can still be
        // scrolled into view.
        offset.x = Follow(offset_.x, {x, x + kCaretWidth},
                          {std::min(block.x, x), std::max(block.x + block.width, x + kCaretWidth)},
                          {r.x, r.x + r.width});
    }
    MoveLabel(offset);
}

void InputFieldView::PlaceCaret(const Measured& measured, size_t caret) {
    Text* label = label_.Get();
    if (!caret_) {
        // A child of the label, so it moves along when the label scrolls.
        GameObject* object = GameObject::Create<RectTransform>("Caret", label->gameObject());
        auto* image = object->AddComponent<Image>();
        image->SetDrawWithoutSprite(true);
        // Keeps the caret from taking presses meant for the field.
        image->SetRaycastTarget(false);
        caret_ = image;
    }
    const CaretMap::Place place = measured.map->Locate(caret);
    const Rect r = RectOf(label)->rect();
    const Rect& block = measured.block;
    float x = block.x + static_cast<float>(place.x) / measured.scale;
    if (label->wrap()) {
        // Spaces typed at the end of a wrapped line would take the caret past the edge.
        x = std::clamp(x, r.x, std::max(r.x, r.x + r.width - kCaretWidth));
    }
    const float height = static_cast<float>(place.height) / measured.scale;
    const float top = block.y + block.height - static_cast<float>(place.top) / measured.scale;
    RectTransform* rect = RectOf(caret_.Get());
    const Vector2 pivot = RectOf(label)->pivot();
    // Anchored at the label's pivot, the origin of its local coordinates, so local positions can
    // be used directly. The caret's own pivot is its bottom left corner, hence top - height below.
    rect->SetAnchorMin(pivot);
    rect->SetAnchorMax(pivot);
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({kCaretWidth, height});
    rect->SetAnchoredPosition({x, top - height});
}

void InputFieldView::ShowCaret(bool focused) {
    Image* caret = caret_.Get();
    if (!caret) {
        return;
    }
    const double since = Time::unscaledTime() - blinkFrom_;
    // One period is two blink lengths, the first lit. If kBlinkSeconds were 0.5, 1.2 seconds after
    // waking would leave 0.2, so the caret shows.
    const bool on = focused && std::fmod(std::max(0.0, since), 2 * kBlinkSeconds) < kBlinkSeconds;
    // The object stays active throughout editing; blinking only toggles the image on it.
    caret->gameObject()->SetActive(focused);
    caret->SetEnabled(on);
    caret->SetColor(label_ ? label_->color() : caret->color());
}

void InputFieldView::ShowCounter(const EditableText& text) {
    Text* counter = counter_.Get();
    if (!counter) {
        return;
    }
    const int count = EditableText::CodePoints(text.text());
    const int limit = text.limit();
    // Whole numbers avoid rounding: with a limit of 15, 14 gives 140 >= 135 and shows the counter,
    // while 13 gives 130 and does not.
    const bool near = limit > 0 && count * 10 >= limit * 9;
    counter->gameObject()->SetActive(near);
    if (near) {
        counter->SetText(std::to_string(count) + "/" + std::to_string(limit));
    }
}

void InputFieldView::MoveLabel(Vector2 offset) {
    if (RectTransform* rect = label_ ? RectOf(label_.Get()) : nullptr) {
        // Takes the old offset out before applying the new one, so the label's own position is
        // kept. From 10, an offset of 30 gives -20, and a following 50 gives -20 + 30 - 50 = -40.
        rect->SetAnchoredPosition(rect->anchoredPosition() + offset_ - offset);
    }
    offset_ = offset;
}

std::optional<size_t> InputFieldView::OffsetAt(const EditableText& text,
                                               Vector2 screenPoint) const {
    std::optional<Measured> measured = Measure(text.text());
    if (!measured) {
        return std::nullopt;
    }
    RectTransform* rect = RectOf(label_.Get());
    // The label itself is moved by scrolling, so its inverse transform already accounts for the
    // offset.
    const Vector3 local = rect->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    const Rect& block = measured->block;
    const float fromTop = (block.y + block.height - local.y) * measured->scale;
    const CaretMap& map = *measured->map;
    int line = 0;
    while (line + 1 < map.lineCount() &&
           static_cast<float>(map.Locate(map.LineStart(line + 1)).top) <= fromTop) {
        ++line;
    }
    return map.OffsetAt(line, static_cast<int>(std::lround((local.x - block.x) * measured->scale)));
}

std::optional<size_t> InputFieldView::OffsetOnLine(const EditableText& text, int lines) const {
    std::optional<Measured> measured = Measure(text.text());
    if (!measured) {
        return std::nullopt;
    }
    const CaretMap::Place place = measured->map->Locate(text.caret());
    const int line = place.line + lines;
    if (line < 0 || line >= measured->map->lineCount()) {
        // Past the first or last line the caret stays put; an empty result means only that the
        // text could not be measured.
        return text.caret();
    }
    // The column is the caret's present x in pixels and is not remembered, so passing through a
    // short line can lose it.
    return measured->map->OffsetAt(line, place.x);
}

std::optional<size_t> InputFieldView::LineEdge(const EditableText& text, bool end) const {
    std::optional<Measured> measured = Measure(text.text());
    if (!measured) {
        return std::nullopt;
    }
    // Lines are those of the map, so an edge can fall where the label wraps as well as at a typed
    // break.
    const int line = measured->map->Locate(text.caret()).line;
    return end ? measured->map->LineEnd(line) : measured->map->LineStart(line);
}

}  // namespace engine
