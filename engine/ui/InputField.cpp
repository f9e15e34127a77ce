/*
 * Ties an editable text to its view and to the frame's input. While the field is focused, Update
 * turns text, key and press events into edits; an edit goes to edit_ first, then through Changed
 * to the label, the view and the listeners. Listeners may destroy the field, so the calls that
 * invoke them come last in their methods, and Update checks a Ref before it handles another event.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The object counts as within itself. A null object, as when a press hits nothing, is within
// nothing.
bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

// An input method needs SDL's text input on while a field edits, and only then; its window of
// candidates goes beside the field (window coordinates, y down).
void SetTextInput(bool on, const Rect& screenRect) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // Converts screen pixels to window coordinates, which differ on high density displays: a
        // screen 2000 pixels wide in a window 1000 wide gives 0.5. The max keeps a zero screen
        // size from dividing.
        const float scaleX =
            static_cast<float>(width) / static_cast<float>(std::max(1, DeviceInfo::screenWidth()));
        const float scaleY = static_cast<float>(height) /
                             static_cast<float>(std::max(1, DeviceInfo::screenHeight()));
        // Flips y: on a screen 1000 high, a field at y 100 with height 50 has its top at 850.
        const float top =
            static_cast<float>(DeviceInfo::screenHeight()) - screenRect.y - screenRect.height;
        SDL_Rect rect{static_cast<int>(screenRect.x * scaleX), static_cast<int>(top * scaleY),
                      static_cast<int>(screenRect.width * scaleX),
                      static_cast<int>(screenRect.height * scaleY)};
        SDL_SetTextInputRect(&rect);
    }
    SDL_StartTextInput();
}

}  // namespace

int InputField::CodePoints(const std::string& text) {
    return EditableText::CodePoints(text);
}

void InputField::SetText(std::string text) {
    // A copy, because edit_.text() refers to the string about to change.
    const std::string before = edit_.text();
    edit_.SetText(std::move(text));
    Changed(before);
}

void InputField::SetCharacterLimit(int limit) {
    const std::string before = edit_.text();
    edit_.SetLimit(limit);
    Changed(before);
}

void InputField::SetCaretPosition(int codePoints) {
    edit_.SetCaretCodePoints(codePoints);
    view_.Wake();
    Refresh();
}

void InputField::SetMultiLine(bool multiLine) {
    edit_.SetMultiLine(multiLine);
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    view_.SetLabel(text, dynamic_cast<RectTransform*>(&transform()));
    // Refreshing the view does not write the text to the label, so a newly attached label is
    // filled here.
    if (text) {
        text->SetText(edit_.text());
    }
    Refresh();
}

void InputField::SetCounter(Text* counter) {
    view_.SetCounter(counter);
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    view_.SetPlaceholder(placeholder);
    Refresh();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    focused_ = true;
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    SetTextInput(true, rect ? rect->WorldRect() : Rect{});
    view_.Wake();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the listeners run, so that a listener that ends editing again returns early
    // and end-edit is not raised twice.
    focused_ = false;
    SetTextInput(false, {});
    Refresh();
    // The Ref lets the callback given to Invoke tell whether a listener has destroyed the field.
    Ref<InputField> self(this);
    endEdit_.Invoke([&] { return static_cast<bool>(self); }, edit_.text());
}

int InputField::AddValueChangedListener(std::function<void(const std::string&)> listener) {
    return valueChanged_.Add(std::move(listener));
}

void InputField::RemoveValueChangedListener(int id) {
    valueChanged_.Remove(id);
}

int InputField::AddEndEditListener(std::function<void(const std::string&)> listener) {
    return endEdit_.Add(std::move(listener));
}

void InputField::RemoveEndEditListener(int id) {
    endEdit_.Remove(id);
}

void InputField::OnPointerClick(PointerEventData& event) {
    const bool wasFocused = focused_;
    ActivateInputField();
    // A field that refused activation, for example one that is not interactable, keeps its caret
    // where it was.
    if (focused_ || wasFocused) {
        MoveCaret(view_.OffsetAt(edit_, event.position));
    }
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    Ref<InputField> self(this);
    // Handlers may feed or reset input; work on this frame's copy.
    std::vector<InputEvent> events = Input::frameEvents();
    for (const InputEvent& event : events) {
        // An earlier event may have destroyed the field or ended editing; the rest of the frame's
        // events are then dropped. With "a", Return and "b" in one frame, a single-line field
        // takes only the "a".
        if (!self || !focused_) {
            return;
        }
        switch (event.type) {
            case InputEvent::Type::TEXT: {
                const std::string before = edit_.text();
                edit_.Insert(event.text);
                view_.Wake();
                Changed(before);
                break;
            }
            case InputEvent::Type::KEY_DOWN:
                OnKey(event.key);
                break;
            case InputEvent::Type::POINTER_DOWN:
                // A press on a child, such as the label, counts as inside the field and does not
                // end editing.
                if (!event.fromTouch &&
                    !IsWithin(EventSystem::RaycastAll(event.position), gameObject())) {
                    DeactivateInputField();
                }
                break;
            default:
                break;
        }
    }
}

void InputField::OnKey(Key key) {
    const std::string before = edit_.text();
    switch (key) {
        case Key::BACKSPACE:
            edit_.Backspace();
            break;
        case Key::DELETE:
            edit_.Delete();
            break;
        case Key::LEFT:
            edit_.Left();
            break;
        case Key::RIGHT:
            edit_.Right();
            break;
        case Key::HOME:
            // Lines in a multi-line field depend on the label's layout, so the view finds the
            // edge; when it cannot measure the text the caret stays.
            if (multiLine()) {
                MoveCaret(view_.LineEdge(edit_, false));
            } else {
                edit_.SetCaret(0);
            }
            break;
        case Key::END:
            if (multiLine()) {
                MoveCaret(view_.LineEdge(edit_, true));
            } else {
                edit_.SetCaret(edit_.text().size());
            }
            break;
        case Key::UP:
        case Key::DOWN:
            if (multiLine()) {
                MoveCaret(view_.OffsetOnLine(edit_, key == Key::UP ? -1 : 1));
            }
            break;
        case Key::RETURN:
            if (!multiLine()) {
                DeactivateInputField();
                // Skips the code below, since an end-edit listener may have destroyed the field.
                return;
            }
            edit_.Insert("\n");
            break;
        case Key::PASTE:
            // Insert filters the pasted text and cuts it to the limit, as it does for typed text.
            edit_.Insert(Clipboard::Text());
            break;
        case Key::COPY:
            Clipboard::SetText(edit_.text());
            break;
        case Key::ESCAPE:
            return;
    }
    // Before Changed, whose listeners may destroy the field. Waking restarts the blink, so the
    // caret shows steadily while keys arrive.
    view_.Wake();
    Changed(before);
}

void InputField::MoveCaret(std::optional<size_t> offset) {
    if (offset) {
        edit_.SetCaret(*offset);
        view_.Wake();
        Refresh();
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Runs each frame because the blink advances, and the label's size or scale can change,
    // without any edit.
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Changed(const std::string& before) {
    // An edit can leave the text as it was, such as a moved caret or typing into a full field; the
    // view still follows, but no listener is called.
    if (edit_.text() == before) {
        Refresh();
        return;
    }
    if (Text* label = view_.label()) {
        label->SetText(edit_.text());
    }
    Refresh();
    Ref<InputField> self(this);
    valueChanged_.Invoke([&] { return static_cast<bool>(self); }, edit_.text());
}

void InputField::Refresh() {
    view_.Refresh(edit_, focused_);
}

}  // namespace engine
