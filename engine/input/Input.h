#pragma once
// The frame's input, read on the main thread: SDL's events become InputEvents, which wait in a
// queue until BeginFrame makes them this frame's events; scripts and tests feed the queue too.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

class Input {
public:
    // Reads every pending SDL event when SDL video is up; a no-op otherwise.
    static void PollEvents();
    // Turns one SDL event into queued input, or into the window and application calls it asks
    // for (resize, quit, minimise and restore).
    static void HandleSdlEvent(const SDL_Event& event);
    static void Feed(const InputEvent& event);
    // The queued events become this frame's events, and the key and pointer state follow them.
    static void BeginFrame();
    static const std::vector<InputEvent>& frameEvents() { return frameEvents_; }

    // True in the frame in which the key went down.
    static bool GetKeyDown(Key key);
    // Pointer 0: the mouse, or the touch the system turned into mouse events.
    static Vector2 mousePosition() { return mousePosition_; }
    // Whether a mouse position was reported at all; before that mousePosition means nothing.
    static bool mousePresent() { return mousePresent_; }
    // Only the left button (0) is tracked.
    static bool GetMouseButton(int button);
    static int touchCount() { return static_cast<int>(touches_.size()); }

    // When false, mouse events that the system made from touches are dropped, so that the
    // mouse state and the touches stay apart.
    static void SetSimulateMouseWithTouches(bool simulate) { simulateMouseWithTouches_ = simulate; }
    static bool simulateMouseWithTouches() { return simulateMouseWithTouches_; }

    // Forgets every event and all state, for tests.
    static void Reset();

private:
    // Finger ids are arbitrary numbers; pointers get the lowest free index instead.
    static int FingerPointer(int64_t fingerId, bool assign);

    static inline std::vector<InputEvent> queue_;
    static inline std::vector<InputEvent> frameEvents_;
    static inline std::vector<Key> keysDown_;
    static inline Vector2 mousePosition_;
    static inline bool mousePresent_ = false;
    static inline bool mouseDown_ = false;
    // Touch pointers down, by pointer id.
    static inline std::map<int, Vector2> touches_;
    static inline std::map<int64_t, int> fingers_;
    static inline bool simulateMouseWithTouches_ = true;
};

}  // namespace engine
