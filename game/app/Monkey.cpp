#include "game/app/Monkey.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenObjects.h"

namespace game {

namespace {

enum class Gesture { TAP, DRAG, LONG_PRESS, TWO_FINGERS, BACK_KEY, OTHER_KEY, TEXT, IDLE, AWAY };

// Shares of the gestures, in the order of Gesture; they add up to 1.
constexpr std::array<double, 9> kShares = {0.45, 0.20, 0.07, 0.04, 0.06, 0.04, 0.03, 0.09, 0.02};
// How often a tap or a drag ignores the objects and goes for a random point.
constexpr double kRandomTapShare = 0.25;
constexpr double kRandomDragShare = 0.5;
constexpr double kTouchShare = 0.4;
// Mostly a few frames pass between two gestures; now and then the monkey waits to see what
// its gesture did, as a child does (the coloring screen's back button, for one, leaves only
// once the page is saved and if the pointer is still on it).
constexpr int kMaxGap = 20;
constexpr double kWaitAfterTapShare = 0.5;
constexpr double kWaitShare = 0.2;
// After this long in one scene every tap is followed by a wait, so that a way out found
// by a tap is taken.
constexpr int64_t kRestlessFrames = 1800;
constexpr int kMinWait = 20;
constexpr int kMaxWait = 90;

// Keys the game reacts to and some it does not; never one that closes the window, and no
// Control shortcut: a paste would put the desktop's clipboard into whatever field is open.
constexpr std::array<SDL_Keycode, 13> kOtherKeys = {
    SDLK_BACKSPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_a,   SDLK_TAB,   SDLK_LEFT,
    SDLK_RIGHT,     SDLK_UP,     SDLK_DOWN,     SDLK_HOME,  SDLK_END, SDLK_DELETE};
// Latin, Cyrillic, accented, an emoji, digits and blanks, as a child's keyboard may send them.
constexpr std::array<const char*, 10> kCharacters = {
    "a", "Z", "7", " ", "\xd1\x8f", "\xd0\x96", "\xc3\xa9", "\xf0\x9f\x90\xb1", "\t", "."};

Gesture Pick(double draw) {
    double edge = 0;
    for (size_t i = 0; i < kShares.size(); ++i) {
        edge += kShares[i];
        if (draw < edge) {
            return static_cast<Gesture>(i);
        }
    }
    return Gesture::IDLE;
}

float ScreenWidth() {
    return static_cast<float>(engine::DeviceInfo::screenWidth());
}

float ScreenHeight() {
    return static_cast<float>(engine::DeviceInfo::screenHeight());
}

engine::Vector2 OnScreen(engine::Vector2 point) {
    return {std::clamp(point.x, 0.0f, ScreenWidth() - 1),
            std::clamp(point.y, 0.0f, ScreenHeight() - 1)};
}

// SDL's mouse coordinates: y going down. With no window id the points are the drawable's
// pixels already. The system sends the first finger of a touch as a mouse too.
SDL_Event MouseButton(Uint32 type, bool touch, engine::Vector2 at) {
    SDL_Event event{};
    event.button.type = type;
    event.button.which = touch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(ScreenHeight() - at.y);
    return event;
}

SDL_Event MouseMotion(bool touch, engine::Vector2 to) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.which = touch ? SDL_TOUCH_MOUSEID : 0;
    event.motion.x = static_cast<Sint32>(to.x);
    event.motion.y = static_cast<Sint32>(ScreenHeight() - to.y);
    return event;
}

// Fingers report where they are as parts of the screen, y going down.
SDL_Event Finger(Uint32 type, int finger, engine::Vector2 at) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 100 + finger;
    event.tfinger.x = at.x / ScreenWidth();
    event.tfinger.y = 1 - at.y / ScreenHeight();
    event.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    return event;
}

// "Swatch:3" is of the kind "Swatch"; a plain name is a kind of its own.
std::string Kind(const std::string& name) {
    return name.substr(0, name.find(':'));
}

// Whether a component of the object takes a press or a click itself.
bool HandlesTaps(const engine::GameObject& object) {
    for (const engine::Component* component : object.GetComponents<engine::Component>()) {
        if (component->isActiveAndEnabled() &&
            (dynamic_cast<const engine::IPointerClickHandler*>(component) ||
             dynamic_cast<const engine::IPointerDownHandler*>(component))) {
            return true;
        }
    }
    return false;
}

// A button or toggle a tap reaches, and any other object a tap at its middle lands on that
// takes taps itself or carries a name of the "Kind:key" form (a book, a page, a swatch).
bool Tappable(const engine::ScreenObjects::Entry& entry) {
    if (entry.interactable) {
        return true;
    }
    if (!entry.visible) {
        return false;
    }
    const engine::GameObject& object = *entry.object;
    if (!HandlesTaps(object) && object.name().find(':') == std::string::npos) {
        return false;
    }
    for (const engine::GameObject* hit = engine::EventSystem::RaycastAll(entry.tapPoint); hit;
         hit = hit->parent()) {
        if (hit == &object) {
            return true;
        }
    }
    return false;
}

}  // namespace

Monkey::Monkey(uint32_t seed) : seed_(seed), random_(seed) {}

void Monkey::FeedFrame() {
    if (engine::Application* app = engine::Application::Instance()) {
        const std::string& scene = app->scenes().activeScene().name();
        if (scene != scene_) {
            scene_ = scene;
            sceneSince_ = frame_;
            aimed_.clear();
        }
    }
    if (steps_.empty() && frame_ >= nextPlan_) {
        Plan();
    }
    while (!steps_.empty() && steps_.front().frame <= frame_) {
        const SDL_Event event = steps_.front().event;
        steps_.pop_front();
        engine::Input::HandleSdlEvent(event);
    }
    ++frame_;
}

void Monkey::Plan() {
    std::uniform_real_distribution<double> unit(0, 1);
    const Gesture gesture = Pick(unit(random_));
    const bool touch = unit(random_) < kTouchShare;
    const double pick = unit(random_);
    const double aim = unit(random_);
    const double length = unit(random_);
    const double gap = unit(random_);
    std::mt19937 detail(static_cast<uint32_t>(random_()));
    ++gestures_;

    const int64_t f = frame_;
    const Point first = RandomPoint(detail);
    const Point second = RandomPoint(detail);
    int64_t end = f;
    switch (gesture) {
        case Gesture::TAP: {
            const Point at = Target(pick, aim < kRandomTapShare, first);
            end = f + 1 + static_cast<int64_t>(length * 3);
            Press(f, at, touch, 0);
            Release(end, at, touch, 0);
            break;
        }
        case Gesture::DRAG: {
            const int frames = 3 + static_cast<int>(length * 40);
            Drag(f, Target(pick, aim < kRandomDragShare, first), second, frames, touch, 0);
            end = f + frames + 1;
            break;
        }
        case Gesture::LONG_PRESS: {
            const Point at = Target(pick, aim < kRandomTapShare, first);
            end = f + 30 + static_cast<int64_t>(length * 120);
            Press(f, at, touch, 0);
            // A finger held still still trembles a little.
            std::uniform_real_distribution<float> tremble(-3, 3);
            for (int64_t frame = f + 10; frame < end; frame += 10) {
                MoveTo(frame, OnScreen(at + Point{tremble(detail), tremble(detail)}), touch, 0);
            }
            Release(end, at, touch, 0);
            break;
        }
        case Gesture::TWO_FINGERS: {
            const int frames = 3 + static_cast<int>(length * 30);
            const Point start = Target(pick, aim < kRandomDragShare, first);
            Drag(f, start, second, frames, true, 0);
            Drag(f + 1, RandomPoint(detail), RandomPoint(detail), frames, true, 1);
            end = f + frames + 2;
            break;
        }
        case Gesture::BACK_KEY:
            Key(f, length < 0.7 ? SDLK_ESCAPE : SDLK_AC_BACK, false);
            // Held down: the system repeats it.
            if (pick < 0.2) {
                Key(f + 20, SDLK_ESCAPE, true);
            }
            end = f + 21;
            break;
        case Gesture::OTHER_KEY:
            Key(f, kOtherKeys[static_cast<size_t>(length * kOtherKeys.size()) % kOtherKeys.size()],
                pick < 0.1);
            end = f + 1;
            break;
        case Gesture::TEXT:
            Text(f, detail);
            end = f;
            break;
        case Gesture::IDLE:
            end = f + 5 + static_cast<int64_t>(length * 90);
            break;
        case Gesture::AWAY: {
            const int frames = 5 + static_cast<int>(length * 60);
            Background(f, frames, pick < 0.5);
            end = f + frames;
            break;
        }
    }
    const bool tapped = gesture == Gesture::TAP || gesture == Gesture::LONG_PRESS;
    const bool restless = frame_ - sceneSince_ > kRestlessFrames;
    const double wait = !tapped ? kWaitShare : restless ? 1.0 : kWaitAfterTapShare;
    nextPlan_ = end + 1 +
                (gap < wait ? kMinWait + static_cast<int64_t>(gap / wait * (kMaxWait - kMinWait))
                            : static_cast<int64_t>((gap - wait) / (1 - wait) * kMaxGap));
}

engine::Vector2 Monkey::Target(double pick, bool random, Point fallback) {
    if (random) {
        return fallback;
    }
    std::vector<engine::ScreenObjects::Entry> targets;
    for (engine::ScreenObjects::Entry& entry : engine::ScreenObjects::Collect()) {
        if (Tappable(entry)) {
            targets.push_back(std::move(entry));
        }
    }
    // Like objects ("Swatch:1", "Swatch:2") share the weight of one, so that a long palette
    // does not crowd out the back button; a kind tapped n times in this visit weighs
    // 1 / (n + 1).
    std::map<std::string, int> shown;
    for (const auto& entry : targets) {
        ++shown[Kind(entry.object->name())];
    }
    auto weight = [&](const engine::ScreenObjects::Entry& entry) {
        const std::string kind = Kind(entry.object->name());
        return 1.0 / ((1 + aimed_[kind]) * shown[kind]);
    };
    double total = 0;
    for (const auto& entry : targets) {
        total += weight(entry);
    }
    double left = pick * total;
    for (const auto& entry : targets) {
        left -= weight(entry);
        if (left < 0 || &entry == &targets.back()) {
            ++aimed_[Kind(entry.object->name())];
            return entry.tapPoint;
        }
    }
    return fallback;
}

engine::Vector2 Monkey::RandomPoint(std::mt19937& detail) const {
    std::uniform_real_distribution<float> x(0, ScreenWidth());
    std::uniform_real_distribution<float> y(0, ScreenHeight());
    return OnScreen({x(detail), y(detail)});
}

void Monkey::Press(int64_t frame, Point at, bool touch, int finger) {
    if (!touch) {
        // A mouse comes to the point before its button goes down.
        Add(frame, MouseMotion(false, at));
    }
    if (!touch || finger == 0) {
        Add(frame, MouseButton(SDL_MOUSEBUTTONDOWN, touch, at));
    }
    if (touch) {
        Add(frame, Finger(SDL_FINGERDOWN, finger, at));
    }
}

void Monkey::MoveTo(int64_t frame, Point to, bool touch, int finger) {
    if (!touch || finger == 0) {
        Add(frame, MouseMotion(touch, to));
    }
    if (touch) {
        Add(frame, Finger(SDL_FINGERMOTION, finger, to));
    }
}

void Monkey::Release(int64_t frame, Point at, bool touch, int finger) {
    if (!touch || finger == 0) {
        Add(frame, MouseButton(SDL_MOUSEBUTTONUP, touch, at));
    }
    if (touch) {
        Add(frame, Finger(SDL_FINGERUP, finger, at));
    }
}

void Monkey::Drag(int64_t frame, Point from, Point to, int frames, bool touch, int finger) {
    Press(frame, from, touch, finger);
    for (int i = 1; i <= frames; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(frame + i, OnScreen(from + (to - from) * along), touch, finger);
    }
    Release(frame + frames + 1, to, touch, finger);
}

void Monkey::Key(int64_t frame, SDL_Keycode key, bool repeat) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    Add(frame, event);
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.repeat = 0;
    Add(frame + 1, event);
}

void Monkey::Text(int64_t frame, std::mt19937& detail) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    std::string text;
    const auto count = 1 + detail() % 4;
    for (uint32_t i = 0; i < count; ++i) {
        text += kCharacters[detail() % kCharacters.size()];
    }
    // Four characters of at most four bytes each fit SDL's text field with its terminator.
    std::memcpy(event.text.text, text.c_str(), text.size() + 1);
    Add(frame, event);
}

void Monkey::Background(int64_t frame, int frames, bool minimise) {
    SDL_Event event{};
    if (minimise) {
        event.window.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_MINIMIZED;
        Add(frame, event);
        event.window.event = SDL_WINDOWEVENT_RESTORED;
        Add(frame + frames, event);
        return;
    }
    event.type = SDL_APP_WILLENTERBACKGROUND;
    Add(frame, event);
    event.type = SDL_APP_DIDENTERFOREGROUND;
    Add(frame + frames, event);
}

void Monkey::Add(int64_t frame, const SDL_Event& event) {
    // Events of one frame keep the order they were added in.
    auto at = std::upper_bound(steps_.begin(), steps_.end(), frame,
                               [](int64_t f, const Step& step) { return f < step.frame; });
    steps_.insert(at, Step{frame, event});
}

}  // namespace game
