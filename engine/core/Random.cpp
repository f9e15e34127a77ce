/*
 * Draws floats and integers from one shared generator, so Seed fixes the sequence for both.
 */
#include "engine/core/Random.h"

#include <random>
#include <utility>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

float Random::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    if (min == max) {
        return min;
    }
    float value = std::uniform_real_distribution<float>(min, max)(Generator());
    return value > max ? max : value;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The distribution includes both its ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
