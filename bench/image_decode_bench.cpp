// Decoding the packaged book's first page as the content build stores it (the 2048x1536 outline,
// grey with alpha, and its grey region map) with stb_image, libpng's simplified reader,
// SDL2_image and ImageDecoder (libpng's row reader writing straight into the image), each into
// the channels as stored and into RGBA as textures take them; and a 432x432 thumbnail as JPEG at
// quality 100 both ways. The page benchmarks are skipped when the package is not built.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/PackagedPage.h"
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

// Side in pixels of the square thumbnail. The JPEG benchmarks share it with the closing report, so
// the printed size matches what was timed.
constexpr int kIconSide = 432;

// A colored thumbnail: flat areas of a few colours parted by black lines with soft edges (rings,
// a grid and diagonals), as a child leaves a page; saved thumbnails are not part of the package.
std::vector<uint8_t> ColoredPicture(int width, int height) {
    // Entry 0 is white paper. Below, ring plus cell picks an entry: at 432x432 the corners lie
    // about 305 pixels from the centre, so ring is at most 3, cell at most 1, and the index stays
    // within 0 to 4.
    static const uint8_t kColors[][3] = {
        {255, 255, 255}, {250, 210, 80}, {120, 200, 240}, {240, 130, 150}, {140, 220, 120}};
    // Widening the first factor makes the whole product size_t, so a large picture does not
    // overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - width * 0.5;
            const double dy = y - height * 0.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            const int ring = static_cast<int>(radius / 90);
            // Neighbouring 256x192 cells alternate between 0 and 1, which shifts the ring's colour
            // by one entry. At (300, 100) the radius is about 143, so ring 1 and cell 1 give entry
            // 2.
            const int cell = (x / 256 + y / 192) % 2;
            const uint8_t* area = kColors[(ring + cell) % 5];
            // A triangle wave: the distance to the nearest multiple of 90. Radius 100 leaves 10,
            // which is 35 away from 45, so the distance is 10. The next two lines fold x and x + y
            // the same way, with periods 256 and 400.
            const double ringDistance = 45.0 - std::abs(std::fmod(radius, 90.0) - 45.0);
            const double gridDistance = 128.0 - std::abs(x % 256 - 128.0);
            const double diagonalDistance = 200.0 - std::abs((x + y) % 400 - 200.0);
            // The nearest line decides the ink, so crossing lines merge instead of darkening
            // twice.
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

// The page's two images, still encoded; empty with the reason when the package is not built.
struct PageImages {
    // Both vectors stay empty whenever missing is set, so test missing before using either of
    // them.
    std::vector<uint8_t> outline;
    std::vector<uint8_t> region;
    std::string missing;
};

const PageImages& GetPageImages() {
    // The lambda runs once, on the first call, and the result lives until the program ends.
    // Benchmarks can therefore keep pointers into it, and the loading is not repeated for each
    // repetition.
    static const PageImages images = [] {
        PageImages loaded;
        std::string error;
        const auto outline = PackagedPage::StoredImage("outline", error);
        // The region is not tried after the outline has failed, so error still holds the outline's
        // reason when the message is built.
        const auto region = outline ? PackagedPage::StoredImage("region", error) : std::nullopt;
        if (!outline || !region) {
            loaded.missing = "the packaged page " + std::string(PackagedPage::kPage) + " in " +
                             COLORBOOK_BENCH_PACKAGE_DIR + "/" + PackagedPage::kBundle +
                             " is not built (" + error +
                             "); build the colorbook_package target first";
            return loaded;
        }
        loaded.outline = *outline;
        loaded.region = *region;
        return loaded;
    }();
    return images;
}

struct Thumbnail {
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> jpeg;
};

const Thumbnail& GetThumbnail() {
    // Picture and JPEG are made together on the first call, so the decoder reads exactly the
    // encoding of the pixels that the encoder benchmark compresses.
    static const Thumbnail thumbnail = [] {
        Thumbnail made;
        made.rgba = ColoredPicture(kIconSide, kIconSide);
        std::string error;
        made.jpeg = engine::JpegEncoder::Encode(kIconSide, kIconSide, made.rgba, 100, error);
        return made;
    }();
    return thumbnail;
}

// Which image, and whether it is decoded into its stored channels or into RGBA.
struct Job {
    bool region;
    bool rgba;
};

// The job's encoded image; null after skipping the benchmark when the package is not built.
const std::vector<uint8_t>* ImageOf(benchmark::State& state, Job job) {
    // Callers must return at once on null, before their timing loop, because they dereference the
    // pointer there. The images are loaded here too, ahead of the timed part.
    const PageImages& images = GetPageImages();
    if (!images.missing.empty()) {
        state.SkipWithError(images.missing.c_str());
        return nullptr;
    }
    return job.region ? &images.region : &images.outline;
}

void Stb(benchmark::State& state, Job job) {
    const std::vector<uint8_t>* png = ImageOf(state, job);
    if (png == nullptr) {
        return;
    }
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // A channel count of 0 keeps the channels stored in the file, while 4 makes stb_image
        // expand to RGBA. The library allocates the buffer, so allocation and release are both
        // part of the measured time.
        stbi_uc* pixels = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &width,
                                                &height, &channels, job.rgba ? 4 : 0);
        if (pixels == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
}

void Libpng(benchmark::State& state, Job job) {
    const std::vector<uint8_t>* png = ImageOf(state, job);
    if (png == nullptr) {
        return;
    }
    // Kept outside the loop, so after the first iteration the resize reuses the same memory and
    // this benchmark does not pay for a new buffer per decode.
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        // The simplified API needs a zeroed structure with its version set before the first call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png->data(), png->size())) {
            state.SkipWithError(image.message);
            break;
        }
        // Reading the header has filled in the stored format; leaving it alone gives the stored
        // channels. The change must come before PNG_IMAGE_SIZE, which computes the byte count from
        // the format.
        if (job.rgba) {
            image.format = PNG_FORMAT_RGBA;
        }
        pixels.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows, matching the size computed above. This call
        // also releases the reader's state, so no png_image_free follows.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            state.SkipWithError(image.message);
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void SdlImage(benchmark::State& state, Job job) {
    const std::vector<uint8_t>* png = ImageOf(state, job);
    if (png == nullptr) {
        return;
    }
    // PNG support is set up before the loop so that its cost stays out of the timing.
    IMG_Init(IMG_INIT_PNG);
    for (auto _ : state) {
        // The final 1 hands the stream to SDL_image, which closes it whether or not the load
        // succeeds.
        SDL_Surface* surface =
            IMG_Load_RW(SDL_RWFromConstMem(png->data(), static_cast<int>(png->size())), 1);
        // Conversion creates a second surface, so the loaded one is freed here. If the conversion
        // fails, surface becomes null and the check below reports it along with load failures.
        if (surface != nullptr && job.rgba) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        if (surface == nullptr) {
            state.SkipWithError(IMG_GetError());
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
}

void Decoder(benchmark::State& state, Job job) {
    const std::vector<uint8_t>* png = ImageOf(state, job);
    if (png == nullptr) {
        return;
    }
    for (auto _ : state) {
        std::string error;
        // The image is owned by the loop body, so its allocation and release count in each
        // iteration, as with stb_image.
        auto image = engine::ImageDecoder::Decode(*png, "page", error, job.rgba ? 4 : 0);
        if (!image) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
}

void JpegDecode(benchmark::State& state) {
    // Fetching the thumbnail before the loop keeps drawing and encoding it out of the decode time.
    const std::vector<uint8_t>& jpeg = GetThumbnail().jpeg;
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
    const std::vector<uint8_t>& rgba = GetThumbnail().rgba;
    for (auto _ : state) {
        std::string error;
        std::vector<uint8_t> jpeg =
            engine::JpegEncoder::Encode(kIconSide, kIconSide, rgba, 100, error);
        // An empty result is taken as failure, with the reason in error.
        if (jpeg.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(jpeg.data());
    }
}

// These names are both the prefix of the registered benchmarks and the keys main looks results up
// by. The order must match the function list in RegisterAll, which pairs them by index.
constexpr const char* kDecoders[] = {"Stb", "Libpng", "SdlImage", "Decoder"};

// "outline/stored", "region/rgba" and so on.
std::string JobName(Job job) {
    return std::string(job.region ? "region" : "outline") + (job.rgba ? "/rgba" : "/stored");
}

void RegisterAll() {
    for (const bool region : {false, true}) {
        for (const bool rgba : {false, true}) {
            const Job job{region, rgba};
            // The first pair fixes the element type, which lets the rest be plain braces. Two
            // images, two channel choices and four decoders make 16 benchmarks, such as
            // "Stb/outline/stored".
            for (const auto& [name, function] : {std::pair{kDecoders[0], &Stb},
                                                 {kDecoders[1], &Libpng},
                                                 {kDecoders[2], &SdlImage},
                                                 {kDecoders[3], &Decoder}}) {
                benchmark::RegisterBenchmark((std::string(name) + "/" + JobName(job)).c_str(),
                                             function, job)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly()
                    ->Unit(benchmark::kMillisecond);
            }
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
    // Replaces any value already set, so SDL needs no display if it starts its video part.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Must come before RunBenchmarks, since these benchmarks are registered at run time rather
    // than by the BENCHMARK macro.
    RegisterAll();
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const PageImages& images = GetPageImages();
    // Without the package the page benchmarks were skipped and have no times to compare, so the
    // reason is printed instead. The thumbnail line below needs no package and is printed either
    // way.
    if (!images.missing.empty()) {
        std::printf("page decoding not measured: %s\n", images.missing.c_str());
    } else {
        std::printf("page %s: outline PNG %zu bytes, region map PNG %zu bytes\n",
                    PackagedPage::kPage, images.outline.size(), images.region.size());
        for (const bool region : {false, true}) {
            for (const bool rgba : {false, true}) {
                const std::string job = JobName({region, rgba});
                // stb_image is the baseline of each row: its own ratio is x1.00, and a decoder
                // taking 10 ms against its 20 ms shows x0.50.
                const double stb = Milliseconds(reporter, "Stb/" + job);
                std::printf("%s:", job.c_str());
                for (const char* name : kDecoders) {
                    const double ms = Milliseconds(reporter, std::string(name) + "/" + job);
                    std::printf(" %s %.2f ms (x%.2f)", name, ms, ms / stb);
                }
                std::printf("\n");
            }
        }
    }
    std::printf("thumbnail %dx%d quality 100 (%zu bytes): JPEG decode %.3f ms, encode %.3f ms\n",
                kIconSide, kIconSide, GetThumbnail().jpeg.size(),
                Milliseconds(reporter, "JpegDecode"), Milliseconds(reporter, "JpegEncode"));
    return 0;
}
