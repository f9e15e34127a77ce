#pragma once
// Seeded random input for soak runs: taps, drags, long presses, two-finger strokes, keys, typed
// text and trips to the background, over the whole screen. Each event is an SDL event handed to
// Input as a real mouse, finger or keyboard would send it. Taps favour the objects on the screen
// that can be tapped, those not tapped yet in this visit of the scene first, so that the run
// moves on from every scene. It never quits the game.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Vector2.h"

namespace game {

class Monkey {
public:
    explicit Monkey(uint32_t seed);

    // Plays what the gestures hold for this frame, planning the next gesture when one ends.
    // The sequence of gestures, their timing and their random points follow from the seed
    // alone; a tap aimed at an object lands where the screen shows it.
    void FeedFrame();
    uint32_t seed() const { return seed_; }
    // Frames fed so far.
    int64_t frames() const { return frame_; }
    int64_t gestures() const { return gestures_; }

private:
    struct Step {
        int64_t frame = 0;
        SDL_Event event{};
    };
    // Screen pixels, y going up, as the rest of the input has them.
    using Point = engine::Vector2;

    // Every gesture draws the same numbers from the generator, whatever the screen shows.
    void Plan();
    // A point for a gesture to begin at: an object to tap (picked by `pick`) or, when there
    // is none or `random` says so, the random point.
    Point Target(double pick, bool random, Point fallback);
    Point RandomPoint(std::mt19937& detail) const;

    void Press(int64_t frame, Point at, bool touch, int finger);
    void MoveTo(int64_t frame, Point to, bool touch, int finger);
    void Release(int64_t frame, Point at, bool touch, int finger);
    void Drag(int64_t frame, Point from, Point to, int frames, bool touch, int finger);
    void Key(int64_t frame, SDL_Keycode key, bool repeat);
    void Text(int64_t frame, std::mt19937& detail);
    void Background(int64_t frame, int frames, bool minimise);
    void Add(int64_t frame, const SDL_Event& event);

    uint32_t seed_;
    std::mt19937 random_;
    int64_t frame_ = 0;
    int64_t gestures_ = 0;
    // Due events in frame order.
    std::deque<Step> steps_;
    int64_t nextPlan_ = 0;
    std::string scene_;
    // The monkey's frame on which the scene came.
    int64_t sceneSince_ = 0;
    // Taps aimed at each kind of object since the scene came.
    std::map<std::string, int> aimed_;
};

}  // namespace game
