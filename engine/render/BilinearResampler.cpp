#include "engine/render/BilinearResampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define COLORBOOK_WIDE_SAMPLES 1
#else
#define COLORBOOK_WIDE_SAMPLES 0
#endif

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

#if COLORBOOK_WIDE_SAMPLES
// Eight samples a step with the processor's 256-bit integer instructions, where it has them:
// a turned picture is fetched texel by texel, and this is most of what it costs.
__attribute__((target("avx2"))) __m256i MixWide(__m256i first, __m256i second, __m256i keep,
                                                __m256i weight) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_mullo_epi16(first, keep), _mm256_mullo_epi16(second, weight));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Samples groups of eight pixels for as long as every texel a group reads lies inside the box,
// so that none needs holding to its edge; returns how many it sampled and moves u and v on.
__attribute__((target("avx2"))) int SampleWide(const uint8_t* picture, int pictureWidth,
                                               const TexelBox& box, int32_t& u, int32_t& v,
                                               int32_t du, int32_t dv, int count, uint8_t* out) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepU = _mm256_mullo_epi32(steps, _mm256_set1_epi32(du));
    const __m256i stepV = _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv));
    const __m256i width = _mm256_set1_epi32(pictureWidth);
    const __m256i belowLeft = _mm256_set1_epi32(box.left - 1);
    const __m256i lastColumn = _mm256_set1_epi32(box.right - 1);
    const __m256i aboveTop = _mm256_set1_epi32(box.top - 1);
    const __m256i lastRow = _mm256_set1_epi32(box.bottom - 1);
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i whole = _mm256_set1_epi16(static_cast<int16_t>(kWholeWeight));
    const auto* texels = reinterpret_cast<const int*>(picture);
    const auto* nextTexels = reinterpret_cast<const int*>(picture + 4);
    const auto* below =
        reinterpret_cast<const int*>(picture + static_cast<size_t>(pictureWidth) * 4);
    const auto* belowNext =
        reinterpret_cast<const int*>(picture + static_cast<size_t>(pictureWidth) * 4 + 4);
    int done = 0;
    for (; done + 8 <= count; done += 8) {
        const __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), stepU);
        const __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), stepV);
        const __m256i columns = _mm256_srai_epi32(us, kFractionBits);
        const __m256i rows = _mm256_srai_epi32(vs, kFractionBits);
        const __m256i inside =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(columns, belowLeft),
                                              _mm256_cmpgt_epi32(lastColumn, columns)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(rows, aboveTop),
                                              _mm256_cmpgt_epi32(lastRow, rows)));
        if (_mm256_movemask_epi8(inside) != -1) {
            break;
        }
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(rows, width), columns);
        const __m256i a = _mm256_i32gather_epi32(texels, index, 4);
        const __m256i b = _mm256_i32gather_epi32(nextTexels, index, 4);
        const __m256i c = _mm256_i32gather_epi32(below, index, 4);
        const __m256i d = _mm256_i32gather_epi32(belowNext, index, 4);
        // Each weight in both 16-bit halves of its pixel's lane.
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(us, kFractionBits - kWeightBits),
                                            _mm256_set1_epi32(0xFF));
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(vs, kFractionBits - kWeightBits),
                                            _mm256_set1_epi32(0xFF));
        const __m256i weightX = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
        const __m256i weightY = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
        const __m256i keepX = _mm256_sub_epi16(whole, weightX);
        const __m256i keepY = _mm256_sub_epi16(whole, weightY);
        // Red and blue, then green and alpha, each in the low byte of a 16-bit field.
        const __m256i even = MixWide(
            MixWide(_mm256_and_si256(a, lowBytes), _mm256_and_si256(b, lowBytes), keepX, weightX),
            MixWide(_mm256_and_si256(c, lowBytes), _mm256_and_si256(d, lowBytes), keepX, weightX),
            keepY, weightY);
        const __m256i odd =
            MixWide(MixWide(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8), keepX, weightX),
                    MixWide(_mm256_srli_epi16(c, 8), _mm256_srli_epi16(d, 8), keepX, weightX),
                    keepY, weightY);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<size_t>(done) * 4),
                            _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
        u += 8 * du;
        v += 8 * dv;
    }
    return done;
}
#endif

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
#if COLORBOOK_WIDE_SAMPLES
    static const bool wide = __builtin_cpu_supports("avx2");
    // Where a wide group failed, its eight pixels go one by one.
    int narrowUntil = 0;
#endif
    for (int i = 0; i < count; ++i, u += du, v += dv) {
#if COLORBOOK_WIDE_SAMPLES
        if (wide && i >= narrowUntil) {
            const int done =
                SampleWide(picture, pictureWidth, box, u, v, du, dv, count - i, out + i * 4);
            i += done;
            narrowUntil = i + 8;
            if (i >= count) {
                break;
            }
        }
#endif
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
