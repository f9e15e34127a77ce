// Decoding a 2048x1536 coloring page as RGBA and as eight-bit grey PNG with stb_image, libpng's
// simplified reader, SDL2_image and ImageDecoder (libpng's row reader writing straight into the
// image), and the 432x432 page icon as JPEG at quality 100 both ways: the numbers by which
// ImageDecoder's PNG decoder was chosen.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/JpegEncoder.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

// Draws a synthetic page, encodes it once into PNG and JPEG samples, and times several decoders on
// those same bytes. The samples are built on first use, and each benchmark fetches its own before
// its timed loop, so drawing and encoding stay out of the results. RegisterAll forms names such as
// Stb/grey and main puts the same names together again to look up the times, so the two must
// change together. The page results are printed as multiples of the stb_image time for the same
// kind of page.
constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 1536;
constexpr int kIconSide = 432;

// A coloring page: flat areas of a few colours parted by black lines with soft edges (rings,
// a grid and diagonals), so that it compresses as real pages do.
std::vector<uint8_t> Page(int width, int height) {
    static const uint8_t kColors[][3] = {
        {255, 255, 255}, {250, 210, 80}, {120, 200, 240}, {240, 130, 150}, {140, 220, 120}};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - width * 0.5;
            const double dy = y - height * 0.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            const int ring = static_cast<int>(radius / 90);
            // Cells of 256 by 192 pixels alternate between 0 and 1 and shift the ring's colour by
            // one: at x 300, y 0 the cell is 1, at x 300, y 200 it is 0 again.
            const int cell = (x / 256 + y / 192) % 2;
            const uint8_t* area = kColors[(ring + cell) % 5];
            // Distance to the nearest multiple of 90: radius 89 gives 45 - 44 = 1, and so does
            // radius 91. The next two lines fold x and x + y in the same way, with periods of 256
            // and 400.
            const double ringDistance = 45.0 - std::abs(std::fmod(radius, 90.0) - 45.0);
            const double gridDistance = 128.0 - std::abs(x % 256 - 128.0);
            const double diagonalDistance = 200.0 - std::abs((x + y) % 400 - 200.0);
            const double distance = std::min({ringDistance, gridDistance, diagonalDistance});
            // Lines about five pixels wide with a one-pixel soft edge.
            const double ink = std::clamp(2.5 - distance, 0.0, 1.0);
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<uint8_t>(std::lround(area[c] * (1.0 - ink)));
            }
            p[3] = 255;
        }
    }
    return rgba;
}

// Integer luma: the weights 77, 150 and 29 add up to 256, so the shift by 8 keeps white at 255 and
// no value can overflow the byte. Alpha is ignored.
std::vector<uint8_t> Grey(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> grey(rgba.size() / 4);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<uint8_t>(
            (rgba[i * 4] * 77 + rgba[i * 4 + 1] * 150 + rgba[i * 4 + 2] * 29) >> 8);
    }
    return grey;
}

// Expects tightly packed 8-bit pixels matching the format, as the row stride of 0 tells libpng.
// Returns an empty vector on failure.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& pixels, int width, int height,
                               png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports the size needed; the second call
    // fills a buffer of that size and sets size to the bytes written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    png.resize(size);
    return png;
}

struct Samples {
    std::vector<uint8_t> rgbaPng;
    std::vector<uint8_t> greyPng;
    std::vector<uint8_t> iconRgba;
    std::vector<uint8_t> iconJpeg;
};

// The static is initialised by the first caller and lives until the program ends, so the
// references handed out stay valid across benchmarks and repetitions. Any benchmark that is run,
// even a JPEG one alone, pays once for building all the samples.
const Samples& GetSamples() {
    static const Samples samples = [] {
        Samples s;
        const std::vector<uint8_t> page = Page(kPageWidth, kPageHeight);
        s.rgbaPng = EncodePng(page, kPageWidth, kPageHeight, PNG_FORMAT_RGBA);
        s.greyPng = EncodePng(Grey(page), kPageWidth, kPageHeight, PNG_FORMAT_GRAY);
        // The pattern is drawn afresh at the icon's size, not scaled down, so rings and lines keep
        // their pixel widths and the icon is denser in edges than a shrunken page would be.
        s.iconRgba = Page(kIconSide, kIconSide);
        std::string error;
        s.iconJpeg = engine::JpegEncoder::Encode(kIconSide, kIconSide, s.iconRgba, 100, error);
        std::printf("RGBA page PNG %zu bytes, grey page PNG %zu bytes, icon JPEG %zu bytes\n",
                    s.rgbaPng.size(), s.greyPng.size(), s.iconJpeg.size());
        return s;
    }();
    return samples;
}

const std::vector<uint8_t>& PagePng(bool grey) {
    return grey ? GetSamples().greyPng : GetSamples().rgbaPng;
}

void Stb(benchmark::State& state, bool grey) {
    const std::vector<uint8_t>& png = PagePng(grey);
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 0 keeps the file's own channel count, so the grey page is decoded to one byte
        // a pixel. The buffer belongs to the caller and is freed inside the timed loop, so
        // allocation counts towards the result.
        stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                                &height, &channels, 0);
        if (pixels == nullptr) {
            // SkipWithError does not leave the loop by itself, hence the break here and in the
            // other benchmarks.
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
}

void Libpng(benchmark::State& state, bool grey) {
    const std::vector<uint8_t>& png = PagePng(grey);
    // Kept across iterations, so only the first one allocates; the other page decoders get new
    // memory for each image.
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        // A fresh, zeroed structure for each read, because libpng keeps its reading state in it.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
            state.SkipWithError(image.message);
            break;
        }
        // Must stand between the two calls: the first fills in the file's format, and both
        // PNG_IMAGE_SIZE and the second go by the value set here. The RGBA page takes 12,582,912
        // bytes, the grey one a quarter of that.
        image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            state.SkipWithError(image.message);
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void SdlImage(benchmark::State& state, bool grey) {
    // Initialised ahead of the loop so that setting up PNG support is not timed; repeated calls do
    // no harm.
    IMG_Init(IMG_INIT_PNG);
    const std::vector<uint8_t>& png = PagePng(grey);
    for (auto _ : state) {
        SDL_Surface* surface =
            IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
        if (surface == nullptr) {
            state.SkipWithError(IMG_GetError());
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
}

// The image is destroyed at the end of each iteration, so its release is timed along with the
// decoding.
void Decoder(benchmark::State& state, bool grey) {
    const std::vector<uint8_t>& png = PagePng(grey);
    for (auto _ : state) {
        std::string error;
        auto image = engine::ImageDecoder::Decode(png, "page", error);
        if (!image) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
}

void JpegDecode(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = GetSamples().iconJpeg;
    for (auto _ : state) {
        std::string error;
        auto image = engine::ImageDecoder::Decode(jpeg, "icon", error, 4);
        if (!image) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
}

void JpegEncode(benchmark::State& state) {
    const std::vector<uint8_t>& rgba = GetSamples().iconRgba;
    for (auto _ : state) {
        std::string error;
        std::vector<uint8_t> jpeg =
            engine::JpegEncoder::Encode(kIconSide, kIconSide, rgba, 100, error);
        // An empty result is the sign of failure here, with the reason in error.
        if (jpeg.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(jpeg.data());
    }
}

void RegisterAll() {
    for (const bool grey : {false, true}) {
        const std::string kind = grey ? "/grey" : "/rgba";
        // Spelling out the first pair fixes the element type of the list; the braced entries after
        // it are converted to that type.
        for (const auto& [name, function] : {std::pair{"Stb", &Stb},
                                             {"Libpng", &Libpng},
                                             {"SdlImage", &SdlImage},
                                             {"Decoder", &Decoder}}) {
            benchmark::RegisterBenchmark((name + kind).c_str(), function, grey)
                ->Repetitions(5)
                ->ReportAggregatesOnly()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("JpegDecode", JpegDecode)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("JpegEncode", JpegEncode)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any SDL call so that SDL needs no display; the last argument replaces a value
    // already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RegisterAll();
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    for (const char* kind : {"rgba", "grey"}) {
        // The divisor for the whole row: 20 ms against 25 ms for stb_image prints as x0.80, and
        // stb_image itself as x1.00.
        const double stb = Milliseconds(reporter, std::string("Stb/") + kind);
        std::printf("%s page:", kind);
        for (const char* name : {"Stb", "Libpng", "SdlImage", "Decoder"}) {
            const double ms = Milliseconds(reporter, std::string(name) + "/" + kind);
            std::printf(" %s %.2f ms (x%.2f)", name, ms, ms / stb);
        }
        std::printf("\n");
    }
    std::printf("icon 432x432 quality 100: JPEG decode %.3f ms, encode %.3f ms\n",
                Milliseconds(reporter, "JpegDecode"), Milliseconds(reporter, "JpegEncode"));
    return 0;
}
