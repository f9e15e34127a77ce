#pragma once
// The painting canvas of one page: the child's paint under the page's outline, strokes and
// fills kept inside their regions, undo and redo, and the picture kept per page on disk. It
// reports what happened through callbacks, which the game turns into its events.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/paint/GlitterMask.h"
#include "engine/paint/LineConfig.h"
#include "engine/paint/PaintLayer.h"
#include "engine/paint/RegionIndex.h"
#include "engine/paint/StrokeRenderer.h"
#include "engine/paint/UndoHistory.h"
#include "engine/render/Texture.h"

namespace engine {

class PaintCanvas {
public:
    static constexpr int kIconSize = 432;
    static constexpr int kIconQuality = 100;
    static constexpr char kPictureExtension[] = ".png";
    static constexpr char kGlitterExtension[] = ".glitter.png";
    static constexpr char kBadSuffix[] = ".bad";
    static constexpr int kGlitterScale = 4;

    // A page read and decoded, not yet shown: what SetPage needs, made without a canvas, so
    // that it can be made on a worker while the coloring screen comes up.
    struct OpenedPage {
        std::shared_ptr<Texture> outline;
        std::string pageId;
        std::filesystem::path saveFolder;
        PaintLayer layer;
        RegionIndex regions;
        GlitterMask glitter;
        // Of layer and glitter as opened.
        UndoHistory::Baseline history;
    };

    explicit PaintCanvas(size_t undoBudget = UndoHistory::kDefaultBudget);
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    // Opens a page at the outline's size and restores its saved picture from saveFolder. A
    // missing region map, or one of another size, is logged and the outline's closed areas are
    // used instead; a saved picture that does not decode is logged, renamed aside with ".bad"
    // and the page opens blank. The glitter saved beside a restored picture comes back with
    // it; a glitter file that does not decode or fit is logged and set aside the same way, and
    // the page opens with its paint and no glitter. Without an outline the page is the region
    // map's size.
    void SetPage(std::shared_ptr<Texture> outline, std::shared_ptr<Texture> regionMap,
                 std::string pageId, std::filesystem::path saveFolder);
    // The reading and decoding half of SetPage; safe on any thread while the textures stay
    // unchanged.
    static OpenedPage Open(std::shared_ptr<Texture> outline, std::shared_ptr<Texture> regionMap,
                           std::string pageId, std::filesystem::path saveFolder);
    // The other half: shows the opened page, with a fresh history.
    void SetPage(OpenedPage page);
    bool hasPage() const { return !layer_.empty(); }
    const std::string& pageId() const { return pageId_; }

    void SetLine(LineConfig line) { line_ = std::move(line); }
    const LineConfig& line() const { return line_; }

    // Page pixels. The fill brush fills the region near the point on the way down; the other
    // brushes draw a stroke that ends on the way up.
    void PointerDown(Vector2 point);
    void PointerMove(Vector2 point);
    void PointerUp(Vector2 point);
    bool stroking() const { return stroke_ && stroke_->active(); }

    // A stroke under way is finished first, so it is the step undone.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The paint changed since the page opened or was last saved; a stroke under way counts.
    bool HasUnsavedChanges() const { return changes_ != savedChanges_ || stroking(); }
    // Clears the paint (and the glitter) as one step that can be undone.
    void Clear();

    // Writes the picture and its glitter mask to the save folder and the icon (the picture on
    // white with the outline on top, fitted into kIconSize x kIconSize) as a JPEG to iconPath;
    // each is written whole or not at all. False, logged with the reason, when any fails.
    bool Save(const std::filesystem::path& iconPath);

    // Save in three steps, so that the writing can happen on a worker while painting goes on:
    // what to write is taken from the canvas at once, written on any thread, and the outcome
    // handed back to the canvas, which logs a failure and tells onSaved.
    struct PendingSave {
        std::filesystem::path folder;
        std::filesystem::path picture;
        std::filesystem::path glitterPath;
        std::filesystem::path icon;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        GlitterMask glitter;
        std::vector<uint8_t> iconPixels;
        uint64_t changes = 0;
        // Why nothing can be written, taken with the save.
        std::string error;
    };
    PendingSave TakeSave(const std::filesystem::path& iconPath);
    static bool WriteSave(const PendingSave& save, std::string& error);
    void FinishSave(const PendingSave& save, bool saved, const std::string& error);
    // Where the page's picture is kept: the save folder and the page id with ".png".
    std::filesystem::path PicturePath() const;
    // Where its glitter mask is kept: the page id with ".glitter.png", an 8-bit grey PNG of
    // the mask's cells.
    std::filesystem::path GlitterPath() const;

    // The paint with the outline drawn over it: RGBA, straight alpha, the page's size.
    void Composite(std::vector<uint8_t>& out) const;
    // The icon's pixels: kIconSize x kIconSize RGBA, opaque.
    std::vector<uint8_t> RenderIcon() const;

    PaintLayer& layer() { return layer_; }
    const PaintLayer& layer() const { return layer_; }
    const RegionIndex& regions() const { return regions_; }
    const GlitterMask& glitter() const { return glitter_; }
    const UndoHistory& history() const { return history_; }
    // The distance within which a tap that misses every region still fills the nearest one.
    int TapRadius() const;
    // Regions smaller than this are too small to hit; a tap on them goes to a neighbour.
    size_t MinTapPixels() const;

    // Called after every change of what can be undone or redone.
    std::function<void()> onHistoryChanged;
    std::function<void(Vector2 point)> onStrokeBegan;
    std::function<void(Vector2 point)> onStrokeMoved;
    std::function<void(Vector2 point)> onStrokeEnded;
    std::function<void(uint16_t region)> onFilled;
    // After Save, with whether both files were written.
    std::function<void(bool saved)> onSaved;

private:
    static std::filesystem::path SavedPath(const std::filesystem::path& folder,
                                           const std::string& pageId, const char* extension);
    // The saved picture and glitter of the page, when its save folder has them.
    static void RestoreSaved(OpenedPage& page);
    // Whether a saved picture was taken; a saved file that cannot be used is set aside.
    static bool RestorePicture(OpenedPage& page);
    static void RestoreGlitter(OpenedPage& page);
    void FinishStroke();
    // Counts a change of what can be undone and tells onHistoryChanged.
    void Changed();
    void Commit(const PixelRect& rect);
    void Fill(Vector2 point);

    std::shared_ptr<Texture> outline_;
    std::string pageId_;
    std::filesystem::path saveFolder_;
    PaintLayer layer_;
    RegionIndex regions_;
    GlitterMask glitter_;
    UndoHistory history_;
    uint64_t changes_ = 0;
    uint64_t savedChanges_ = 0;
    LineConfig line_;
    std::optional<StrokeRenderer> stroke_;
};

}  // namespace engine
