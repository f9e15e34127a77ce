#pragma once
// The engine's random numbers; seedable so that tests can repeat a run.

#include <cstdint>

namespace engine {

class Random {
public:
    // Uniform in [min, max], either bound may be the larger.
    static float Range(float min, float max);
    // Uniform integer in [min, max).
    static int Range(int min, int max);
    static void Seed(uint32_t seed);
};

}  // namespace engine
