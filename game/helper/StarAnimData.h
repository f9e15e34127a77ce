#pragma once
// How many stars fall around the helper, how often a new one appears and how far from the
// helper it may appear.

namespace game {

struct StarAnimData {
    int starCount = 0;
    // Seconds between two spawns.
    float starSpawnDelay = 0;
    // Canvas units.
    float starSpawnRadius = 0;

    int GetStarCount() const { return starCount; }
    float GetStarSpawnDelay() const { return starSpawnDelay; }
    float GetStarSpawnRadius() const { return starSpawnRadius; }

    // The values the helper's template is authored with: a star lives a little over two
    // seconds, so six of them keep the pool just about busy.
    static constexpr StarAnimData Defaults() { return {6, 0.35f, 90}; }
};

}  // namespace game
