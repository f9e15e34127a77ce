/*
 * Keeps one page's painting: it loads the saved picture, turns pointer events into strokes or
 * fills that start from a region, records each result for undo, and writes the page back to disk.
 * Opening has two halves: Open builds a complete OpenedPage, and SetPage moves it into the canvas.
 * Saving has three: TakeSave copies the state, WriteSave works from that copy alone, and
 * FinishSave updates the counters and tells the listener. Strokes, fills and clears end in Commit,
 * which passes the layer and glitter mask to the history together, so that one undo restores both.
 */
#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/JpegEncoder.h"
#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"
#include "engine/paint/RegionFill.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/PngWriter.h"

namespace engine {

namespace {

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Straight-alpha "over" of one pixel onto another, in bytes.
void Over(const uint8_t* top, const uint8_t* under, uint8_t* out) {
    const int topAlpha = top[3];
    // With this case and the next gone, topAlpha is 1 to 254 and the lower alpha at least 1, so
    // total below cannot be zero.
    if (topAlpha == 255 || under[3] == 0) {
        std::copy(top, top + 4, out);
        return;
    }
    if (topAlpha == 0) {
        std::copy(under, under + 4, out);
        return;
    }
    // Taken before out is written, because Composite passes the same pixel as under and out.
    const int underWeight = under[3] * (255 - topAlpha);
    // Both weights carry a factor of 255 to stay in integers. Black at alpha 128 over opaque white
    // gives 32640 + 32385 = 65025, which makes a colour of 127 and an alpha of 255.
    const int total = topAlpha * 255 + underWeight;
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<uint8_t>(
            (top[c] * topAlpha * 255 + under[c] * underWeight + total / 2) / total);
    }
    out[3] = static_cast<uint8_t>((total + 127) / 255);
}

// Renames a saved file that cannot be used to path + ".bad", so that it is neither read again
// nor lost, and logs why and what became of it.
void SetAside(const std::filesystem::path& path, const std::string& what, const std::string& error,
              const std::string& outcome) {
    std::filesystem::path aside = path;
    aside += PaintCanvas::kBadSuffix;
    std::error_code ec;
    // The error_code form does not throw, so a failed rename only changes the wording of the log
    // line and the page still opens.
    std::filesystem::rename(path, aside, ec);
    Log::Error("PaintCanvas: the saved " + what + " " + path.string() + " cannot be used (" +
               error + "); " +
               (ec ? "it could not be set aside (" + ec.message() + ")"
                   : "it is set aside as " + aside.string()) +
               " and " + outcome);
}

}  // namespace

PaintCanvas::PaintCanvas(size_t undoBudget) : history_(undoBudget) {}

void PaintCanvas::SetPage(std::shared_ptr<Texture> outline, std::shared_ptr<Texture> regionMap,
                          std::string pageId, std::filesystem::path saveFolder) {
    SetPage(
        Open(std::move(outline), std::move(regionMap), std::move(pageId), std::move(saveFolder)));
}

PaintCanvas::OpenedPage PaintCanvas::Open(std::shared_ptr<Texture> outline,
                                          std::shared_ptr<Texture> regionMap, std::string pageId,
                                          std::filesystem::path saveFolder) {
    OpenedPage page{std::move(outline), std::move(pageId), std::move(saveFolder), {}, {}, {}, {}};
    // The outline decides the page size; the region map does so only when there is no outline. The
    // outline has already been moved into page, so it is page.outline that must be tested.
    const Texture* sizing = page.outline ? page.outline.get() : regionMap.get();
    const int width = sizing ? sizing->width() : 0;
    const int height = sizing ? sizing->height() : 0;
    page.layer = PaintLayer(width, height);
    // A page without a size goes back with no regions, mask or history; SetPage then creates no
    // stroke for it.
    if (page.layer.empty()) {
        Log::Error("PaintCanvas: page " + page.pageId + " has neither an outline nor a region map");
        return page;
    }
    // Regions are looked up by page pixel, so a map of another size would give wrong areas and is
    // not used at all.
    if (regionMap && regionMap->width() == width && regionMap->height() == height) {
        page.regions = RegionIndex::FromRegionMap(*regionMap);
    } else {
        const std::string problem =
            regionMap ? "is " + SizeText(regionMap->width(), regionMap->height()) +
                            ", not the outline's " + SizeText(width, height)
                      : "is missing";
        Log::Warning("PaintCanvas: the region map of page " + page.pageId + " " + problem +
                     "; fills use the outline's closed areas");
        if (page.outline) {
            page.regions = RegionIndex::FromOutline(*page.outline);
        }
    }
    page.glitter = GlitterMask(width, height, kGlitterScale);
    // The mask must have its size before this call, since RestoreGlitter reads into it, and the
    // baseline must come after it, so that undo goes back to the restored picture and not to a
    // blank page.
    RestoreSaved(page);
    page.history = UndoHistory::TakeBaseline(page.layer, &page.glitter);
    return page;
}

void PaintCanvas::RestoreSaved(OpenedPage& page) {
    // Pictures are read only from a real folder: a link or a file in its place is set aside.
    std::error_code ec;
    // symlink_status looks at the link itself, where status would follow it and report the target
    // folder.
    const auto folderType = std::filesystem::symlink_status(page.saveFolder, ec).type();
    if (folderType == std::filesystem::file_type::not_found) {
        return;
    }
    std::string error;
    if (folderType != std::filesystem::file_type::directory &&
        !SafeFile::MakeFolder(page.saveFolder, error)) {
        Log::Error("PaintCanvas: page " + page.pageId + " opens blank: " + error);
        return;
    }
    // The mask is read only when its picture came back; otherwise glitter would twinkle over blank
    // paper.
    if (RestorePicture(page)) {
        RestoreGlitter(page);
    }
}

void PaintCanvas::SetPage(OpenedPage page) {
    // The old stroke was built on the layer, regions and mask replaced below, so it goes first. A
    // stroke still in progress is dropped without being recorded.
    stroke_.reset();
    changes_ = 0;
    savedChanges_ = 0;
    outline_ = std::move(page.outline);
    pageId_ = std::move(page.pageId);
    saveFolder_ = std::move(page.saveFolder);
    layer_ = std::move(page.layer);
    regions_ = std::move(page.regions);
    glitter_ = std::move(page.glitter);
    // An opened page made elsewhere may come without its copies.
    if (page.history.width == layer_.width() && page.history.height == layer_.height() &&
        page.history.pixels.size() == layer_.pixels().size() &&
        page.history.glitterPixels.size() == glitter_.pixels().size()) {
        history_.Reset(std::move(page.history));
    } else {
        history_.Reset(layer_, &glitter_);
    }
    if (!layer_.empty()) {
        // Any pixel may differ from the previous page, so the whole layer is marked.
        layer_.MarkDirty({0, 0, layer_.width(), layer_.height()});
        stroke_.emplace(layer_, regions_, &glitter_);
    }
    // Called last, so that a listener asking about the canvas finds the new page in place.
    if (onHistoryChanged) {
        onHistoryChanged();
    }
}

std::filesystem::path PaintCanvas::SavedPath(const std::filesystem::path& folder,
                                             const std::string& pageId, const char* extension) {
    // The id becomes part of a file name, so one that SafeName refuses gives an empty path, which
    // the restore functions treat as nothing saved and TakeSave reports as an error.
    if (!SafeName::IsSafe(pageId) || folder.empty()) {
        return {};
    }
    return folder / (pageId + extension);
}

std::filesystem::path PaintCanvas::PicturePath() const {
    return SavedPath(saveFolder_, pageId_, kPictureExtension);
}

std::filesystem::path PaintCanvas::GlitterPath() const {
    return SavedPath(saveFolder_, pageId_, kGlitterExtension);
}

bool PaintCanvas::RestorePicture(OpenedPage& page) {
    const std::filesystem::path path = SavedPath(page.saveFolder, page.pageId, kPictureExtension);
    std::error_code ec;
    // A page not saved before is no error and is not logged. A link counts as present even when
    // its target is gone.
    if (path.empty() ||
        std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        return false;
    }
    std::string error;
    std::optional<DecodedImage> image = ImageDecoder::DecodeFile(path.string(), error, 4);
    // The pixels are moved into the layer as they are, so they must fit its width and height
    // exactly, at the four channels asked for above.
    if (image && (image->width != page.layer.width() || image->height != page.layer.height())) {
        error = "it is " + SizeText(image->width, image->height) + ", not the page's " +
                SizeText(page.layer.width(), page.layer.height());
        image.reset();
    }
    if (image) {
        page.layer.pixels() = std::move(image->pixels);
        return true;
    }
    SetAside(path, "picture", error, "the page opens blank");
    return false;
}

void PaintCanvas::RestoreGlitter(OpenedPage& page) {
    const std::filesystem::path path = SavedPath(page.saveFolder, page.pageId, kGlitterExtension);
    std::error_code ec;
    if (path.empty() ||
        std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        return;
    }
    std::string error;
    // A failed Read leaves the mask as it was, which here is still blank.
    if (!page.glitter.Read(path.string(), error)) {
        SetAside(path, "glitter mask", error, "the page opens without glitter");
    }
}

int PaintCanvas::TapRadius() const {
    const int shorter = std::min(layer_.width(), layer_.height());
    // One percent of the shorter side: 12 pixels on a 1600x1200 page. A side of 30 rounds to 0 and
    // is raised to 1.
    return std::max(1, static_cast<int>(std::lround(shorter * 0.01)));
}

size_t PaintCanvas::MinTapPixels() const {
    // The size below which the page tools merge specks into their neighbours.
    const size_t area = static_cast<size_t>(layer_.width()) * layer_.height();
    // Two pixels in every 10000: 384 on a 1600x1200 page. Areas under 5000 pixels would give 0, so
    // 1 is the least.
    return std::max<size_t>(1, area * 2 / 10000);
}

void PaintCanvas::PointerDown(Vector2 point) {
    if (!hasPage() || !line_.brush) {
        return;
    }
    // A second press without a release records the first stroke and starts anew; onStrokeEnded is
    // not called for the first.
    if (stroking()) {
        FinishStroke();
    }
    // A fill is complete on the press. No stroke begins, so the move and release that follow are
    // ignored.
    if (line_.brush->kind == BrushKind::FILL) {
        Fill(point);
        return;
    }
    // Stays kNone for a page without regions, and the stroke still begins. On a page with regions,
    // kNone means that the press found no area nearby, and it is dropped.
    uint16_t region = RegionIndex::kNone;
    if (!regions_.empty()) {
        // floor rather than a plain cast: -0.5 becomes -1, off the page, where a cast would give
        // column 0.
        region =
            regions_.RegionNear(static_cast<int>(std::floor(point.x)),
                                static_cast<int>(std::floor(point.y)), TapRadius(), MinTapPixels());
        if (region == RegionIndex::kNone) {
            return;
        }
    }
    stroke_->Begin(line_, point, region);
    if (onStrokeBegan) {
        onStrokeBegan(point);
    }
}

void PaintCanvas::PointerMove(Vector2 point) {
    if (!stroking()) {
        return;
    }
    stroke_->MoveTo(point);
    if (onStrokeMoved) {
        onStrokeMoved(point);
    }
}

void PaintCanvas::PointerUp(Vector2 point) {
    if (!stroking()) {
        return;
    }
    // The release may lie beyond the last move, so the stroke is drawn up to it before it ends.
    stroke_->MoveTo(point);
    FinishStroke();
    if (onStrokeEnded) {
        onStrokeEnded(point);
    }
}

void PaintCanvas::FinishStroke() {
    if (!stroking()) {
        return;
    }
    stroke_->End();
    // The whole stroke is recorded in one call, so it is undone as one step.
    Commit(stroke_->touched());
}

void PaintCanvas::Changed() {
    // Undo and redo count upwards too: a page saved at 5 and then undone stands at 6, and so
    // differs from what is on disk.
    ++changes_;
    if (onHistoryChanged) {
        onHistoryChanged();
    }
}

void PaintCanvas::Commit(const PixelRect& rect) {
    // When the history records nothing, the change count stays and the listener is not called.
    if (history_.Record(layer_, rect, &glitter_)) {
        Changed();
    }
}

void PaintCanvas::Fill(Vector2 point) {
    const uint16_t region =
        regions_.RegionNear(static_cast<int>(std::floor(point.x)),
                            static_cast<int>(std::floor(point.y)), TapRadius(), MinTapPixels());
    if (region == RegionIndex::kNone) {
        return;
    }
    // The line may still hold the texture of the wallpaper or sparkles chosen before; the
    // bucket pours the colour the palette shows.
    Commit(RegionFill::Fill(layer_, regions_, region, line_.color));
    // Told of every fill that found a region, even if Commit had nothing to record.
    if (onFilled) {
        onFilled(region);
    }
}

bool PaintCanvas::Undo() {
    // A stroke in progress is recorded first, so undoing in the middle of it takes back that
    // stroke and not the one before.
    FinishStroke();
    if (history_.Undo(layer_, &glitter_).empty()) {
        return false;
    }
    Changed();
    return true;
}

bool PaintCanvas::Redo() {
    FinishStroke();
    if (history_.Redo(layer_, &glitter_).empty()) {
        return false;
    }
    Changed();
    return true;
}

void PaintCanvas::Clear() {
    if (!hasPage()) {
        return;
    }
    FinishStroke();
    layer_.Clear();
    glitter_.Clear();
    // Committed after both have been wiped and over the full page, so that a clear can be undone
    // like a stroke.
    Commit({0, 0, layer_.width(), layer_.height()});
}

bool PaintCanvas::Save(const std::filesystem::path& iconPath) {
    const PendingSave save = TakeSave(iconPath);
    std::string error = save.error;
    // An error from TakeSave skips the writing, yet FinishSave still runs, so the listener hears
    // of every attempt.
    const bool saved = error.empty() && WriteSave(save, error);
    FinishSave(save, saved, error);
    return saved;
}

PaintCanvas::PendingSave PaintCanvas::TakeSave(const std::filesystem::path& iconPath) {
    // Ends the stroke before anything is copied, so that the pixels, the mask and the change count
    // agree.
    FinishStroke();
    PendingSave save;
    save.picture = PicturePath();
    if (!hasPage()) {
        save.error = "no page is open";
        return save;
    }
    if (save.picture.empty()) {
        save.error = "the page id \"" + pageId_ + "\" cannot name a file in the save folder";
        return save;
    }
    save.folder = saveFolder_;
    save.glitterPath = GlitterPath();
    save.icon = iconPath;
    save.width = layer_.width();
    save.height = layer_.height();
    // Full copies, so later painting cannot alter what WriteSave puts on disk.
    save.pixels = layer_.pixels();
    save.glitter = glitter_;
    save.iconPixels = RenderIcon();
    // The count at the time of the copy. If it is 7 here and painting brings it to 9 before
    // FinishSave, savedChanges_ becomes 7 and the later two changes still count as unsaved.
    save.changes = changes_;
    return save;
}

bool PaintCanvas::WriteSave(const PendingSave& save, std::string& error) {
    for (const std::filesystem::path& folder : {save.folder, save.icon.parent_path()}) {
        if (!folder.empty() && !SafeFile::MakeFolder(folder, error)) {
            return false;
        }
    }
    // Room is made for all three files before the first is written, so a blocked path stops the
    // save while the old picture is still untouched.
    for (const std::filesystem::path& file : {save.picture, save.glitterPath, save.icon}) {
        if (!SafeFile::MakeRoomForFile(file, error)) {
            return false;
        }
    }
    PngWriter::Image picture{save.width, save.height, 4, save.pixels, true};
    if (!PngWriter::Write(save.picture.string(), picture, error)) {
        return false;
    }
    if (!save.glitter.Write(save.glitterPath.string(), error)) {
        // A mask left from an earlier save would twinkle over paint it does not belong to.
        std::error_code ignored;
        // A failure to remove is ignored, so that error keeps the reason the write failed.
        std::filesystem::remove(save.glitterPath, ignored);
        return false;
    }
    // The thumbnail comes last. If it fails, the picture and mask are already written, but the
    // save counts as failed and savedChanges_ stays behind.
    return JpegEncoder::Write(save.icon.string(), kIconSize, kIconSize, save.iconPixels,
                              kIconQuality, error);
}

void PaintCanvas::FinishSave(const PendingSave& save, bool saved, const std::string& error) {
    if (saved) {
        savedChanges_ = save.changes;
    } else {
        Log::Error("PaintCanvas: the picture of page " + pageId_ + " was not saved: " + error);
    }
    if (onSaved) {
        onSaved(saved);
    }
}

void PaintCanvas::Composite(std::vector<uint8_t>& out) const {
    out = layer_.pixels();
    // An outline of another size, or with other than four bytes a pixel, is left out and the paint
    // stands alone.
    if (!outline_ || outline_->width() != layer_.width() || outline_->height() != layer_.height() ||
        outline_->pixels().size() != out.size()) {
        return;
    }
    const uint8_t* lines = outline_->pixels().data();
    for (size_t i = 0; i < out.size(); i += 4) {
        Over(lines + i, out.data() + i, out.data() + i);
    }
}

std::vector<uint8_t> PaintCanvas::RenderIcon() const {
    // Starts opaque white, which remains as the border around the page and as the alpha of every
    // pixel, since only colours are written below.
    std::vector<uint8_t> icon(static_cast<size_t>(kIconSize) * kIconSize * 4, 255);
    const int width = layer_.width();
    const int height = layer_.height();
    if (layer_.empty()) {
        return icon;
    }
    std::vector<uint8_t> page;
    Composite(page);
    // The smaller ratio fits the whole page in the square. For a side of 100, a 200x100 page gets
    // scale 0.5, becomes 100x50 and starts 25 rows down. The clamp keeps a very narrow page at
    // least one pixel wide.
    const double scale =
        std::min(static_cast<double>(kIconSize) / width, static_cast<double>(kIconSize) / height);
    const int fitWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, kIconSize);
    const int fitHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, kIconSize);
    const int offsetX = (kIconSize - fitWidth) / 2;
    const int offsetY = (kIconSize - fitHeight) / 2;
    // Each icon pixel averages the page pixels under it, laid on white, so thin lines thin out
    // instead of breaking up as they would with sampling.
    for (int j = 0; j < fitHeight; ++j) {
        // Each row's bottom is the next one's top, so shrinking neither skips nor repeats page
        // rows: 5 rows into 2 gives 0-1 and 2-4. When a small page is enlarged, the max below
        // keeps at least one row in the average.
        const int top = static_cast<int>(static_cast<int64_t>(j) * height / fitHeight);
        const int bottom =
            std::max(top + 1, static_cast<int>(static_cast<int64_t>(j + 1) * height / fitHeight));
        for (int i = 0; i < fitWidth; ++i) {
            const int left = static_cast<int>(static_cast<int64_t>(i) * width / fitWidth);
            const int right = std::max(
                left + 1, static_cast<int>(static_cast<int64_t>(i + 1) * width / fitWidth));
            uint64_t sum[3] = {0, 0, 0};
            for (int y = top; y < bottom; ++y) {
                const uint8_t* p = page.data() + (static_cast<size_t>(y) * width + left) * 4;
                for (int x = left; x < right; ++x, p += 4) {
                    const unsigned alpha = p[3];
                    for (int c = 0; c < 3; ++c) {
                        // Lays the pixel on white, scaled by 255: black at alpha 128 adds 32385,
                        // which is 127 once divided.
                        sum[c] += p[c] * alpha + 255 * (255 - alpha);
                    }
                }
            }
            // Includes the 255 from the sum above; adding half of it before dividing rounds to
            // nearest.
            const uint64_t count = static_cast<uint64_t>(bottom - top) * (right - left) * 255;
            uint8_t* out =
                icon.data() + (static_cast<size_t>(offsetY + j) * kIconSize + offsetX + i) * 4;
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return icon;
}

}  // namespace engine
