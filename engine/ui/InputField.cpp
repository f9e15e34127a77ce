/*
 * Edits a UTF-8 string from the frame's input while the field has focus. A click gives focus and
 * turns on SDL's text input; Update then applies text, key and pointer events in order. Edits,
 * SetText and a new limit all go through Change, which stores the text, updates the label and
 * tells the listeners, in that order. Listeners may destroy the field, so a Ref to it is checked
 * around their calls.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool IsContinuation(char byte) {
    // UTF-8 bytes of the form 10xxxxxx continue a code point; any other byte starts one.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The text cut after `limit` code points; the whole text when the limit is 0.
std::string Truncate(const std::string& text, int limit) {
    if (limit <= 0) {
        return text;
    }
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are not counted, so the cut falls between code points. For "aéb" with
        // limit 2 the count is 2 on reaching b at byte 3, and the first three bytes, "aé", are
        // returned.
        if (!IsContinuation(text[i]) && count++ == limit) {
            return text.substr(0, i);
        }
    }
    return text;
}

void RemoveLastCodePoint(std::string& text) {
    // The trailing continuation bytes go first, then the byte that started the code point, so "é"
    // loses both of its bytes.
    while (!text.empty() && IsContinuation(text.back())) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    // The ancestor counts as within itself. A null object gives false, so a tap on nothing is a
    // tap outside.
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

void SetTextInput(bool on) {
    // Text input belongs to SDL's video subsystem; without it the field still works on the events
    // it is fed.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace

int InputField::CodePoints(const std::string& text) {
    int count = 0;
    for (char byte : text) {
        count += IsContinuation(byte) ? 0 : 1;
    }
    return count;
}

void InputField::SetText(std::string text) {
    // Invalid UTF-8 empties the field rather than being stored.
    Change(Utf8::IsValid(text) ? Truncate(text, characterLimit_) : std::string());
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // A lower limit also cuts the text already there, and listeners hear of that.
    Change(Truncate(text_, characterLimit_));
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    ShowText();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    focused_ = true;
    SetTextInput(true);
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the listeners run, so one that deactivates the field again returns at once
    // and the end of an edit is announced once.
    focused_ = false;
    SetTextInput(false);
    Ref<InputField> self(this);
    endEdit_.Invoke([&] { return static_cast<bool>(self); }, text_);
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

void InputField::OnPointerClick(PointerEventData& /*event*/) {
    ActivateInputField();
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    Ref<InputField> self(this);
    // Handlers may feed or reset input; work on this frame's copy.
    std::vector<InputEvent> events = Input::frameEvents();
    for (const InputEvent& event : events) {
        // A listener called for an earlier event may have destroyed the field or ended the edit;
        // the rest of the frame's events are then not for it.
        if (!self || !focused_) {
            return;
        }
        switch (event.type) {
            case InputEvent::Type::TEXT:
                if (Utf8::IsValid(event.text)) {
                    // In a full field the cut gives back the old text, which Change ignores.
                    // Pasted or composed text that fits in part keeps its beginning.
                    Change(Truncate(text_ + event.text, characterLimit_));
                }
                break;
            case InputEvent::Type::KEY_DOWN:
                if (event.key == Key::BACKSPACE) {
                    std::string shorter = text_;
                    RemoveLastCodePoint(shorter);
                    Change(std::move(shorter));
                } else if (event.key == Key::RETURN) {
                    DeactivateInputField();
                }
                break;
            case InputEvent::Type::POINTER_DOWN:
                // The mouse copy of a touch is skipped because the touch itself is handled. A hit
                // on a child, such as the label, still counts as the field.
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

void InputField::OnDisable() {
    // A field that is disabled while editing announces its end of edit like any other.
    DeactivateInputField();
}

void InputField::Change(std::string text) {
    // Setting the same text again is silent, so a listener that writes back an equal value does
    // not loop.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    ShowText();
    Ref<InputField> self(this);
    valueChanged_.Invoke([&] { return static_cast<bool>(self); }, text_);
}

void InputField::ShowText() {
    if (Text* label = textComponent_.Get()) {
        label->SetText(text_);
    }
}

}  // namespace engine
