/*
 * Loads one SVG and turns it into encoded PNGs: first a thumbnail from the bare line layer, then
 * an outline and a region map for each screen class. Within a class the completed line picture
 * feeds the map builder, the check and the outline, so what is shown and what bounds a fill come
 * from the same pixels. The first failure ends the run with the reason in error.
 */
#include "builder/PageRenderer.h"

#include <optional>

#include "builder/ContentArguments.h"
#include "builder/OutlineCompleter.h"
#include "builder/PngEncoder.h"
#include "builder/SvgArt.h"

namespace builder {

namespace {

// Only the coverage matters for black lines, so the grey channel stays 0 and packs to nothing.
engine::DecodedImage OutlineOf(const engine::DecodedImage& line) {
    // The target has two bytes a pixel and the source four, so alpha moves from offset i * 4 + 3
    // to i * 2 + 1.
    engine::DecodedImage outline;
    outline.width = line.width;
    outline.height = line.height;
    outline.channels = 2;
    outline.pixels.assign(size_t(line.width) * line.height * 2, 0);
    for (size_t i = 0, count = size_t(line.width) * line.height; i < count; ++i) {
        outline.pixels[i * 2 + 1] = line.pixels[i * 4 + 3];
    }
    return outline;
}

engine::DecodedImage OnWhite(const engine::DecodedImage& line) {
    engine::DecodedImage icon;
    icon.width = line.width;
    icon.height = line.height;
    icon.channels = 1;
    icon.pixels.resize(size_t(line.width) * line.height);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        // Black at coverage a over white leaves 255 - a: full coverage gives 0, and 64 gives 191.
        icon.pixels[i] = uint8_t(255 - line.pixels[i * 4 + 3]);
    }
    return icon;
}

// bytes is replaced only on success; on failure it keeps its content and error has the reason.
bool Encode(const engine::DecodedImage& image, std::vector<uint8_t>& bytes, std::string& error) {
    auto encoded = PngEncoder::Encode(image, error);
    if (!encoded) {
        return false;
    }
    bytes = std::move(*encoded);
    return true;
}

}  // namespace

bool PageRenderer::Render(const std::filesystem::path& svg, const std::vector<std::string>& classes,
                          const RegionMapOptions& options, PagePictures& pictures,
                          std::string& error) {
    // Results of an earlier call are dropped first. After a failure pictures may still hold the
    // icon and the classes finished so far.
    pictures = {};
    auto art = SvgArt::Load(svg, error);
    if (!art) {
        return false;
    }
    const engine::DecodedImage iconLines =
        art->Render(SvgArt::Layer::LINE, kIconSide, kIconSide, kIconMargin);
    if (!Encode(OnWhite(iconLines), pictures.icon, error)) {
        return false;
    }
    for (const std::string& screenClass : classes) {
        int width = 0;
        int height = 0;
        if (!ContentArguments::ClassSize(screenClass, width, height)) {
            error = "unknown screen class " + screenClass;
            return false;
        }
        // Both layers are rendered with the same size and margin so that their pixels line up,
        // which the completer relies on.
        const engine::DecodedImage line = OutlineCompleter::Complete(
            art->Render(SvgArt::Layer::COLOR, width, height, kPageMargin),
            art->Render(SvgArt::Layer::LINE, width, height, kPageMargin), options);
        std::optional<RegionMap> map = RegionMapBuilder::Build(line, options, error);
        if (!map) {
            error = svg.string() + ": " + error;
            return false;
        }
        PageClassPictures page;
        page.screenClass = screenClass;
        page.regionCount = map->regionCount;
        page.reassignedPixels = map->reassignedPixels;
        page.pixels = int64_t(width) * height;
        // Findings are handed on with the page; a fault in them does not make Render fail.
        page.findings = RegionMapCheck::Check(line, map->image, options);
        if (!Encode(OutlineOf(line), page.outline, error) ||
            !Encode(map->image, page.region, error)) {
            return false;
        }
        pictures.classes.push_back(std::move(page));
    }
    return true;
}

}  // namespace builder
