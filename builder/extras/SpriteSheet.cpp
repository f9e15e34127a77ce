/*
 * Lays the added images out in rows on one RGBA sheet and records where they went. Pack places the
 * tallest first, so that pieces of like height share a row, then copies the pixels. Rectangles are
 * stored under the index of the piece, so subAssets follows the calls of Add and not the order of
 * placing.
 */
#include "builder/extras/SpriteSheet.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace builder {

namespace {

constexpr int kGap = 2;
constexpr int kMaxWidth = 2048;

}  // namespace

void SpriteSheet::Add(std::string name, engine::DecodedImage image, engine::Vector2 pivot) {
    pieces_.push_back({std::move(name), std::move(image), pivot});
}

engine::DecodedImage SpriteSheet::Pack(std::vector<engine::BundleSubAsset>& subAssets) const {
    std::vector<size_t> order(pieces_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pieces_[a].image.height > pieces_[b].image.height;
    });

    std::vector<engine::PixelRect> rects(pieces_.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int width = 1;
    for (const size_t index : order) {
        const auto& image = pieces_[index].image;
        // Widths 1000, 1000 and 100 start at 0 and 1002, then wrap, since 2004 + 100 is over the
        // limit. A piece wider than the limit gets a row of its own and widens the sheet, as x > 0
        // stops an empty row from wrapping.
        if (x > 0 && x + image.width > kMaxWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        rects[index] = {x, y, image.width, image.height};
        x += image.width + kGap;
        rowHeight = std::max(rowHeight, image.height);
        width = std::max(width, x - kGap);
    }

    engine::DecodedImage sheet;
    sheet.width = width;
    // With no pieces the sheet is a single transparent pixel.
    sheet.height = std::max(1, y + rowHeight);
    sheet.channels = 4;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    subAssets.clear();
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const auto& image = pieces_[i].image;
        const auto& rect = rects[i];
        for (int row = 0; row < image.height; ++row) {
            // Pieces must have four channels, as a row is copied as width * 4 bytes.
            std::memcpy(
                &sheet.pixels[((static_cast<size_t>(rect.y) + row) * sheet.width + rect.x) * 4],
                &image.pixels[static_cast<size_t>(row) * image.width * 4],
                static_cast<size_t>(image.width) * 4);
        }
        subAssets.push_back({pieces_[i].name, rect, pieces_[i].pivot});
    }
    return sheet;
}

}  // namespace builder
