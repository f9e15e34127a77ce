#pragma once
// A one-line text entry: a tap starts editing, typed text is appended up to the character
// limit, backspace takes off the last character, and return, a tap elsewhere or disabling the
// field ends editing. The text shows on a label.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return text_; }
    // Cut to the character limit; value-changed listeners hear a change.
    void SetText(std::string text);
    // Characters are code points; 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);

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
    void OnDisable() override;

private:
    void Change(std::string text);
    void ShowText();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    bool focused_ = false;
    ListenerList<const std::string&> valueChanged_;
    ListenerList<const std::string&> endEdit_;
};

}  // namespace engine
