#include "builder/DistanceField.h"

#include <algorithm>

namespace builder {

namespace {

// Meijster, Roerdink and Hesselink: the distance down each column in two sweeps that walk the
// picture row by row, then the lower envelope of parabolas along each row, all in memory order.
// Beyond any picture side, and small enough that its square fits in 32 bits.
constexpr int32_t kFarColumn = 1 << 15;
constexpr size_t kBlock = 32;

}  // namespace

std::vector<int32_t> DistanceField::Squared(const std::vector<uint8_t>& mask, int width,
                                            int height) {
    const size_t w = static_cast<size_t>(width);
    std::vector<int32_t> column(mask.size());
    for (size_t x = 0; x < w && height > 0; ++x) {
        column[x] = mask[x] ? 0 : kFarColumn;
    }
    for (int y = 1; y < height; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            column[row + x] = mask[row + x] ? 0 : std::min(column[row - w + x] + 1, kFarColumn);
        }
    }
    for (int y = height - 2; y >= 0; --y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            column[row + x] = std::min(column[row + x], column[row + w + x] + 1);
        }
    }

    std::vector<int32_t> values(mask.size());
    std::vector<int32_t> g(w);
    std::vector<int32_t> s(w);
    std::vector<int32_t> t(w);
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const int32_t d = column[row + x];
            g[x] = d * d;
        }
        const auto height2 = [&g](int32_t x, int32_t i) { return (x - i) * (x - i) + g[i]; };
        // The first x from which the parabola of u lies no higher than that of i (i < u).
        const auto meet = [&g](int32_t i, int32_t u) {
            const int32_t top = u * u - i * i + g[u] - g[i];
            const int32_t bottom = 2 * (u - i);
            return top >= 0 ? top / bottom : -((-top + bottom - 1) / bottom);
        };
        int q = 0;
        s[0] = 0;
        t[0] = 0;
        for (int u = 1; u < width; ++u) {
            while (q >= 0 && height2(t[q], s[q]) > height2(t[q], u)) {
                --q;
            }
            if (q < 0) {
                q = 0;
                s[0] = u;
                continue;
            }
            const int32_t at = 1 + meet(s[q], u);
            if (at < width) {
                ++q;
                s[q] = u;
                t[q] = at;
            }
        }
        for (int u = width - 1; u >= 0; --u) {
            values[row + size_t(u)] = std::min(kFar, height2(u, s[q]));
            if (u == t[q]) {
                --q;
            }
        }
    }
    return values;
}

std::vector<uint16_t> DistanceField::SquaredWithin(const std::vector<uint8_t>& mask, int width,
                                                   int height, int radius) {
    const size_t w = static_cast<size_t>(width);
    const auto cap = uint16_t(radius + 1);
    // The distance along the row, capped, squared: a nearer pixel within the disk lies within
    // radius rows, so the disk's rows are all that need looking at.
    std::vector<uint16_t> along(mask.size());
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(y) * w;
        uint16_t run = cap;
        for (size_t x = 0; x < w; ++x) {
            run = mask[row + x] ? 0 : std::min<uint16_t>(uint16_t(run + 1), cap);
            along[row + x] = run;
        }
        run = cap;
        for (size_t x = w; x-- > 0;) {
            run = mask[row + x] ? 0 : std::min<uint16_t>(uint16_t(run + 1), cap);
            const uint16_t nearest = std::min(along[row + x], run);
            along[row + x] = uint16_t(nearest * nearest);
        }
    }
    std::vector<uint16_t> values(along);
    for (int y = 0; y < height; ++y) {
        uint16_t* __restrict out = &values[size_t(y) * w];
        for (int dy = 1; dy <= radius; ++dy) {
            const auto step = uint16_t(dy * dy);
            for (const int from : {y - dy, y + dy}) {
                if (from < 0 || from >= height) {
                    continue;
                }
                const uint16_t* __restrict in = &along[size_t(from) * w];
                // Blocks of a fixed width, which the compiler turns into vector code.
                size_t x = 0;
                for (; x + kBlock <= w; x += kBlock) {
                    for (size_t k = 0; k < kBlock; ++k) {
                        out[x + k] = std::min(out[x + k], uint16_t(in[x + k] + step));
                    }
                }
                for (; x < w; ++x) {
                    out[x] = std::min(out[x], uint16_t(in[x] + step));
                }
            }
        }
    }
    return values;
}

std::vector<uint8_t> DistanceField::Dilate(const std::vector<uint8_t>& mask, int width, int height,
                                           int radius) {
    const std::vector<uint16_t> distance = SquaredWithin(mask, width, height, radius);
    const int32_t limit = radius * radius;
    std::vector<uint8_t> grown(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) {
        grown[i] = distance[i] <= limit ? 1 : 0;
    }
    return grown;
}

std::vector<uint8_t> DistanceField::Close(const std::vector<uint8_t>& mask, int width, int height,
                                          int radius) {
    std::vector<uint8_t> outside = Dilate(mask, width, height, radius);
    for (uint8_t& pixel : outside) {
        pixel = pixel ? 0 : 1;
    }
    std::vector<uint8_t> closed = Dilate(outside, width, height, radius);
    for (uint8_t& pixel : closed) {
        pixel = pixel ? 0 : 1;
    }
    return closed;
}

}  // namespace builder
