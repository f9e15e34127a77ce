/*
 * Turns SDL events into the input state that the getters report, in two stages. PollEvents hands
 * each SDL event to HandleSdlEvent, which either queues an InputEvent through Feed or acts at once
 * on the renderer or the application. BeginFrame then takes the queue as the frame's events and
 * replays it over the key, mouse and touch state, so whatever is fed later waits for the next
 * call. Fingers are tracked twice: fingers_ changes as SDL events are handled, while touches_
 * catches up in BeginFrame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Window coordinates (y down) to screen pixels (y up). A high-density window reports the
// mouse in window units, which are fewer than the drawable's pixels.
Vector2 FromWindow(Uint32 windowId, int x, int y) {
    // The scales stay 1 when the window is unknown or reports no size, which also avoids a
    // division by zero.
    float scaleX = 1;
    float scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width > 0 && height > 0) {
            // A window of 800 by 600 units on a screen of 1600 by 1200 pixels gives 2 for both
            // scales, so the point (100, 50) becomes (200, 1200 - 100), that is (200, 1100).
            scaleX = static_cast<float>(DeviceInfo::screenWidth()) / static_cast<float>(width);
            scaleY = static_cast<float>(DeviceInfo::screenHeight()) / static_cast<float>(height);
        }
    }
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(DeviceInfo::screenHeight()) - static_cast<float>(y) * scaleY};
}

// SDL gives finger positions as fractions with y down: (0.25, 0.25) on a 1600 by 1200 screen
// becomes (400, 900).
Vector2 FromFinger(const SDL_TouchFingerEvent& finger) {
    return {finger.x * static_cast<float>(DeviceInfo::screenWidth()),
            (1 - finger.y) * static_cast<float>(DeviceInfo::screenHeight())};
}

// Returns whether the press counts. A plain V or C sets key as well but returns false, so key may
// be used only after true.
bool ToKey(const SDL_Keysym& keysym, Key& key) {
    // Command on a Mac keyboard, Control elsewhere; with Alt it is AltGr typing a letter.
    const bool shortcut =
        (keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && (keysym.mod & KMOD_ALT) == 0;
    // Matches the symbol of the keyboard layout, not the physical place of the key, so paste
    // follows the V of the user's layout.
    switch (keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::ESCAPE;
            return true;
        case SDLK_BACKSPACE:
            key = Key::BACKSPACE;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::RETURN;
            return true;
        case SDLK_LEFT:
            key = Key::LEFT;
            return true;
        case SDLK_RIGHT:
            key = Key::RIGHT;
            return true;
        case SDLK_UP:
            key = Key::UP;
            return true;
        case SDLK_DOWN:
            key = Key::DOWN;
            return true;
        case SDLK_HOME:
            key = Key::HOME;
            return true;
        case SDLK_END:
            key = Key::END;
            return true;
        case SDLK_DELETE:
            key = Key::DELETE;
            return true;
        case SDLK_v:
            key = Key::PASTE;
            return shortcut;
        case SDLK_c:
            key = Key::COPY;
            return shortcut;
        default:
            return false;
    }
}

void Pause(bool paused) {
    if (Application* app = Application::Instance()) {
        app->SetPaused(paused);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (Renderer* renderer = Renderer::Instance(); renderer && renderer->isOpen()) {
                renderer->OnResized();
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window keeps the last picture sent only while nothing covers it.
            if (Renderer* renderer = Renderer::Instance(); renderer && renderer->isOpen()) {
                renderer->Invalidate();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Pause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Pause(false);
            // Restoring asks for a new picture just as exposure does, since the old one may be
            // gone.
            if (Renderer* renderer = Renderer::Instance(); renderer && renderer->isOpen()) {
                renderer->Invalidate();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void Input::PollEvents() {
    // Without SDL video there are no window events to read; events can still come in through Feed.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleSdlEvent(event);
    }
}

void Input::HandleSdlEvent(const SDL_Event& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            bool fromTouch = button.which == SDL_TOUCH_MOUSEID;
            // One touch can arrive both as a finger event and as a mouse event made from it. The
            // mouse copy is dropped here when simulation is off; otherwise both are queued, and
            // fromTouch marks the copy.
            if (button.button != SDL_BUTTON_LEFT || (fromTouch && !simulateMouseWithTouches_)) {
                return;
            }
            InputEvent input = InputEvent::Pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? Type::POINTER_DOWN : Type::POINTER_UP, 0,
                FromWindow(button.windowID, button.x, button.y));
            input.fromTouch = fromTouch;
            Feed(input);
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event.motion;
            bool fromTouch = motion.which == SDL_TOUCH_MOUSEID;
            if (fromTouch && !simulateMouseWithTouches_) {
                return;
            }
            InputEvent input = InputEvent::Pointer(Type::POINTER_MOVE, 0,
                                                   FromWindow(motion.windowID, motion.x, motion.y));
            input.fromTouch = fromTouch;
            Feed(input);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = event.type == SDL_FINGERDOWN;
            // Only a press may claim a pointer id. A move or release of a finger that is not in
            // the map, such as one held down across Reset, gives -1 and is dropped.
            int pointer = FingerPointer(event.tfinger.fingerId, down);
            if (pointer < 0) {
                return;
            }
            Type type = down                             ? Type::POINTER_DOWN
                        : event.type == SDL_FINGERMOTION ? Type::POINTER_MOVE
                                                         : Type::POINTER_UP;
            // The id was looked up before the finger leaves the map, so the release still carries
            // it and the next finger down can reuse it.
            if (type == Type::POINTER_UP) {
                fingers_.erase(event.tfinger.fingerId);
            }
            Feed(InputEvent::Pointer(type, pointer, FromFinger(event.tfinger)));
            return;
        }
        case SDL_KEYDOWN: {
            // Left unset for symbols that ToKey does not handle, so it is read only after ToKey
            // has returned true.
            Key key;
            // Holding the back key must not go back screen after screen.
            if (ToKey(event.key.keysym, key) && !(event.key.repeat && key == Key::ESCAPE)) {
                Feed(InputEvent::KeyDown(key));
            }
            return;
        }
        case SDL_TEXTINPUT:
            Feed(InputEvent::TextInput(event.text.text));
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            return;
        // The mobile counterpart of minimising and restoring a window.
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            return;
        case SDL_QUIT:
            if (Application* app = Application::Instance()) {
                app->Quit();
            }
            return;
        default:
            return;
    }
}

int Input::FingerPointer(int64_t fingerId, bool assign) {
    if (auto found = fingers_.find(fingerId); found != fingers_.end()) {
        return found->second;
    }
    if (!assign) {
        return -1;
    }
    // Counts up from 1, because 0 is the mouse, to the first id that no finger holds: with 1 and 3
    // in use, a new finger gets 2.
    int pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& entry) { return entry.second == pointer; })) {
        ++pointer;
    }
    fingers_[fingerId] = pointer;
    return pointer;
}

void Input::Feed(const InputEvent& event) {
    queue_.push_back(event);
}

void Input::BeginFrame() {
    frameEvents_ = std::move(queue_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before new events
    // are fed.
    queue_.clear();
    // Key presses last for one frame, while the mouse and touch state carries over from the frame
    // before.
    keysDown_.clear();
    for (const InputEvent& event : frameEvents_) {
        switch (event.type) {
            case InputEvent::Type::KEY_DOWN:
                keysDown_.push_back(event.key);
                break;
            case InputEvent::Type::TEXT:
                break;
            default:
                if (event.pointerId == 0) {
                    mousePosition_ = event.position;
                    mousePresent_ = true;
                    // A move leaves the button as it was. A press and a release in the same frame
                    // end with the button up, so such a click shows only in frameEvents_.
                    if (event.type != InputEvent::Type::POINTER_MOVE) {
                        mouseDown_ = event.type == InputEvent::Type::POINTER_DOWN;
                    }
                } else if (event.type == InputEvent::Type::POINTER_UP) {
                    touches_.erase(event.pointerId);
                } else if (event.type == InputEvent::Type::POINTER_DOWN ||
                           touches_.contains(event.pointerId)) {
                    // A press adds the touch, but a move only updates one that is already down, so
                    // a stray move cannot raise touchCount.
                    touches_[event.pointerId] = event.position;
                }
                break;
        }
    }
}

// Key repeats that HandleSdlEvent lets through count as presses too, so a held arrow key gives
// true again in each frame that brings a repeat.
bool Input::GetKeyDown(Key key) {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool Input::GetMouseButton(int button) {
    return button == 0 && mouseDown_;
}

// Forgetting the finger ids means that a finger still on the screen is ignored until it is pressed
// again.
void Input::Reset() {
    queue_.clear();
    frameEvents_.clear();
    keysDown_.clear();
    mousePosition_ = {};
    mousePresent_ = false;
    mouseDown_ = false;
    touches_.clear();
    fingers_.clear();
    simulateMouseWithTouches_ = true;
}

}  // namespace engine
