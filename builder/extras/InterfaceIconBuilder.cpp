/*
 * Turns a JSON list of named pictures into one bundle of square PNG sprites. The whole list is
 * parsed and validated before anything is drawn. Each picture is then painted with cairo or
 * rendered from its SVG, checked for ink and clear edges, encoded, decoded again and added to the
 * bundle. The bundle is written under a temporary name, opened and loaded, and only then renamed
 * into place. The same load check decides whether an existing bundle that is newer than its inputs
 * may stay.
 */
#include "builder/extras/InterfaceIconBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "builder/BundleWriter.h"
#include "builder/CairoPixels.h"
#include "builder/PngEncoder.h"
#include "builder/SvgArt.h"
#include "builder/extras/OutputFreshness.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/SafeName.h"

namespace builder {

namespace {

// Both limits are inclusive. The messages in Parse repeat them, and the margin limit, as plain
// text, so they have to change together.
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;
// A fraction of the side, taken off at each edge. The limit keeps the ring's radius positive: at
// size 100 and margin 0.3 it is 50 - 30 - 7.2 = 12.8.
constexpr double kMaxMargin = 0.3;
constexpr char kDisc[] = "disc";
constexpr char kRing[] = "ring";

struct Picture {
    std::string name;
    // An art code point such as "270F", or kDisc or kRing.
    std::string source;
    // Side in pixels: the shared "size" unless the entry gives its own.
    int size = 0;

    // The two words can never be mistaken for art codes, because IsArtCode accepts upper-case
    // digits and dashes only.
    bool drawn() const { return source == kDisc || source == kRing; }
};

// The pictures keep the order of the data, and Verify compares the bundle's names in that order.
struct Interface {
    uint32_t version = 0;
    double margin = 0;
    std::vector<Picture> pictures;
};

// Upper-case hex groups joined by "-", as the art names its files, so that a code never leaves
// the art's folder.
bool IsArtCode(const std::string& code) {
    // True while the last character was a hex digit. So "270F-FE0F" passes, while an empty code, a
    // leading or trailing dash, a double dash and lower-case "270f" all fail.
    bool groupStarted = false;
    for (const char c : code) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
            groupStarted = true;
        } else if (c != '-' || !groupStarted) {
            return false;
        } else {
            groupStarted = false;
        }
    }
    return groupStarted;
}

// Compared as a wide number, so that a huge value cannot wrap into the allowed range.
bool IsSide(const nlohmann::ordered_json& value) {
    // The type is tested first because get throws on a value that is not a number; a missing key
    // arrives here as null and is refused.
    return value.is_number_integer() && value.get<int64_t>() >= kMinSize &&
           value.get<int64_t>() <= kMaxSize;
}

std::optional<Interface> Parse(const std::filesystem::path& dataFile, std::string& error) {
    std::ifstream in(dataFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Ordered, so that the manifest lists the pictures as they are written.
    const auto json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    // Prefixes the file name and returns nullopt, which converts to Parse's empty result at each
    // return.
    const auto fail = [&](const std::string& reason) {
        error = dataFile.string() + ": " + reason;
        return std::nullopt;
    };
    // Parsing runs with exceptions off, so broken text arrives as a discarded value. The object
    // test must come before the lookups below, since value() throws on other types.
    if (!in || json.is_discarded() || !json.is_object()) {
        return fail("not a JSON object");
    }
    // A missing key becomes null, which fails the type tests below, so one message covers both
    // missing and mistyped members.
    const auto version = json.value("version", nlohmann::ordered_json());
    const auto size = json.value("size", nlohmann::ordered_json());
    const auto margin = json.value("margin", nlohmann::ordered_json());
    const auto pictures = json.value("pictures", nlohmann::ordered_json());
    // The version is compared at 64 bits before it is narrowed to 32, so 4294967296 is refused
    // rather than becoming 0.
    if (!version.is_number_unsigned() || version.get<uint64_t>() > UINT32_MAX || !IsSide(size) ||
        !margin.is_number() || margin.get<double>() < 0 || margin.get<double>() > kMaxMargin ||
        !pictures.is_object() || pictures.empty()) {
        return fail(
            "needs \"version\", \"size\" (16..1024), \"margin\" (0..0.3) and the object "
            "\"pictures\" of name to art code, \"disc\" or \"ring\"");
    }
    Interface result{version.get<uint32_t>(), margin.get<double>(), {}};
    for (const auto& [name, value] : pictures.items()) {
        Picture picture{name, {}, size.get<int>()};
        if (value.is_object()) {
            const auto own = value.value("size", nlohmann::ordered_json());
            // Exactly two members: with "size" valid here and "art" checked below, a third key
            // such as a misspelt option cannot slip through unnoticed.
            if (!IsSide(own) || value.size() != 2) {
                return fail("picture " + name + " needs \"art\" and \"size\" (16..1024) only");
            }
            picture.size = own.get<int>();
        }
        // Both branches give a temporary, which the const reference keeps alive to the end of the
        // loop body.
        const auto& source =
            value.is_object() ? value.value("art", nlohmann::ordered_json()) : value;
        // A source that is not a string becomes empty, which is neither a drawn kind nor an art
        // code, so it ends in the message below, which prints the value as written.
        picture.source = source.is_string() ? source.get<std::string>() : std::string();
        if (!engine::SafeName::IsSafe(name)) {
            return fail("\"" + name + "\" is not a safe asset name");
        }
        if (!picture.drawn() && !IsArtCode(picture.source)) {
            return fail("picture " + name + " needs an art code such as \"270F\", \"disc\" or " +
                        "\"ring\", not " + source.dump());
        }
        result.pictures.push_back(std::move(picture));
    }
    return result;
}

// The margin in pixels, never under one, so that the outermost pixels stay clear as CheckPicture
// demands. Size 64 with margin 0.05 gives 3.2; with margin 0.01 the 0.64 is raised to 1.
double InsetOf(int size, double margin) {
    return std::max(1.0, margin * size);
}

// White towards a soft grey rim: a tint colours the whole swatch and darkens its edge a little.
void PaintDisc(cairo_t* cr, int size, double margin) {
    const double centre = size / 2.0;
    const double radius = centre - InsetOf(size, margin);
    // The stops are fractions of the radius. At size 100 and margin 0.1 the radius is 40: white
    // reaches 34.4 pixels out, then the grey deepens to 0.82 at 38 and 0.7 at the rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(centre, centre, 0, centre, centre, radius);
    cairo_pattern_add_color_stop_rgb(shade, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(shade, 0.86, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(shade, 0.95, 0.82, 0.82, 0.82);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.7, 0.7, 0.7);
    cairo_arc(cr, centre, centre, radius, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this only gives up ours.
    cairo_pattern_destroy(shade);
}

// A white band with a faint halo, so that the selected tool stands out on any background.
void PaintRing(cairo_t* cr, int size, double margin) {
    const double centre = size / 2.0;
    const double band = size * 0.08;
    const double halo = band * 1.8;
    // A stroke is centred on its path, so half the halo falls outside the radius and is taken off
    // here. At size 100 and margin 0.1 the radius is 50 - 10 - 7.2 = 32.8; the halo then spans
    // 25.6 to 40 and the band 28.8 to 36.8.
    const double radius = centre - InsetOf(size, margin) - halo / 2;
    cairo_arc(cr, centre, centre, radius, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, halo);
    // Keeps the path for the second stroke. The halo has to go first, so that the opaque band lies
    // on top of it.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, band);
    cairo_stroke(cr);
}

// Expects a picture whose drawn() is true: whatever is not a disc is painted as a ring. A new
// cairo image surface starts fully transparent, which leaves the area around the shape at alpha 0.
engine::DecodedImage Draw(const Picture& picture, double margin) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.size, picture.size);
    cairo_t* cr = cairo_create(surface);
    if (picture.source == kDisc) {
        PaintDisc(cr, picture.size, margin);
    } else {
        PaintRing(cr, picture.size, margin);
    }
    cairo_destroy(cr);
    engine::DecodedImage image = CairoPixels::ToStraightRgba(surface);
    cairo_surface_destroy(surface);
    return image;
}

// A button picture must show something and keep clear of its edges, or it would be cut off
// where the button's image is scaled and filtered.
bool CheckPicture(const engine::DecodedImage& image, const Picture& picture, std::string& error) {
    // Alpha is the fourth byte of a pixel: at width 64, pixel (2, 1) is at (64 + 2) * 4 + 3 = 267.
    // It is valid only after the size and channel test below.
    const auto alpha = [&](int x, int y) {
        return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
    };
    if (image.width != picture.size || image.height != picture.size || image.channels != 4) {
        error = picture.name + ": not drawn at " + std::to_string(picture.size) + " x " +
                std::to_string(picture.size) + " RGBA";
        return false;
    }
    bool ink = false;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            // Even a faint antialiased pixel in the outermost row or column counts as reaching the
            // edge.
            if (edge && alpha(x, y) != 0) {
                error = picture.name + ": the picture reaches its edge; give it a margin";
                return false;
            }
            ink = ink || alpha(x, y) != 0;
        }
    }
    if (!ink) {
        error = picture.name + ": the picture is empty (" + picture.source + ")";
        return false;
    }
    return true;
}

// Encodes the image and accepts the PNG only if decoding it gives back an equal image; the name
// serves the messages.
std::optional<std::vector<uint8_t>> EncodeChecked(const engine::DecodedImage& image,
                                                  const std::string& name, std::string& error) {
    auto png = PngEncoder::Encode(image, error);
    if (!png) {
        error = name + ": " + error;
        return std::nullopt;
    }
    const auto decoded = engine::ImageDecoder::Decode(*png, name, error, 4);
    if (!decoded || *decoded != image) {
        // The decoder's reason is added only when decoding failed; a picture that merely differs
        // has none.
        error = name + ": the PNG does not decode to the picture" +
                (decoded ? std::string() : ": " + error);
        return std::nullopt;
    }
    return png;
}

// Opens the file as the game does and loads every picture as a sprite of its full size.
bool Verify(const std::filesystem::path& file, const Interface& interface, std::string& error) {
    const auto bundle = engine::Bundle::OpenFile(file, error);
    if (!bundle) {
        return false;
    }
    std::vector<std::string> names;
    for (const Picture& picture : interface.pictures) {
        names.push_back(picture.name);
    }
    // The names are compared as lists, so order counts as well as content, and a changed version
    // in the data also refuses an older bundle.
    if (bundle->version() != interface.version || bundle->assetNames() != names) {
        error = file.string() + ": the bundle does not hold the listed pictures";
        return false;
    }
    for (const Picture& picture : interface.pictures) {
        const auto asset = bundle->Load(picture.name, error);
        if (!asset) {
            return false;
        }
        if (!asset->sprite ||
            asset->sprite->rect() != engine::PixelRect{0, 0, picture.size, picture.size}) {
            error = file.string() + ": " + picture.name + " does not load as a whole sprite";
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& dataFile,
                                            const std::filesystem::path& artDir,
                                            const Interface& interface) {
    // The data file always counts, since it holds the names, sizes and margin; art files count
    // only for pictures rendered from them.
    std::vector<std::filesystem::path> inputs{dataFile};
    for (const Picture& picture : interface.pictures) {
        if (!picture.drawn()) {
            inputs.push_back(SvgArt::FileOf(artDir, picture.source));
        }
    }
    return inputs;
}

}  // namespace

bool InterfaceIconBuilder::Build(const std::filesystem::path& dataFile,
                                 const std::filesystem::path& artDir,
                                 const std::filesystem::path& packageDir, Result& result,
                                 std::string& error) {
    result = {};
    const auto interface = Parse(dataFile, error);
    if (!interface) {
        return false;
    }
    // Counted before the freshness test, so that the numbers are filled in for a kept bundle too.
    for (const Picture& picture : interface->pictures) {
        ++(picture.drawn() ? result.drawn : result.rendered);
    }
    const auto output = packageDir / kBundleName;
    // Why an old bundle was refused goes here and not into error, since a rebuild follows and may
    // succeed.
    std::string stale;
    // The file times are compared first, and the bundle is opened only if they pass. Verify then
    // catches a newer file that is damaged or holds other pictures.
    if (OutputFreshness::IsUpToDate(output, InputsOf(dataFile, artDir, *interface)) &&
        Verify(output, *interface, stale)) {
        result.upToDate = true;
        return true;
    }

    BundleWriter bundle(kBundleName, interface->version);
    for (const Picture& picture : interface->pictures) {
        engine::DecodedImage image;
        if (picture.drawn()) {
            image = Draw(picture, interface->margin);
        } else {
            const auto art = SvgArt::Load(SvgArt::FileOf(artDir, picture.source), error);
            if (!art) {
                error = picture.name + ": " + error;
                return false;
            }
            image = art->Render(SvgArt::Layer::BOTH, picture.size, picture.size,
                                static_cast<float>(interface->margin));
        }
        if (!CheckPicture(image, picture, error)) {
            return false;
        }
        auto png = EncodeChecked(image, picture.name, error);
        if (!png) {
            return false;
        }
        bundle.Add(picture.name, engine::BundleAssetType::SPRITE,
                   "interface/" + picture.name + ".png", std::move(*png));
    }

    // Checked beside its place, so that a bundle the game could not read never replaces one.
    auto checked = output;
    // Appends to the file name, giving "coloring.part" in the same folder, so the rename below
    // does not cross file systems.
    checked += ".part";
    std::error_code code;
    if (!bundle.Write(checked, error) || !Verify(checked, *interface, error)) {
        // The outcome of the removal is ignored, so error keeps the reason from Write or Verify.
        std::filesystem::remove(checked, code);
        return false;
    }
    // Replaces an existing bundle of that name.
    std::filesystem::rename(checked, output, code);
    if (code) {
        // The message is built before the removal, which overwrites code.
        error = "cannot move " + checked.string() + " into place: " + code.message();
        std::filesystem::remove(checked, code);
        return false;
    }
    return true;
}

}  // namespace builder
