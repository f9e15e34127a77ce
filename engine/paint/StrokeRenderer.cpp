#include "engine/paint/StrokeRenderer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define COLORBOOK_WIDE_DABS 1
#else
#define COLORBOOK_WIDE_DABS 0
#endif

namespace engine {

namespace {

// Share of a spray disc's pixels that one spray dab sets.
constexpr float kSprayDensity = 0.03f;
// Points further out are input faults; clamping keeps the number of dabs bounded.
constexpr float kCoordinateLimit = 65536;
// Below 1 / 65025, the smallest fraction of a blend's quotient.
constexpr double kQuotientBias = 0x1p-20;

// v / 255, rounded, exact for v in 0..255 * 255.
inline uint32_t Div255(uint32_t v) {
    // The largest input, 65025, becomes 65153; adding its high part, 254, gives 65407, and the
    // shift leaves 255.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// A pixel's four bytes as one word, and its alpha byte within the word.
inline uint32_t LoadPixel(const uint8_t* p) {
    uint32_t word = 0;
    std::memcpy(&word, p, 4);
    return word;
}
constexpr uint32_t kAlphaByte = std::endian::native == std::endian::little ? 0xFF000000u : 0xFFu;

// "Over" onto an opaque pixel for the four bytes at once, as two pairs of 16-bit lanes, each
// lane rounded as Div255 rounds. The source word's alpha byte must be 255, which keeps the
// pixel's alpha at 255.
inline uint32_t OverOpaque(uint32_t d, uint32_t s, uint32_t a) {
    constexpr uint32_t kLanes = 0x00FF00FF;
    constexpr uint32_t kHalf = 0x00800080;
    const uint32_t even = (s & kLanes) * a + (d & kLanes) * (255 - a) + kHalf;
    const uint32_t odd = ((s >> 8) & kLanes) * a + ((d >> 8) & kLanes) * (255 - a) + kHalf;
    return (((even + ((even >> 8) & kLanes)) >> 8) & kLanes) |
           ((odd + ((odd >> 8) & kLanes)) & ~kLanes);
}

// Straight-alpha "over" of the source colour at alpha a (1..255) onto the pixel d.
inline void Over(uint8_t* d, const uint8_t* s, uint32_t a) {
    const uint32_t da = d[3];
    if (a == 255 || da == 0) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = static_cast<uint8_t>(a);
        return;
    }
    if (da == 255) {
        const uint32_t blended = OverOpaque(LoadPixel(d), LoadPixel(s) | kAlphaByte, a);
        std::memcpy(d, &blended, 4);
        return;
    }
    const uint32_t sourceWeight = a * 255;
    const uint32_t destWeight = da * (255 - a);
    const uint32_t total = sourceWeight + destWeight;
    // One reciprocal for the three quotients instead of three divisions. Truncating after the
    // bias is exact: a quotient's fraction is 0 or at least 1 / total, far above both the bias
    // and the rounding of the product.
    const double reciprocal = 1.0 / total;
    for (int c = 0; c < 3; ++c) {
        const uint32_t weighted = s[c] * sourceWeight + d[c] * destWeight + total / 2;
        d[c] = static_cast<uint8_t>(weighted * reciprocal + kQuotientBias);
    }
    d[3] = static_cast<uint8_t>((total + 127) / 255);
}

// Vectors of the compiler's own for N pixels a step: four on any target, eight where the
// processor has 256-bit instructions. Pairs holds each pixel as two 16-bit lanes.
template <int N>
struct Lanes;

template <>
struct Lanes<4> {
    using U8 = uint8_t __attribute__((vector_size(4)));
    using U16 = uint16_t __attribute__((vector_size(8)));
    using Pairs = uint16_t __attribute__((vector_size(16)));
    using U32 = uint32_t __attribute__((vector_size(16)));
    using I32 = int32_t __attribute__((vector_size(16)));
    using F32 = float __attribute__((vector_size(16)));
};

template <>
struct Lanes<8> {
    using U8 = uint8_t __attribute__((vector_size(8)));
    using U16 = uint16_t __attribute__((vector_size(16)));
    using Pairs = uint16_t __attribute__((vector_size(32)));
    using U32 = uint32_t __attribute__((vector_size(32)));
    using I32 = int32_t __attribute__((vector_size(32)));
    using F32 = float __attribute__((vector_size(32)));
};

// Div255 in every lane. Vectors go by reference so that a 256-bit one never crosses a call
// between code built for different processors.
template <class V>
inline void Divide255(V& v) {
    v += 128;
    v = (v + (v >> 8)) >> 8;
}

template <class V>
inline bool AnyLane(const V& v) {
    uint64_t words[sizeof(V) / 8];
    std::memcpy(words, &v, sizeof(V));
    uint64_t any = 0;
    for (const uint64_t word : words) {
        any |= word;
    }
    return any != 0;
}

// Bit positions of red, green, blue and alpha in a pixel's word.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr int kChannelShift[4] = {kLittleEndian ? 0 : 24, kLittleEndian ? 8 : 16,
                                  kLittleEndian ? 16 : 8, kLittleEndian ? 24 : 0};

// A run of pixels under one dab's row, blended with one colour.
struct ColorRun {
    uint8_t* pixels;
    const uint8_t* coverage;
    // The region of each pixel, for clipped runs.
    const uint16_t* ids;
    uint16_t region;
    int count;
    uint32_t alpha;
    const uint8_t* rgba;
};

// The first and last pixel of a run that were blended, -1 when none.
struct WrittenRun {
    int first = -1;
    int last = -1;
};

// Over for N pixels a step, to the byte what Over gives: onto opaque paint in 16-bit lanes,
// elsewhere in floats. The last step moves back to end with the run, leaving out the pixels
// it repeats. The run must hold at least N pixels.
template <int N, bool kClip>
__attribute__((always_inline)) inline WrittenRun BlendLanes(const ColorRun& run) {
    using U8 = typename Lanes<N>::U8;
    using U16 = typename Lanes<N>::U16;
    using Pairs = typename Lanes<N>::Pairs;
    using U32 = typename Lanes<N>::U32;
    using I32 = typename Lanes<N>::I32;
    using F32 = typename Lanes<N>::F32;
    U16 lane{};
    for (int k = 0; k < N; ++k) {
        lane[k] = static_cast<uint16_t>(k);
    }
    const uint16_t alpha = static_cast<uint16_t>(run.alpha);
    const uint32_t color = LoadPixel(run.rgba) | kAlphaByte;
    const Pairs colorEven = (Pairs)(U32{} + (color & 0x00FF00FFu));
    const Pairs colorOdd = (Pairs)(U32{} + ((color >> 8) & 0x00FF00FFu));
    F32 channel[3];
    for (int c = 0; c < 3; ++c) {
        channel[c] = F32{} + static_cast<float>(run.rgba[c]);
    }
    WrittenRun written;
    int lastStep = 0;
    U16 lastAlpha{};
    for (int i = 0; i < run.count; i += N) {
        const int repeated = std::max(i + N - run.count, 0);
        i -= repeated;
        U8 coverage;
        std::memcpy(&coverage, run.coverage + i, sizeof(U8));
        U16 a = __builtin_convertvector(coverage, U16) * alpha;
        Divide255(a);
        a &= (U16)(lane >= static_cast<uint16_t>(repeated));
        if constexpr (kClip) {
            U16 ids;
            std::memcpy(&ids, run.ids + i, sizeof(U16));
            a &= (U16)(ids == run.region);
        }
        if (!AnyLane(a)) {
            continue;
        }
        if (written.first < 0) {
            int k = 0;
            while (a[k] == 0) {
                ++k;
            }
            written.first = i + k;
        }
        lastStep = i;
        lastAlpha = a;
        uint8_t* pixels = run.pixels + static_cast<size_t>(i) * 4;
        U32 d;
        std::memcpy(&d, pixels, sizeof(U32));
        const U32 a32 = __builtin_convertvector(a, U32);
        const U32 da = (d >> kChannelShift[3]) & 0xFF;
        U32 out;
        if (!AnyLane((da != 255) & (a32 != 0))) {
            // Both 16-bit lanes of a pixel blend at its alpha, which leaves alpha at 255 and
            // pixels at alpha 0 as they were.
            const Pairs weight = (Pairs)(a32 | (a32 << 16));
            Pairs even = colorEven * weight + (Pairs)(d & 0x00FF00FFu) * (255 - weight);
            Pairs odd = colorOdd * weight + (Pairs)((d >> 8) & 0x00FF00FFu) * (255 - weight);
            Divide255(even);
            Divide255(odd);
            out = (U32)even | ((U32)odd << 8);
        } else {
            // Converted from 32-bit lanes, which every target does a vector at a time.
            const F32 sourceAlpha = __builtin_convertvector((I32)a32, F32);
            const F32 destWeight = __builtin_convertvector((I32)da, F32) * (255 - sourceAlpha);
            const F32 sourceWeight = sourceAlpha * 255;
            const F32 total = sourceWeight + destWeight;
            U32 outAlpha = (U32) __builtin_convertvector(total, I32);
            const F32 half = __builtin_convertvector((I32)(outAlpha >> 1), F32);
            Divide255(outAlpha);
            // Only a transparent pixel that is left as it was has no weight at all.
            const F32 divisor = (F32)((I32)total | ((total == 0) & (I32)(F32{} + 1.0f)));
            out = outAlpha << kChannelShift[3];
            // Every numerator is below 2^24, so exact, and the rounded quotient truncates as
            // the integer one does: its fraction is 0 or lies at least 1 / 65025 from the next
            // whole number, more than a float's step below 256.
            for (int c = 0; c < 3; ++c) {
                const F32 dest =
                    __builtin_convertvector((I32)((d >> kChannelShift[c]) & 0xFF), F32);
                const F32 quotient =
                    (channel[c] * sourceWeight + dest * destWeight + half) / divisor;
                out |= (U32) __builtin_convertvector(quotient, I32) << kChannelShift[c];
            }
            const U32 blended = (U32)(a32 != 0);
            out = (out & blended) | (d & ~blended);
        }
        std::memcpy(pixels, &out, sizeof(U32));
    }
    if (written.first >= 0) {
        int k = N - 1;
        while (lastAlpha[k] == 0) {
            --k;
        }
        written.last = lastStep + k;
    }
    return written;
}

#if COLORBOOK_WIDE_DABS
template <bool kClip>
__attribute__((target("avx2"))) WrittenRun BlendWide(const ColorRun& run) {
    return BlendLanes<8, kClip>(run);
}
#endif

// The fewest pixels a run may hold.
constexpr int kRunLanes = 4;

template <bool kClip>
WrittenRun BlendRun(const ColorRun& run) {
#if COLORBOOK_WIDE_DABS
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && run.count >= 8) {
        return BlendWide<kClip>(run);
    }
#endif
    return BlendLanes<kRunLanes, kClip>(run);
}

// The colour's own alpha is already part of StampJob::alpha, so kTextured is false and the fourth
// byte is not read.
struct ColorSource {
    static constexpr bool kTextured = false;
    const uint8_t* rgba;
    const uint8_t* operator()(int, int) const { return rgba; }
};

// The texture tiled over the page from its top-left corner.
struct TextureSource {
    static constexpr bool kTextured = true;
    const uint8_t* pixels;
    int width;
    int height;
    // The modulo needs positive sizes, which UsesTexture checks before this source is built, and
    // coordinates that are not negative, which StampRows ensures by clamping to the layer.
    const uint8_t* operator()(int x, int y) const {
        return pixels + (static_cast<size_t>(y % height) * width + x % width) * 4;
    }
};

struct NoMark {
    void operator()(int, int) const {}
};

struct GlitterMark {
    GlitterMask* mask;
    void operator()(int x, int y) const { mask->MarkPixel(x, y); }
};

// One dab's inputs. The object holds references and raw pointers, so it must not outlive the call
// that builds it. region matters only when clipping is on; a null strokeAlpha lets overlapping
// dabs build up.
struct StampJob {
    PaintLayer& layer;
    const RegionIndex& regions;
    uint16_t region;
    const DabMask& mask;
    int left;
    int top;
    // Opacity of full coverage, 0..255.
    uint32_t alpha;
    // The stroke's highest alpha per pixel, for strokes whose overlaps must not build up.
    uint8_t* strokeAlpha;
};

// The one blending loop of every dab: integer arithmetic, the region compare in the same loop,
// only the mask's non-zero spans. Answers the pixels it wrote.
template <bool kClip, bool kMax, class Source, class Mark>
PixelRect StampRows(const StampJob& job, const Source& source, const Mark& mark) {
    const DabMask& mask = job.mask;
    // At full opacity the coverage is the alpha, and the product need not be taken.
    const bool full = job.alpha == 255;
    // Runs of one colour go several pixels a step.
    constexpr bool kColorRuns = !kMax && !Source::kTextured && std::is_same_v<Mark, NoMark>;
    const int width = job.layer.width();
    const int yBegin = std::max(job.top, 0);
    const int yEnd = std::min(job.top + mask.size(), job.layer.height());
    int minX = INT_MAX;
    int maxX = -1;
    int minY = INT_MAX;
    int maxY = -1;
    for (int y = yBegin; y < yEnd; ++y) {
        const int maskY = y - job.top;
        const int xBegin = std::max(job.left + mask.RowStart(maskY), 0);
        const int xEnd = std::min(job.left + mask.RowEnd(maskY), width);
        if (xBegin >= xEnd) {
            continue;
        }
        const uint8_t* coverage = mask.Row(maskY);
        uint8_t* row = job.layer.Row(y);
        const uint16_t* ids = kClip ? job.regions.Row(y) : nullptr;
        uint8_t* strokeRow = kMax ? job.strokeAlpha + static_cast<size_t>(y) * width : nullptr;
        int rowMin = INT_MAX;
        int rowMax = -1;
        if (kColorRuns && xEnd - xBegin >= kRunLanes) {
            const ColorRun run{row + static_cast<size_t>(xBegin) * 4,
                               coverage + (xBegin - job.left),
                               kClip ? ids + xBegin : nullptr,
                               job.region,
                               xEnd - xBegin,
                               job.alpha,
                               source(0, 0)};
            const WrittenRun written = BlendRun<kClip>(run);
            if (written.first >= 0) {
                rowMin = xBegin + written.first;
                rowMax = xBegin + written.last;
            }
        } else {
            for (int x = xBegin; x < xEnd; ++x) {
                if constexpr (kClip) {
                    if (ids[x] != job.region) {
                        continue;
                    }
                }
                const uint8_t* src = source(x, y);
                uint32_t a =
                    full ? coverage[x - job.left] : Div255(coverage[x - job.left] * job.alpha);
                if constexpr (Source::kTextured) {
                    a = Div255(a * src[3]);
                }
                if (a == 0) {
                    continue;
                }
                if constexpr (kMax) {
                    // Over at a' after over at m equals over at a when 1 - a = (1 - m)(1 - a').
                    const uint32_t before = strokeRow[x];
                    if (a <= before) {
                        continue;
                    }
                    strokeRow[x] = static_cast<uint8_t>(a);
                    a = ((a - before) * 255 + (255 - before) / 2) / (255 - before);
                }
                Over(row + static_cast<size_t>(x) * 4, src, a);
                mark(x, y);
                rowMin = std::min(rowMin, x);
                rowMax = x;
            }
        }
        if (rowMax >= 0) {
            minX = std::min(minX, rowMin);
            maxX = std::max(maxX, rowMax);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    if (maxX < 0) {
        return {};
    }
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Turns the two run-time choices into one of four compiled loops, so neither is tested again for
// each pixel.
template <class Source, class Mark>
PixelRect Stamp(const StampJob& job, bool clip, const Source& source, const Mark& mark) {
    if (clip) {
        return job.strokeAlpha ? StampRows<true, true>(job, source, mark)
                               : StampRows<true, false>(job, source, mark);
    }
    return job.strokeAlpha ? StampRows<false, true>(job, source, mark)
                           : StampRows<false, false>(job, source, mark);
}

// Spreads nearby seeds apart; never zero, which xorshift cannot leave.
uint32_t Scramble(uint32_t seed) {
    // Every step can be undone, so different seeds stay different here, and only seed 0 ends as 0
    // and is replaced by 1.
    seed ^= seed >> 16;
    seed *= 0x7feb352du;
    seed ^= seed >> 15;
    seed *= 0x846ca68bu;
    seed ^= seed >> 16;
    return seed != 0 ? seed : 1;
}

// NaN and infinite coordinates become 0, each axis on its own. This has to come before any
// conversion to int, which has no defined result for such values.
Vector2 Clamped(Vector2 point) {
    const auto clamp = [](float v) {
        return std::isfinite(v) ? std::clamp(v, -kCoordinateLimit, kCoordinateLimit) : 0.0f;
    };
    return {clamp(point.x), clamp(point.y)};
}

// Needs a brush, which Begin guarantees for a running stroke. A textured kind without a usable
// texture falls back to the plain colour.
bool UsesTexture(const LineConfig& line) {
    const BrushKind kind = line.brush->kind;
    return (kind == BrushKind::WALLPAPER || kind == BrushKind::SPARKLES) && line.texture &&
           line.texture->width() > 0 && line.texture->height() > 0;
}

}  // namespace

StrokeRenderer::StrokeRenderer(PaintLayer& layer, const RegionIndex& regions, GlitterMask* glitter)
    : layer_(layer), regions_(regions), glitter_(glitter) {}

bool StrokeRenderer::Clips(uint16_t region) const {
    // A region index of another size cannot say which pixels belong to the region.
    return region != RegionIndex::kNone && regions_.width() == layer_.width() &&
           regions_.height() == layer_.height();
}

void StrokeRenderer::Begin(const LineConfig& line, Vector2 point, uint16_t region) {
    if (active_) {
        End();
    }
    // Reset only after End, which needs the previous stroke's rectangle to clear its coverage. A
    // Begin that returns early below leaves the renderer inactive, so MoveTo then does nothing.
    touched_ = {};
    if (!line.brush || line.brush->kind == BrushKind::FILL || layer_.empty()) {
        return;
    }
    line_ = line;
    region_ = region;
    clipped_ = Clips(region);
    mask_ = DabMask::Get(line.brush->size, line.brush->hardness);
    rgba_[0] = ToByte(line.color.r);
    rgba_[1] = ToByte(line.color.g);
    rgba_[2] = ToByte(line.color.b);
    rgba_[3] = 255;
    const BrushKind kind = line.brush->kind;
    const bool flat =
        kind == BrushKind::MARKER || kind == BrushKind::WALLPAPER || kind == BrushKind::SPARKLES;
    const size_t layerPixels = static_cast<size_t>(layer_.width()) * layer_.height();
    // Outside a stroke the coverage is all zero, because End clears what was used; a full reset is
    // only needed when the layer's size differs.
    if (flat && strokeCoverage_.size() != layerPixels) {
        strokeCoverage_.assign(layerPixels, 0);
    }
    flat_ = flat;
    rng_ = Scramble(seed_);
    // The next stroke scatters differently, and the same seed repeats the same strokes.
    seed_ = seed_ * 1664525u + 1013904223u;
    active_ = true;
    last_ = Clamped(point);
    carry_ = 0;
    // The first dab falls on the starting point, so a tap without movement draws too.
    Dab(last_);
}

void StrokeRenderer::MoveTo(Vector2 point) {
    if (!active_) {
        return;
    }
    point = Clamped(point);
    const Vector2 delta = point - last_;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The lower limit of one pixel keeps the loop finite even with a spacing of 0. A size of 40
    // with spacing 0.1 gives a dab every 4 pixels.
    const float step = std::max(1.0f, line_.brush->spacing * line_.brush->size);
    // carry_ is the distance covered since the last dab and stays below one step. So along starts
    // above zero, and a move of no length skips the loop before dividing by distance.
    float along = step - carry_;
    while (along <= distance) {
        Dab(last_ + delta * (along / distance));
        along += step;
    }
    // With step 4 and a move of 10 from carry 0, dabs fall at 4 and 8 and carry_ becomes 2; the
    // next move sets its first dab after 2 more pixels. Spacing thus does not depend on how the
    // input splits the path.
    carry_ = distance - (along - step);
    last_ = point;
}

void StrokeRenderer::End() {
    if (active_ && flat_ && !touched_.empty()) {
        const int width = layer_.width();
        // Only the touched rectangle is zeroed, which costs less than the whole page. It can be
        // indexed directly, since stamped rectangles lie inside the layer.
        for (int y = touched_.y; y < touched_.y + touched_.height; ++y) {
            uint8_t* row = strokeCoverage_.data() + static_cast<size_t>(y) * width;
            std::fill(row + touched_.x, row + touched_.x + touched_.width, 0);
        }
    }
    active_ = false;
}

void StrokeRenderer::Dab(Vector2 centre) {
    if (line_.brush->kind == BrushKind::SPRAY) {
        Spray(centre);
        return;
    }
    const DabMask& mask = *mask_;
    // Centres the mask on the point: size 5 at x 10.5 gives left 8, covering columns 8 to 12.
    const int left = static_cast<int>(std::lround(centre.x - static_cast<float>(mask.size()) / 2));
    const int top = static_cast<int>(std::lround(centre.y - static_cast<float>(mask.size()) / 2));
    if (left >= layer_.width() || top >= layer_.height() || left + mask.size() <= 0 ||
        top + mask.size() <= 0) {
        return;
    }
    const StampJob job{layer_,
                       regions_,
                       region_,
                       mask,
                       left,
                       top,
                       ToByte(line_.brush->opacity * line_.color.a),
                       flat_ ? strokeCoverage_.data() : nullptr};
    PixelRect changed;
    if (UsesTexture(line_)) {
        const Texture& texture = *line_.texture;
        const TextureSource source{texture.pixels().data(), texture.width(), texture.height()};
        // Marks are made in layer coordinates, so the glitter mask, multiplied by its scale, must
        // cover the layer in both directions. Otherwise the texture is drawn without marks.
        if (line_.brush->kind == BrushKind::SPARKLES && glitter_ != nullptr &&
            glitter_->scale() * glitter_->width() >= layer_.width() &&
            glitter_->scale() * glitter_->height() >= layer_.height()) {
            changed = Stamp(job, clipped_, source, GlitterMark{glitter_});
        } else {
            changed = Stamp(job, clipped_, source, NoMark{});
        }
    } else {
        changed = Stamp(job, clipped_, ColorSource{rgba_}, NoMark{});
    }
    Touch(changed);
}

void StrokeRenderer::Spray(Vector2 centre) {
    const float radius = std::max(line_.brush->size * line_.brush->jitter / 2, 0.5f);
    // A radius of 20 gives 0.03 * 1256.6, so 38 particles; tiny discs still get one.
    const int count =
        std::max(1, static_cast<int>(std::lround(kSprayDensity * 3.14159265f * radius * radius)));
    const uint32_t alpha = ToByte(line_.brush->opacity * line_.color.a);
    if (alpha == 0) {
        return;
    }
    // Maps a 32-bit random number to 0..2 * radius; subtracting the radius below centres it on
    // zero.
    const float scale = 2 * radius / 4294967296.0f;
    PixelRect changed;
    for (int i = 0; i < count; ++i) {
        float dx = 0;
        float dy = 0;
        // Rejection from the square keeps the particles uniform over the disc.
        do {
            dx = static_cast<float>(NextRandom()) * scale - radius;
            dy = static_cast<float>(NextRandom()) * scale - radius;
        } while (dx * dx + dy * dy > radius * radius);
        // floor, not a plain cast, because a cast would pull -0.4 to column 0 and crowd extra
        // particles onto the page's edge.
        const int x = static_cast<int>(std::floor(centre.x + dx));
        const int y = static_cast<int>(std::floor(centre.y + dy));
        if (x < 0 || y < 0 || x >= layer_.width() || y >= layer_.height()) {
            continue;
        }
        // Tested after the random numbers are drawn, so clipping does not shift the positions of
        // later particles.
        if (clipped_ && regions_.Row(y)[x] != region_) {
            continue;
        }
        // Bypasses the coverage buffer, so particles that land on the same pixel build up.
        Over(layer_.Row(y) + static_cast<size_t>(x) * 4, rgba_, alpha);
        changed = PixelRect::Union(changed, PixelRect{x, y, 1, 1});
    }
    Touch(changed);
}

// Leaves the running stroke's state alone: it marks the layer directly instead of calling Touch,
// and passes no coverage buffer, so repeated dabs build up.
PixelRect StrokeRenderer::StampDab(const DabMask& mask, Vector2 centre, Color color,
                                   uint16_t region) {
    if (layer_.empty()) {
        return {};
    }
    centre = Clamped(centre);
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), 255};
    const StampJob job{
        layer_,
        regions_,
        region,
        mask,
        static_cast<int>(std::lround(centre.x - static_cast<float>(mask.size()) / 2)),
        static_cast<int>(std::lround(centre.y - static_cast<float>(mask.size()) / 2)),
        ToByte(color.a),
        nullptr};
    const PixelRect changed = Stamp(job, Clips(region), ColorSource{rgba}, NoMark{});
    layer_.MarkDirty(changed);
    return changed;
}

uint32_t StrokeRenderer::NextRandom() {
    // xorshift32: fast, and the same seed gives the same particles on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

void StrokeRenderer::Touch(const PixelRect& rect) {
    if (rect.empty()) {
        return;
    }
    touched_ = PixelRect::Union(touched_, rect);
    layer_.MarkDirty(rect);
}

}  // namespace engine
