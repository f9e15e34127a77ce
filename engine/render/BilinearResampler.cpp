#include "engine/render/BilinearResampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr int kWeightBits = 8;
constexpr uint32_t kWholeWeight = 1u << kWeightBits;

// The two texels around a sample and the share of the second, out of kWholeWeight.
struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
};

Tap TapAt(float position, int low, int high) {
    // Texel centres lie on half texels; far-off samples are held to the edge before the cast.
    const float sample = std::clamp(position - 0.5f, low - 1.0f, high + 1.0f);
    const float floored = std::floor(sample);
    int first = static_cast<int>(floored);
    auto weight = static_cast<uint32_t>(std::lround((sample - floored) * kWholeWeight));
    if (weight == kWholeWeight) {
        ++first;
        weight = 0;
    }
    return {std::clamp(first, low, high), std::clamp(first + 1, low, high), weight};
}

// Mixes every byte of a and b, b's share being weight / kWholeWeight. Alternate bytes are
// spread into 16-bit fields, which hold a full product without spilling into their neighbours.
template <class Word>
Word Mix(Word a, Word b, uint32_t weight) {
    constexpr Word kEven = static_cast<Word>(0x00FF00FF00FF00FFull);
    constexpr Word kHalf = static_cast<Word>(0x0080008000800080ull);
    const Word keep = kWholeWeight - weight;
    const Word even = (((a & kEven) * keep + (b & kEven) * weight + kHalf) >> kWeightBits) & kEven;
    const Word odd =
        ((((a >> 8) & kEven) * keep + ((b >> 8) & kEven) * weight + kHalf) >> kWeightBits) & kEven;
    return even | (odd << 8);
}

template <class Word>
Word Load(const uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

template <class Word>
void Store(uint8_t* bytes, Word word) {
    std::memcpy(bytes, &word, sizeof(word));
}

using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));

// Two pixels' bytes as 16-bit lanes, the first in lanes 0-3, which lets one multiply mix two
// texels of a pixel.
U16x8 Widen(uint32_t first, uint32_t second) {
    uint8_t both[8];
    std::memcpy(both, &first, 4);
    std::memcpy(both + 4, &second, 4);
    U8x8 bytes;
    std::memcpy(&bytes, both, sizeof(bytes));
    return __builtin_convertvector(bytes, U16x8);
}

// Positions along a sampled line, in texels with 16 fraction bits.
constexpr int kFractionBits = 16;
constexpr float kFixedOne = 1 << kFractionBits;
// Holds far-off samples near the picture before they become fixed point.
constexpr float kFarTexels = 1 << 14;

int32_t Fixed(float texels) {
    return static_cast<int32_t>(
        std::lround(std::clamp(texels, -kFarTexels, kFarTexels) * kFixedOne));
}

}  // namespace

void BilinearResampler::SampleLine(const uint8_t* picture, int pictureWidth, const TexelBox& box,
                                   float x, float y, float stepX, float stepY, int count,
                                   uint8_t* out) {
    if (count <= 0 || box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    constexpr uint32_t kAlpha = std::endian::native == std::endian::little ? 0xFF000000u : 0xFFu;
    // Texel centres lie on half texels.
    int32_t u = Fixed(x - 0.5f);
    int32_t v = Fixed(y - 0.5f);
    const int32_t du = Fixed(stepX);
    const int32_t dv = Fixed(stepY);
    const size_t rowBytes = static_cast<size_t>(pictureWidth) * 4;
    // Held in locals: the stores to out could otherwise reach the box as far as the compiler
    // knows, and it would read it again for every sample.
    const int firstColumn = box.left;
    const int lastColumn = box.right - 1;
    const int firstRow = box.top;
    const int lastRow = box.bottom - 1;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const int column = u >> kFractionBits;
        const int row = v >> kFractionBits;
        const uint8_t* upper;
        const uint8_t* lower;
        int left;
        int right;
        if (column >= firstColumn && column < lastColumn && row >= firstRow && row < lastRow) {
            left = column;
            right = column + 1;
            upper = picture + static_cast<size_t>(row) * rowBytes;
            lower = upper + rowBytes;
        } else {
            left = std::clamp(column, firstColumn, lastColumn);
            right = std::clamp(column + 1, firstColumn, lastColumn);
            upper = picture + static_cast<size_t>(std::clamp(row, firstRow, lastRow)) * rowBytes;
            lower =
                picture + static_cast<size_t>(std::clamp(row + 1, firstRow, lastRow)) * rowBytes;
        }
        const auto a = Load<uint32_t>(upper + left * 4);
        const auto b = Load<uint32_t>(upper + right * 4);
        const auto c = Load<uint32_t>(lower + left * 4);
        const auto d = Load<uint32_t>(lower + right * 4);
        uint32_t sample = 0;
        if (((a | b | c | d) & kAlpha) != 0) {
            const auto wx = static_cast<uint16_t>(
                (static_cast<uint32_t>(u) >> (kFractionBits - kWeightBits)) & (kWholeWeight - 1));
            const auto wy = static_cast<uint16_t>(
                (static_cast<uint32_t>(v) >> (kFractionBits - kWeightBits)) & (kWholeWeight - 1));
            const U16x8 across =
                (Widen(a, c) * static_cast<uint16_t>(kWholeWeight - wx) + Widen(b, d) * wx + 128) >>
                8;
            const U16x8 below = __builtin_shufflevector(across, across, 4, 5, 6, 7, 0, 1, 2, 3);
            const U16x8 mixed =
                (across * static_cast<uint16_t>(kWholeWeight - wy) + below * wy + 128) >> 8;
            const U8x8 bytes = __builtin_convertvector(mixed, U8x8);
            std::memcpy(&sample, &bytes, 4);
        }
        Store(out + static_cast<size_t>(i) * 4, sample);
    }
}

void BilinearResampler::Resample(const uint8_t* picture, int pictureWidth, const TexelBox& box,
                                 const SampleGrid& grid, uint8_t* out) {
    if (grid.width <= 0 || grid.height <= 0 || box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    std::vector<Tap> columns(static_cast<size_t>(grid.width));
    for (int i = 0; i < grid.width; ++i) {
        columns[i] = TapAt(grid.originX + i * grid.stepX, box.left, box.right - 1);
    }
    // Source rows are resampled across once each and kept while the output rows between them
    // mix them, which is most of the work when a picture is enlarged.
    const size_t rowBytes = static_cast<size_t>(grid.width) * 4;
    std::vector<uint8_t> across(rowBytes * 2);
    int held[2] = {-1, -1};
    const auto acrossRow = [&](int sourceRow, int keep) -> const uint8_t* {
        for (int slot = 0; slot < 2; ++slot) {
            if (held[slot] == sourceRow) {
                return across.data() + slot * rowBytes;
            }
        }
        // Output rows go down, so the row above is the one to give up, unless it is in use.
        const int slot = held[0] == keep ? 1 : (held[1] == keep || held[0] < held[1] ? 0 : 1);
        held[slot] = sourceRow;
        const uint8_t* source = picture + static_cast<size_t>(sourceRow) * pictureWidth * 4;
        uint8_t* target = across.data() + slot * rowBytes;
        for (const Tap& column : columns) {
            Store(target, Mix(Load<uint32_t>(source + column.first * 4),
                              Load<uint32_t>(source + column.second * 4), column.weight));
            target += 4;
        }
        return across.data() + slot * rowBytes;
    };
    for (int j = 0; j < grid.height; ++j) {
        const Tap row = TapAt(grid.originY + j * grid.stepY, box.top, box.bottom - 1);
        uint8_t* target = out + static_cast<size_t>(j) * rowBytes;
        const uint8_t* upper = acrossRow(row.first, -1);
        if (row.weight == 0) {
            std::memcpy(target, upper, rowBytes);
            continue;
        }
        const uint8_t* lower = acrossRow(row.second, row.first);
        size_t k = 0;
        for (; k + 8 <= rowBytes; k += 8) {
            Store(target + k,
                  Mix(Load<uint64_t>(upper + k), Load<uint64_t>(lower + k), row.weight));
        }
        if (k < rowBytes) {
            Store(target + k,
                  Mix(Load<uint32_t>(upper + k), Load<uint32_t>(lower + k), row.weight));
        }
    }
}

}  // namespace engine
