#pragma once
// How an input field shows the text it edits: its label moved so that the caret stays inside
// the label's rectangle (sideways on one line, up and down when the label wraps), a blinking
// caret under the label, a counter once the text nears the limit and a placeholder while it is
// empty. A mask on the label clips it to the field's rectangle.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CaretMap.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class EditableText;
class Font;
class Image;
class RectMask;
class RectTransform;
class Text;

class InputFieldView {
public:
    // In layout units.
    static constexpr float kCaretWidth = 2;
    // On and off for this long each.
    static constexpr double kBlinkSeconds = 0.5;

    InputFieldView() = default;
    InputFieldView(const InputFieldView&) = delete;
    InputFieldView& operator=(const InputFieldView&) = delete;

    Text* label() const { return label_.Get(); }
    // The label is clipped to the field's rectangle; a label given up goes back where it was,
    // without its caret and the mask.
    void SetLabel(Text* label, RectTransform* field);
    Text* counter() const { return counter_.Get(); }
    void SetCounter(Text* counter) { counter_ = counter; }
    Text* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Text* placeholder) { placeholder_ = placeholder; }
    // Made under the label when the field is first edited.
    Image* caret() const { return caret_.Get(); }

    // Brings everything in line with the text; cheap when nothing moved.
    void Refresh(const EditableText& text, bool focused);
    // Shows the caret at once and starts its blinking again, as after a key.
    void Wake();

    // The caret place nearest to a screen point.
    std::optional<size_t> OffsetAt(const EditableText& text, Vector2 screenPoint) const;
    // The caret place `lines` lines below (negative: above) the caret, as near as the lines
    // allow to its x; the caret itself at the first or last line.
    std::optional<size_t> OffsetOnLine(const EditableText& text, int lines) const;
    // The start or end of the caret's line.
    std::optional<size_t> LineEdge(const EditableText& text, bool end) const;

private:
    struct Measured {
        std::shared_ptr<Font> font;
        std::optional<CaretMap> map;
        float scale = 1;
        // The text block in the label's local space, before any scrolling.
        Rect block;
    };
    struct Key {
        std::string text;
        size_t caret = 0;
        Rect rect;
        float scale = 0;
        bool wrap = false;
        bool focused = false;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
        bool operator==(const Key&) const = default;
    };

    std::optional<Measured> Measure(const std::string& text) const;
    void Scroll(const Measured& measured, size_t caret);
    void PlaceCaret(const Measured& measured, size_t caret);
    void ShowCaret(bool focused);
    void ShowCounter(const EditableText& text);
    void MoveLabel(Vector2 offset);

    Ref<Text> label_;
    Ref<Text> counter_;
    Ref<Text> placeholder_;
    Ref<Image> caret_;
    Ref<RectMask> mask_;
    // The label sits this far left of and below where it was laid out.
    Vector2 offset_;
    std::optional<Key> shown_;
    double blinkFrom_ = 0;
};

}  // namespace engine
