/*
 * Blends textured and solid quads on the CPU into a caller's buffer of four-byte pixels, y going
 * down. An upright quad goes through Draw, which takes texels straight when one falls on each
 * pixel and otherwise blends from a resampled picture kept in resampled_. Other shapes go through
 * DrawQuad, which turns them into convex polygons that FillPolygon samples row by row. Both end in
 * a plain copy or in BlendRow, whose wide, four-pixel and leftover steps share one arithmetic.
 * BeginFrame ages the kept resamples, so a draw that is skipped in a frame needs Keep to hold on
 * to its own.
 */
#include "engine/render/SoftwareCompositor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Only says that the AVX2 code can be compiled, since its functions carry their own target
// attribute; BlendRow still asks the processor before calling it.
#define COLORBOOK_WIDE_BLEND 1
#else
#define COLORBOOK_WIDE_BLEND 0
#endif

namespace engine {
namespace {

// Vectors of the compiler's own, so that the blend works on two pixels a step on any target.
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U64x2 = uint64_t __attribute__((vector_size(16)));

// Selects byte 3 of each pixel, the alpha; kAlphaLanes does the same once the bytes are widened to
// 16-bit lanes.
const U8x16 kAlphaBytes = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
const U16x8 kAlphaLanes = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};

// Quads reaching further than this off the target are held there, which changes no pixel.
constexpr float kFar = 1 << 24;
// Sizes closer than this count as one texel a pixel.
constexpr float kSameSize = 1.0f / 256;
// A quad whose diagonals' midpoints lie closer than this, in pixels, is a parallelogram.
constexpr float kParallel = 1.0f / 64;
// Triangles with less doubled area than this, in square pixels, cover nothing.
constexpr float kDegenerate = 1e-6f;

// x / 255 rounded to nearest, exact for x up to 255 * 255.
U16x8 Divide255(U16x8 x) {
    // Stays within 16 bits: 65025 + 128 = 65153, and adding 65153 >> 8 = 254 gives 65407, which
    // shifts down to 255. A middle value, 128 * 255 = 32640, becomes 32768, then 32896, and comes
    // out as 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Pixels 0-1 or 2-3 of four as 16-bit lanes.
U16x8 WidenLow(U8x16 bytes) {
    const U8x16 zero = {};
    // The zero has to be the high byte of each lane, so it follows the pixel byte on a
    // little-endian machine and precedes it on a big-endian one.
    if constexpr (std::endian::native == std::endian::little) {
        return std::bit_cast<U16x8>(__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19,
                                                            4, 20, 5, 21, 6, 22, 7, 23));
    } else {
        return std::bit_cast<U16x8>(__builtin_shufflevector(zero, bytes, 0, 16, 1, 17, 2, 18, 3, 19,
                                                            4, 20, 5, 21, 6, 22, 7, 23));
    }
}

U16x8 WidenHigh(U8x16 bytes) {
    const U8x16 zero = {};
    if constexpr (std::endian::native == std::endian::little) {
        return std::bit_cast<U16x8>(__builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11,
                                                            27, 12, 28, 13, 29, 14, 30, 15, 31));
    } else {
        return std::bit_cast<U16x8>(__builtin_shufflevector(zero, bytes, 8, 24, 9, 25, 10, 26, 11,
                                                            27, 12, 28, 13, 29, 14, 30, 15, 31));
    }
}

// The conversion drops the high byte of each lane, which loses nothing because Divide255 has
// already brought the lanes down to 0-255.
U8x16 Narrow(U16x8 low, U16x8 high) {
    const U8x8 lowBytes = __builtin_convertvector(low, U8x8);
    const U8x8 highBytes = __builtin_convertvector(high, U8x8);
    return __builtin_shufflevector(lowBytes, highBytes, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                   13, 14, 15);
}

// Straight-alpha "over" for two pixels. The alpha lanes blend full white over the target's
// alpha, which gives a + t * (1 - a) with the same arithmetic as the colours.
template <bool kTinted>
U16x8 Over(U16x8 source, U16x8 target, U16x8 tint) {
    // The tint's alpha lane scales the source's alpha here, before that alpha is spread over the
    // other lanes, so a fading tint weakens the whole pixel.
    if constexpr (kTinted) {
        source = Divide255(source * tint);
    }
    // Lanes 3 and 7 hold the two pixels' alphas; each is repeated over its own pixel's four lanes.
    const U16x8 alpha = __builtin_shufflevector(source, source, 3, 3, 3, 3, 7, 7, 7, 7);
    const U16x8 colour = (source & ~kAlphaLanes) | (kAlphaLanes & 255);
    // The two weights add up to 255, so the sum never passes 255 * 255 and fits its lane. Colour
    // 200 at alpha 128 over 100 gives 25600 + 12700 = 38300, which divides to 150.
    return Divide255(colour * alpha + target * (255 - alpha));
}

template <bool kTinted>
void BlendFour(const uint8_t* source, uint8_t* target, U16x8 tint) {
    U8x16 from;
    // Rows may start at any pixel, so vectors are loaded and stored with memcpy, which asks for no
    // alignment.
    std::memcpy(&from, source, sizeof(from));
    const U64x2 alphas = std::bit_cast<U64x2>(from & kAlphaBytes);
    // Four pixels without alpha leave the target as it is, whatever the tint, because a tint can
    // only lower alpha.
    if ((alphas[0] | alphas[1]) == 0) {
        return;
    }
    if constexpr (!kTinted) {
        // Setting the colour bytes to ones leaves each word all ones only when its alphas are 255;
        // the four pixels then replace the target. Tinted draws skip this shortcut, since the tint
        // may change both colour and alpha.
        const U64x2 full = std::bit_cast<U64x2>(from | ~kAlphaBytes);
        if ((full[0] & full[1]) == ~uint64_t{0}) {
            std::memcpy(target, &from, sizeof(from));
            return;
        }
    }
    U8x16 onto;
    std::memcpy(&onto, target, sizeof(onto));
    const U8x16 blended = Narrow(Over<kTinted>(WidenLow(from), WidenLow(onto), tint),
                                 Over<kTinted>(WidenHigh(from), WidenHigh(onto), tint));
    std::memcpy(target, &blended, sizeof(blended));
}

#if COLORBOOK_WIDE_BLEND
// A pixel's alpha byte, read as a 32-bit word.
constexpr uint32_t kAlphaWord = 0xFF000000u;

__attribute__((target("avx2"))) __m256i Divide255Wide(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// Over for four pixels in 16-bit lanes, the same arithmetic as Over.
template <bool kTinted>
__attribute__((target("avx2"))) __m256i OverWide(__m256i source, __m256i target, __m256i tint) {
    if constexpr (kTinted) {
        source = Divide255Wide(_mm256_mullo_epi16(source, tint));
    }
    // The byte shuffle works inside each 128-bit half, so the pattern is written twice: bytes 6-7
    // are the alpha lane of a half's first pixel and 14-15 that of its second.
    const __m256i alphaOfEach =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                         6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i alphaLanes =
        _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i alpha = _mm256_shuffle_epi8(source, alphaOfEach);
    const __m256i colour = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, source),
                                           _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    return Divide255Wide(_mm256_add_epi16(
        _mm256_mullo_epi16(colour, alpha),
        _mm256_mullo_epi16(target, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))));
}

// Blends eight pixels a step where the processor has 256-bit integer instructions; returns how
// many it blended, a multiple of eight.
template <bool kTinted>
__attribute__((target("avx2"))) int BlendWide(const uint8_t* source, uint8_t* target, int count,
                                              U16x8 tint) {
    // This path is built for x86-64 only, where byte 3 of a pixel is the top byte of its 32-bit
    // word.
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(kAlphaWord));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tints =
        _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3],
                          tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * 4));
        // True when none of the eight pixels has alpha; the loop still moves on by eight, so they
        // count as blended.
        if (_mm256_testz_si256(from, alphaBytes)) {
            continue;
        }
        auto* at = reinterpret_cast<__m256i*>(target + i * 4);
        if constexpr (!kTinted) {
            // The mask is -1 only when all 32 bytes compare equal, which means that all eight
            // alphas are 255.
            if (_mm256_movemask_epi8(
                    _mm256_cmpeq_epi32(_mm256_and_si256(from, alphaBytes), alphaBytes)) == -1) {
                _mm256_storeu_si256(at, from);
                continue;
            }
        }
        const __m256i onto = _mm256_loadu_si256(at);
        // Unpacking also works within 128-bit halves: low gets pixels 0, 1, 4, 5 and high gets 2,
        // 3, 6, 7. The pack below interleaves the halves the same way, which restores the order 0
        // to 7.
        const __m256i low = OverWide<kTinted>(_mm256_unpacklo_epi8(from, zero),
                                              _mm256_unpacklo_epi8(onto, zero), tints);
        const __m256i high = OverWide<kTinted>(_mm256_unpackhi_epi8(from, zero),
                                               _mm256_unpackhi_epi8(onto, zero), tints);
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

template <bool kTinted>
void BlendRow(const uint8_t* source, uint8_t* target, int count, U16x8 tint) {
    int i = 0;
#if COLORBOOK_WIDE_BLEND
    // The processor is asked once for each instantiation, on its first call, and the answer is
    // kept.
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        i = BlendWide<kTinted>(source, target, count, tint);
    }
#endif
    // Takes up where the wide step stopped, or starts at 0 without it. A row of 15 pixels goes as
    // 8 wide, 4 here and 3 through the buffers below.
    for (; i + 4 <= count; i += 4) {
        BlendFour<kTinted>(source + i * 4, target + i * 4, tint);
    }
    if (i < count) {
        // The last few pixels go through four-pixel buffers whose spare pixels are transparent.
        uint8_t from[16] = {};
        uint8_t onto[16] = {};
        // Only the remaining pixels are copied in and back out, so neither row is touched past its
        // end, where the next pixels may belong to another part of the picture.
        const size_t bytes = static_cast<size_t>(count - i) * 4;
        std::memcpy(from, source + i * 4, bytes);
        std::memcpy(onto, target + i * 4, bytes);
        BlendFour<kTinted>(from, onto, tint);
        std::memcpy(target + i * 4, onto, bytes);
    }
}

// A pixel is covered when its centre lies inside: edges round to the first pixel whose centre
// is on or past them.
int CoveredEdge(float edge) {
    // Holding the edge first keeps the conversion to int in range; a NaN fails both comparisons
    // and becomes -kFar. As a start, edge 2.5 gives 2, so pixel 2 is covered; as an end it also
    // gives 2, so pixel 2 is left out. Neighbours that share an edge therefore neither overlap nor
    // leave a gap.
    const float held = edge > kFar ? kFar : (edge > -kFar ? edge : -kFar);
    return static_cast<int>(std::ceil(held - 0.5f));
}

// Each step depends on the seed so far, so the same values in another order hash differently.
void HashIn(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// Keeps the pointer and copies nothing, so the buffer must outlive the compositor's drawing. The
// pitch is the distance between rows in bytes, not pixels.
SoftwareCompositor::SoftwareCompositor(uint8_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch) {}

// A row's alphas are ANDed together, which leaves 255 only if each one is 255; the test comes once
// a row, so the scan ends at the first row that fails. The rows are taken as tightly packed, and
// an empty area counts as opaque.
bool SoftwareCompositor::Opaque(const uint8_t* pixels, int width, const TexelBox& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = pixels + (static_cast<size_t>(y) * width + area.left) * 4;
        uint8_t all = 255;
        for (int x = area.left; x < area.right; ++x) {
            all &= row[3];
            row += 4;
        }
        if (all != 255) {
            return false;
        }
    }
    return true;
}

bool SoftwareCompositor::KeyOf(const CompositorSource& source, const FloatBox& area,
                               const FloatBox& quad, ResampleKey& key, TexelBox& covered) const {
    // The covered part is cut to the target but not to any clip, so the key is the same whichever
    // clip the quad is drawn under.
    covered = {std::max(CoveredEdge(quad.left), 0), std::max(CoveredEdge(quad.top), 0),
               std::min(CoveredEdge(quad.right), width_),
               std::min(CoveredEdge(quad.bottom), height_)};
    if (covered.right <= covered.left || covered.bottom <= covered.top) {
        return false;
    }
    // The key holds the quad's size and the distance from its corner to the first covered pixel's
    // centre, not its place on screen. A quad at 10.25 and one at 20.25 both give 0.25, so a
    // wholly visible picture moved by whole pixels finds its resample again.
    key = {source.owner,
           area,
           quad.right - quad.left,
           quad.bottom - quad.top,
           static_cast<float>(covered.left) + 0.5f - quad.left,
           static_cast<float>(covered.top) + 0.5f - quad.top,
           covered.right - covered.left,
           covered.bottom - covered.top};
    return true;
}

// Draws an upright quad. Both early returns on coverage matter to what follows: past them the quad
// has a positive size and at least one pixel to blend.
void SoftwareCompositor::Draw(const CompositorSource& source, const FloatBox& area,
                              const FloatBox& quad, const TexelBox& clip, Rgba8 tint) {
    if (tint.a == 0 || source.pixels == nullptr || source.width <= 0 || source.height <= 0) {
        return;
    }
    ResampleKey key;
    TexelBox covered;
    if (!KeyOf(source, area, quad, key, covered)) {
        return;
    }
    TexelBox visible{std::max(covered.left, clip.left), std::max(covered.top, clip.top),
                     std::min(covered.right, clip.right), std::min(covered.bottom, clip.bottom)};
    if (visible.right <= visible.left || visible.bottom <= visible.top) {
        return;
    }
    const size_t stride = static_cast<size_t>(source.width) * 4;
    if (std::abs(area.right - area.left - key.quadWidth) < kSameSize &&
        std::abs(area.bottom - area.top - key.quadHeight) < kSameSize) {
        // One texel a pixel: each pixel takes the texel under its centre, unfiltered.
        const float offsetX = static_cast<float>(visible.left) + 0.5f - quad.left;
        const float offsetY = static_cast<float>(visible.top) + 0.5f - quad.top;
        // With the area at 0, the quad at 10 and the clip starting at 12, the offset is 2.5 and
        // the first column is 2. The clamp catches rounding at the picture's edges.
        const int column =
            std::clamp(static_cast<int>(std::floor(area.left + offsetX)), 0, source.width - 1);
        const int row =
            std::clamp(static_cast<int>(std::floor(area.top + offsetY)), 0, source.height - 1);
        // The sizes may differ by a fraction of a texel, so the box is cut to the texels left in
        // the source, and Blend cannot read past a row's end or the last row.
        visible.right = std::min(visible.right, visible.left + source.width - column);
        visible.bottom = std::min(visible.bottom, visible.top + source.height - row);
        Blend(source.pixels + row * stride + static_cast<size_t>(column) * 4, stride, source.opaque,
              visible, tint);
        return;
    }
    // The resample covers the quad's whole part of the screen, so that drawing it again under
    // another clip finds it made.
    const Resampled& resampled = Resample(source, key);
    const size_t resampledStride = static_cast<size_t>(key.width) * 4;
    // The resample's first pixel stands for the corner of covered, so the visible part starts as
    // many rows and columns in as the clip cut off.
    const uint8_t* first = resampled.pixels.data() +
                           static_cast<size_t>(visible.top - covered.top) * resampledStride +
                           static_cast<size_t>(visible.left - covered.left) * 4;
    Blend(first, resampledStride, resampled.opaque, visible, tint);
}

// Marks a quad's resample as used without drawing it, for a draw whose pixels stay as they are
// this frame. It makes nothing: a quad that never needed a resample is simply not found.
void SoftwareCompositor::Keep(const CompositorSource& source, const FloatBox& area,
                              const FloatBox& quad) {
    ResampleKey key;
    TexelBox covered;
    if (!KeyOf(source, area, quad, key, covered)) {
        return;
    }
    if (const auto found = resampled_.find(key); found != resampled_.end()) {
        found->second.lastFrame = frame_;
    }
}

void SoftwareCompositor::DrawQuad(const CompositorSource* source, const FloatBox& area,
                                  const std::array<Vector2, 4>& corners, const TexelBox& clip,
                                  Rgba8 tint) {
    if (tint.a == 0 || (source != nullptr &&
                        (source->pixels == nullptr || source->width <= 0 || source->height <= 0))) {
        return;
    }
    // FillPolygon trusts its clip to lie inside the target, so the clip is held to it here.
    const TexelBox held{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width_),
                        std::min(clip.bottom, height_)};
    if (held.right <= held.left || held.bottom <= held.top) {
        return;
    }
    TexelBox box;
    if (source != nullptr) {
        // The whole texels the area touches, kept inside the picture: 2.3 to 5.1 gives 2 up to but
        // not including 6. A solid quad has no texels and leaves the box unused.
        box = {std::clamp(static_cast<int>(std::floor(area.left)), 0, source->width - 1),
               std::clamp(static_cast<int>(std::floor(area.top)), 0, source->height - 1),
               std::clamp(static_cast<int>(std::ceil(area.right)), 1, source->width),
               std::clamp(static_cast<int>(std::ceil(area.bottom)), 1, source->height)};
    }
    // Listed in the same order as the corners, so one index picks a corner and its texel.
    const std::array<Vector2, 4> texels{Vector2{area.left, area.bottom},
                                        {area.left, area.top},
                                        {area.right, area.top},
                                        {area.right, area.bottom}};
    // The texels of a triangle's points: an affine map, one for the whole quad when it is a
    // parallelogram, as every turned or mirrored rectangle is.
    const auto draw = [&](std::initializer_list<int> order) {
        const int* index = order.begin();
        const Vector2 p0 = corners[index[0]];
        const Vector2 e1 = corners[index[1]] - p0;
        const Vector2 e2 = corners[index[2]] - p0;
        const float det = e1.x * e2.y - e1.y * e2.x;
        // Written as a negated test so that a NaN is refused along with an area near zero, before
        // the divisions by det.
        if (!(std::abs(det) > kDegenerate)) {
            return;
        }
        const Vector2 t0 = texels[index[0]];
        const Vector2 f1 = texels[index[1]] - t0;
        const Vector2 f2 = texels[index[2]] - t0;
        // Solves for the texel step of one pixel to the right, and below of one pixel down. Ten by
        // ten texels on an upright quad 20 wide and 10 high give det = 200, alongX = (0.5, 0) and
        // alongY = (0, 1).
        const Vector2 alongX = f1 * (e2.y / det) + f2 * (-e1.y / det);
        const Vector2 alongY = f1 * (-e2.x / det) + f2 * (e1.x / det);
        std::array<Vector2, 4> points;
        int count = 0;
        for (const int i : order) {
            points[count++] = corners[i];
        }
        FillPolygon(source, box, points.data(), count, held, p0, t0, alongX, alongY, tint);
    };
    // Zero when the diagonals share a midpoint. The map made from three corners then fits the
    // fourth too, so one pass covers the whole quad.
    const Vector2 skew = corners[0] + corners[2] - corners[1] - corners[3];
    if (std::abs(skew.x) + std::abs(skew.y) < kParallel) {
        // The first three indices define the map; the fourth only completes the outline, so the
        // order has to run around the quad.
        draw({1, 2, 3, 0});
        return;
    }
    // Split along the top-left to bottom-right diagonal; the shared edge's pixels fall to one
    // side only, for a pixel is covered from the first centre on an edge to before the next.
    draw({1, 2, 3});
    // This half has its own map, which agrees with the other half's along the shared diagonal, so
    // the picture meets there.
    draw({3, 0, 1});
}

// Fills a convex polygon: each row runs from its leftmost to its rightmost edge crossing, so a
// dent in the outline would be filled in.
void SoftwareCompositor::FillPolygon(const CompositorSource* source, const TexelBox& box,
                                     const Vector2* points, int count, const TexelBox& clip,
                                     Vector2 anchor, Vector2 anchorTexel, Vector2 alongX,
                                     Vector2 alongY, Rgba8 tint) {
    float minX = points[0].x;
    float maxX = points[0].x;
    float minY = points[0].y;
    float maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const int firstRow = std::max(CoveredEdge(minY), clip.top);
    const int endRow = std::min(CoveredEdge(maxY), clip.bottom);
    if (endRow <= firstRow) {
        return;
    }
    // No row can be wider than this, so one buffer of this width serves them all; row_ is a
    // member, so its memory is reused from call to call.
    const int widest =
        std::min(CoveredEdge(maxX), clip.right) - std::max(CoveredEdge(minX), clip.left);
    if (widest <= 0) {
        return;
    }
    row_.resize(static_cast<size_t>(widest) * 4);
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool solid = source == nullptr;
    // A solid row is the same on each line, so it is filled once; blending only reads from it.
    if (solid) {
        for (int x = 0; x < widest; ++x) {
            std::memcpy(row_.data() + static_cast<size_t>(x) * 4, &tint, 4);
        }
    }
    // When the result would equal the source pixel exactly, the row is copied instead of blended.
    const bool copy = solid ? tint.a == 255 : plain && source->opaque;
    const U16x8 lanes = {tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    for (int y = firstRow; y < endRow; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        float left = kFar;
        float right = -kFar;
        for (int i = 0; i < count; ++i) {
            const Vector2 p = points[i];
            const Vector2 q = points[(i + 1) % count];
            // An edge owns its upper end but not its lower one, so a corner lying on a row's
            // centre is not counted for both edges of a side. A level edge never passes, which
            // also keeps the division below from being by zero.
            if (!(centre >= std::min(p.y, q.y) && centre < std::max(p.y, q.y))) {
                continue;
            }
            const float x = p.x + (centre - p.y) * (q.x - p.x) / (q.y - p.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // A row that no edge crosses still has left at kFar and right at -kFar, and comes out
        // empty.
        const int firstColumn = std::max(CoveredEdge(left), clip.left);
        const int endColumn = std::min(CoveredEdge(right), clip.right);
        if (endColumn <= firstColumn) {
            continue;
        }
        // Rounding in the crossings could make a row a little wider than the corners suggest; the
        // limit keeps it inside row_.
        const int span = std::min(endColumn - firstColumn, widest);
        uint8_t* target =
            pixels_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(firstColumn) * 4;
        if (!solid) {
            // Worked out afresh from the anchor on each row, at the centre of the first pixel
            // drawn, so rounding does not build up down the polygon.
            const Vector2 at = anchorTexel +
                               alongX * (static_cast<float>(firstColumn) + 0.5f - anchor.x) +
                               alongY * (centre - anchor.y);
            BilinearResampler::SampleLine(source->pixels, source->width, box, at.x, at.y, alongX.x,
                                          alongX.y, span, row_.data());
        }
        if (copy) {
            std::memcpy(target, row_.data(), static_cast<size_t>(span) * 4);
        } else if (solid || plain) {
            // A solid row already holds the tint as its colour, so tinting it again would multiply
            // the colour by itself.
            BlendRow<false>(row_.data(), target, span, lanes);
        } else {
            BlendRow<true>(row_.data(), target, span, lanes);
        }
    }
}

// Overwrites the pixels, alpha included, rather than blending, so a transparent colour really
// clears. The box may reach past the target.
void SoftwareCompositor::Fill(const TexelBox& box, Rgba8 color) {
    const int left = std::max(box.left, 0);
    const int right = std::min(box.right, width_);
    if (right <= left) {
        return;
    }
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height_); ++y) {
        uint8_t* target = pixels_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(left) * 4;
        for (int x = left; x < right; ++x) {
            std::memcpy(target, &color, 4);
            target += 4;
        }
    }
}

const SoftwareCompositor::Resampled& SoftwareCompositor::Resample(const CompositorSource& source,
                                                                  const ResampleKey& key) {
    // One lookup either finds the resample or adds an empty entry to fill. A found one is returned
    // without looking at the source, so after a change of pixels the old picture is drawn until
    // Forget drops it.
    auto [found, made] = resampled_.try_emplace(key);
    Resampled& resampled = found->second;
    resampled.lastFrame = frame_;
    if (!made) {
        return resampled;
    }
    const FloatBox& area = key.area;
    // Texels a pixel, the width being positive because KeyOf found covered pixels. An area of 100
    // on a quad 50 wide steps by 2; with the quad's left edge at -10 the offset is 10.5 and the
    // first sample falls at 21.
    const float stepX = (area.right - area.left) / key.quadWidth;
    const float stepY = (area.bottom - area.top) / key.quadHeight;
    const SampleGrid grid{area.left + key.offsetX * stepX,
                          area.top + key.offsetY * stepY,
                          stepX,
                          stepY,
                          key.width,
                          key.height};
    const TexelBox box{std::clamp(static_cast<int>(std::floor(area.left)), 0, source.width - 1),
                       std::clamp(static_cast<int>(std::floor(area.top)), 0, source.height - 1),
                       std::clamp(static_cast<int>(std::ceil(area.right)), 1, source.width),
                       std::clamp(static_cast<int>(std::ceil(area.bottom)), 1, source.height)};
    resampled.opaque = source.opaque;
    resampled.pixels.resize(static_cast<size_t>(key.width) * key.height * 4);
    BilinearResampler::Resample(source.pixels, source.width, box, grid, resampled.pixels.data());
    return resampled;
}

// Does no clipping: visible must already lie inside the target, and pixels must point at the
// source pixel for its top-left corner. The source moves on by stride and the target by pitch_,
// both in bytes.
void SoftwareCompositor::Blend(const uint8_t* pixels, size_t stride, bool opaque,
                               const TexelBox& visible, Rgba8 tint) {
    const int count = visible.right - visible.left;
    uint8_t* target =
        pixels_ + static_cast<size_t>(visible.top) * pitch_ + static_cast<size_t>(visible.left) * 4;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const U16x8 lanes = {tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    for (int y = visible.top; y < visible.bottom; ++y) {
        if (plain && opaque) {
            std::memcpy(target, pixels, static_cast<size_t>(count) * 4);
        } else if (plain) {
            BlendRow<false>(pixels, target, count, lanes);
        } else {
            BlendRow<true>(pixels, target, count, lanes);
        }
        pixels += stride;
        target += pitch_;
    }
}

// The owner is only part of the key, so the whole map is searched. Owners are told apart by
// address alone, so an entry left behind could be taken for that of a later owner at the same
// address.
void SoftwareCompositor::Forget(const void* owner) {
    std::erase_if(resampled_, [owner](const auto& entry) { return entry.first.owner == owner; });
}

void SoftwareCompositor::BeginFrame() {
    ++frame_;
    // A resample used in frame 5 survives the start of frame 6 and goes at the start of frame 7
    // unless frame 6 drew or kept it.
    std::erase_if(resampled_,
                  [this](const auto& entry) { return entry.second.lastFrame + 1 < frame_; });
}

size_t SoftwareCompositor::ResampleKeyHash::operator()(const ResampleKey& key) const {
    size_t seed = std::hash<const void*>{}(key.owner);
    // Takes in each value that KeyOf writes; the floats are hashed as they are, so sizes that
    // differ by the least fraction count as separate resamples.
    for (float value : {key.area.left, key.area.top, key.area.right, key.area.bottom, key.quadWidth,
                        key.quadHeight, key.offsetX, key.offsetY}) {
        HashIn(seed, std::hash<float>{}(value));
    }
    HashIn(seed, std::hash<int>{}(key.width));
    HashIn(seed, std::hash<int>{}(key.height));
    return seed;
}

}  // namespace engine
