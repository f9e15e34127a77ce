#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // The app member is built before this body runs and is destroyed after the destructor's Reset.
    // The 2048 by 1536 screen fixes the pixel positions expected below, because Input measures y
    // from the bottom while SDL measures it from the top.
    InputTest() {
        Input::Reset();
        DeviceInfo::SetScreen(2048, 1536);
    }
    ~InputTest() override { Input::Reset(); }

    static SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event KeyDown(SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }

    Application app;
};

TEST_F(InputTest, MouseEventsFromTouchesFollowTheSimulateSwitch) {
    struct Case {
        bool simulate;
        Uint32 which;
        bool kept;
    };
    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID. Such an event is
    // dropped when the switch is off, while a real mouse, here 0, passes either way.
    const Case cases[] = {
        {true, 0, true},
        {false, 0, true},
        {true, SDL_TOUCH_MOUSEID, true},
        {false, SDL_TOUCH_MOUSEID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.simulate << " " << c.which);
        Input::Reset();
        Input::SetSimulateMouseWithTouches(c.simulate);
        Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, c.which, 10, 100));
        Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, c.which, 20, 100));
        Input::BeginFrame();
        ASSERT_EQ(Input::frameEvents().size(), c.kept ? 2u : 0u);
        EXPECT_EQ(Input::GetMouseButton(0), c.kept);
        if (c.kept) {
            EXPECT_EQ(Input::frameEvents()[0].fromTouch, c.which == SDL_TOUCH_MOUSEID);
            // The position is that of the later motion event, with y = 1536 - 100 = 1436.
            EXPECT_EQ(Input::mousePosition(), (Vector2{20, 1436})) << "y turned up";
        }
    }
    Input::Reset();
    EXPECT_TRUE(Input::simulateMouseWithTouches()) << "the default";
}

TEST_F(InputTest, FingersBecomePointersFromOne) {
    // Half of 2048 gives x 1024, and a quarter down from the top gives y = 1536 - 384 = 1152.
    // Pointer ids count up from 1 whatever ids SDL uses.
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0, 1));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 2u);
    EXPECT_EQ(Input::frameEvents()[0].pointerId, 1);
    EXPECT_EQ(Input::frameEvents()[0].position, (Vector2{1024, 1152}));
    EXPECT_EQ(Input::frameEvents()[1].pointerId, 2);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The first finger's index is free again for the next finger.
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    // Finger 7 moves before it goes down, so this event leaves no trace and the frame holds just
    // the lift of 9001 and the press of 7. Finger 42 is still down, which keeps the touch count at
    // 2.
    Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 2u) << "a finger never seen going down is ignored";
    EXPECT_EQ(Input::frameEvents()[1].pointerId, 1);
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, KeysAreDownForOneFrame) {
    Input::HandleSdlEvent(KeyDown(SDLK_ESCAPE));
    Input::HandleSdlEvent(KeyDown(SDLK_a));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::ESCAPE));
    EXPECT_FALSE(Input::GetKeyDown(Key::RETURN));
    EXPECT_EQ(Input::frameEvents().size(), 1u) << "keys the game does not use are dropped";

    // A repeat of Escape is not a new press, but a repeat of Backspace counts as one.
    Input::HandleSdlEvent(KeyDown(SDLK_ESCAPE, true));
    Input::HandleSdlEvent(KeyDown(SDLK_BACKSPACE, true));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::ESCAPE)) << "a held back key goes back once";
    EXPECT_TRUE(Input::GetKeyDown(Key::BACKSPACE));
}

TEST_F(InputTest, EditingKeysAndThePasteAndCopyShortcuts) {
    const std::pair<SDL_Event, Key> kept[] = {
        {KeyDown(SDLK_LEFT), Key::LEFT},
        {KeyDown(SDLK_RIGHT, true), Key::RIGHT},
        {KeyDown(SDLK_UP), Key::UP},
        {KeyDown(SDLK_DOWN), Key::DOWN},
        {KeyDown(SDLK_HOME), Key::HOME},
        {KeyDown(SDLK_END), Key::END},
        {KeyDown(SDLK_DELETE), Key::DELETE},
        {KeyDown(SDLK_v, false, KMOD_LCTRL), Key::PASTE},
        {KeyDown(SDLK_v, false, KMOD_RGUI), Key::PASTE},
        {KeyDown(SDLK_c, false, KMOD_RCTRL | KMOD_SHIFT), Key::COPY},
    };
    for (const auto& [event, key] : kept) {
        Input::HandleSdlEvent(event);
    }
    Input::HandleSdlEvent(KeyDown(SDLK_v));
    Input::HandleSdlEvent(KeyDown(SDLK_c, false, KMOD_SHIFT));
    Input::HandleSdlEvent(KeyDown(SDLK_c, false, KMOD_LCTRL | KMOD_RALT));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), std::size(kept))
        << "v and c alone, or with AltGr, are typed text";
    for (size_t i = 0; i < std::size(kept); ++i) {
        EXPECT_EQ(Input::frameEvents()[i].key, kept[i].second) << i;
    }
}

TEST_F(InputTest, TextQuitAndMinimise) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The literal is split because a hex escape takes in every hex digit that follows, so the a
    // would become part of the escape before it.
    SDL_strlcpy(text.text.text,
                "\xD0\xB4"
                "a",
                sizeof text.text.text);
    Input::HandleSdlEvent(text);
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 1u);
    EXPECT_EQ(Input::frameEvents()[0].text,
              "\xD0\xB4"
              "a");

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Input::HandleSdlEvent(window);
    EXPECT_TRUE(app.paused());
    window.window.event = SDL_WINDOWEVENT_RESTORED;
    Input::HandleSdlEvent(window);
    EXPECT_FALSE(app.paused());
    // No renderer is open: a resize has nothing to tell.
    window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Input::HandleSdlEvent(window);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Input::HandleSdlEvent(quit);
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(InputTest, PollReadsEventsPushedToSdl) {
    // The drivers must be chosen before SDL starts video, so that no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Starting video can queue events of its own; flushing them leaves the pushed key alone in the
    // queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key = KeyDown(SDLK_RETURN);
    SDL_PushEvent(&key);
    Input::PollEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::RETURN));
}

}  // namespace
}  // namespace engine
