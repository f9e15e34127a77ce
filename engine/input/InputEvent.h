#pragma once
// One raw input event as the frame loop hands it on: a pointer going down, moving or going up,
// a key going down, or text typed. Positions are screen pixels with y going up.

#include <string>
#include <utility>

#include "engine/core/Vector2.h"

namespace engine {

// Only the keys the game reacts to; others are not reported. PASTE and COPY are the keyboard's
// paste and copy shortcuts.
enum class Key { ESCAPE, BACKSPACE, RETURN, LEFT, RIGHT, UP, DOWN, HOME, END, DELETE, PASTE, COPY };

struct InputEvent {
    enum class Type { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN, TEXT };

    Type type = Type::POINTER_MOVE;
    // 0 for the mouse, 1 + the finger's index for touches.
    int pointerId = 0;
    Vector2 position;
    // A mouse event the system made from a touch; the touch itself arrives as well.
    bool fromTouch = false;
    Key key = Key::ESCAPE;
    // UTF-8.
    std::string text;

    static InputEvent Pointer(Type type, int pointerId, Vector2 position) {
        InputEvent event;
        event.type = type;
        event.pointerId = pointerId;
        event.position = position;
        return event;
    }
    static InputEvent KeyDown(Key key) {
        InputEvent event;
        event.type = Type::KEY_DOWN;
        event.key = key;
        return event;
    }
    static InputEvent TextInput(std::string text) {
        InputEvent event;
        event.type = Type::TEXT;
        event.text = std::move(text);
        return event;
    }
    bool isPointer() const {
        return type == Type::POINTER_DOWN || type == Type::POINTER_MOVE || type == Type::POINTER_UP;
    }
};

}  // namespace engine
