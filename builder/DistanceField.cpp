#include "builder/DistanceField.h"

#include <algorithm>

namespace builder {

namespace {

// The lower envelope of parabolas over one row or column (Felzenszwalb and Huttenlocher):
// out[i] = min over j of f[j] + (i - j)^2, reading every stride-th value from base.
void Envelope(std::vector<int64_t>& values, size_t base, size_t stride, int n,
              std::vector<int64_t>& f, std::vector<int>& v, std::vector<double>& z) {
    for (int i = 0; i < n; ++i) {
        f[i] = values[base + size_t(i) * stride];
    }
    const auto Meet = [&f](int q, int p) {
        return (double(f[q] + int64_t(q) * q) - double(f[p] + int64_t(p) * p)) / (2.0 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -1e300;
    z[1] = 1e300;
    for (int q = 1; q < n; ++q) {
        double s = Meet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = Meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e300;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) {
            ++k;
        }
        const int64_t d = q - v[k];
        values[base + size_t(q) * stride] = std::min(DistanceField::kFar, d * d + f[v[k]]);
    }
}

}  // namespace

std::vector<int64_t> DistanceField::Squared(const std::vector<uint8_t>& mask, int width,
                                            int height) {
    std::vector<int64_t> values(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) {
        values[i] = mask[i] ? 0 : kFar;
    }
    const int longest = std::max(width, height);
    std::vector<int64_t> f(static_cast<size_t>(longest));
    std::vector<int> v(static_cast<size_t>(longest));
    std::vector<double> z(size_t(longest) + 1);
    for (int x = 0; x < width; ++x) {
        Envelope(values, size_t(x), size_t(width), height, f, v, z);
    }
    for (int y = 0; y < height; ++y) {
        Envelope(values, size_t(y) * width, 1, width, f, v, z);
    }
    return values;
}

std::vector<uint8_t> DistanceField::Dilate(const std::vector<uint8_t>& mask, int width, int height,
                                           int radius) {
    const std::vector<int64_t> distance = Squared(mask, width, height);
    const int64_t limit = int64_t(radius) * radius;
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
