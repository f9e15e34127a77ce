#pragma once
// A text entry: a tap starts editing and puts the caret there; typed and pasted text goes in
// at the caret up to the character limit; backspace and delete take off the code point before
// and after it; the arrows move it, home and end take it to the ends of the text (of the line
// in a multi-line field). Return, a tap elsewhere or disabling the field ends editing; in a
// multi-line field return types a line break instead. The text shows on a label on a child of
// the field, clipped to the field (see InputFieldView).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/EditableText.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputFieldView.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return edit_.text(); }
    // Cut to the character limit, the caret at its end; value-changed listeners hear a change.
    void SetText(std::string text);
    // Characters are code points; 0 means no limit.
    int characterLimit() const { return edit_.limit(); }
    void SetCharacterLimit(int limit);
    // Code points before the caret.
    int caretPosition() const { return edit_.caretCodePoints(); }
    void SetCaretPosition(int codePoints);
    // Wraps the label at its width, scrolls up and down, and takes line breaks.
    bool multiLine() const { return edit_.multiLine(); }
    void SetMultiLine(bool multiLine);

    Text* textComponent() const { return view_.label(); }
    void SetTextComponent(Text* text);
    // Shows "count/limit" once the text has 90 % of the limit or more. The counter and the
    // placeholder sit on objects of their own, which the field activates and deactivates.
    Text* counter() const { return view_.counter(); }
    void SetCounter(Text* counter);
    // Shown while the text is empty and the field is not being edited.
    Text* placeholder() const { return view_.placeholder(); }
    void SetPlaceholder(Text* placeholder);
    // The blinking caret, made under the label when editing first starts.
    Image* caret() const { return view_.caret(); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    int AddValueChangedListener(std::function<void(const std::string&)> listener);
    void RemoveValueChangedListener(int id);
    int AddEndEditListener(std::function<void(const std::string&)> listener);
    void RemoveEndEditListener(int id);

    void OnPointerClick(PointerEventData& event) override;

    // The number of UTF-8 code points.
    static int CodePoints(const std::string& text);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OnKey(Key key);
    void MoveCaret(std::optional<size_t> offset);
    // Hears listeners when the text changed from `before`.
    void Changed(const std::string& before);
    void Refresh();

    EditableText edit_;
    InputFieldView view_;
    bool focused_ = false;
    ListenerList<const std::string&> valueChanged_;
    ListenerList<const std::string&> endEdit_;
};

}  // namespace engine
