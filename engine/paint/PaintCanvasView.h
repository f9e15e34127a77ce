#pragma once
// The painting canvas on screen: an interface graphic that shows the selected page's paint
// under its outline, fitted into its rectangle, and turns the pointer on it into strokes.
// The page chosen in one scene is painted in the next, so the selection outlives the view.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/paint/AdvancedPageConfig.h"
#include "engine/paint/LineConfig.h"
#include "engine/paint/PaintCanvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class PaintCanvasView : public Graphic,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
public:
    static constexpr char kScreenshotAlbum[] = "ColoringPage";
    static constexpr char kScreenshotName[] = "Screenshoot.png";

    // The page the next view opens; null when none is chosen.
    static void SelectPage(std::shared_ptr<AdvancedPageConfig> page);
    static std::shared_ptr<AdvancedPageConfig> SelectedPage();
    static void ClearSelectedPage();
    // Starts reading and decoding the selected page on a worker for the next view that opens
    // it with workers and the default save folder, so that the work runs while the screen is
    // being built; once per page and pictures. Nothing happens when the selected page has not
    // both its outline and region map. Ready is called once the page is open (at once when
    // there is nothing to prepare), so that a screen can wait to be shown with its page.
    static void PrepareSelectedPage(std::function<void()> ready = {});

    // The brush, colour and texture the next stroke paints with, shared with the buttons and
    // the palette that change them.
    std::shared_ptr<LineConfig> lineConfig = std::make_shared<LineConfig>();
    // Where pictures are kept; the data folder's "paintings" folder when empty.
    std::filesystem::path saveFolder;
    // The selected page is read and decoded on a worker when the view starts, and SaveThen
    // writes on a worker, so that no frame waits for the disk or the decoders: the page shows
    // a few frames after the view starts. Off, both happen within the call.
    bool useWorkers = false;

    PaintCanvas& canvas() { return canvas_; }
    const PaintCanvas& canvas() const { return canvas_; }
    // The page painted now, null before one is set.
    const std::shared_ptr<AdvancedPageConfig>& page() const { return page_; }
    // Opens the page on the canvas (its outline and region textures) and makes it the
    // selected page.
    void SetPageConfig(std::shared_ptr<AdvancedPageConfig> page);

    void Undo();
    void Redo();
    void Clear();
    bool CanUndo() const { return canvas_.CanUndo(); }
    bool CanRedo() const { return canvas_.CanRedo(); }
    // Saves the picture and the page's icon at its IconSavePath; false, logged, on failure.
    bool Save();
    // Saves as Save does and then calls done with the outcome, on the main thread; with
    // useWorkers the files are written on a worker and done comes once they are written.
    void SaveThen(std::function<void(bool saved)> done);

    // Saves the picture (the paint under the outline, on white, with the glitter as it twinkles
    // now) as a PNG into the gallery's album under kScreenshotName, numbered instead of
    // overwriting an earlier one; the caller waits for the routine. lastScreenshot() names the
    // file, empty after a failure (logged).
    Routine TakeScreenShot();
    const std::filesystem::path& lastScreenshot() const { return lastScreenshot_; }
    // The glitter's down-sampling in screenshots, set to what the screen's glitter uses.
    int glitterDownSample = 1;

    // Screen rectangle (pixels, y up) the page is drawn into: fitted into the view's rectangle
    // with the page's aspect, centred.
    Rect PageScreenRect() const;
    // Screen point (y up) to page pixel (y down) and back.
    Vector2 ScreenToPage(Vector2 screenPoint) const;
    Vector2 PageToScreen(Vector2 pagePoint) const;

    // A stroke begins, moves, ends on the view (screen point, y up). The down of the fill
    // brush is a stroke too, ending on the up.
    std::function<void(Vector2 screenPoint)> onStrokeBegan;
    std::function<void(Vector2 screenPoint)> onStrokeMoved;
    std::function<void(Vector2 screenPoint)> onStrokeEnded;
    // After Save, with whether the picture and icon were written.
    std::function<void(bool saved)> onSaved;

    void Draw(Renderer& renderer, float groupAlpha) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    // What Draw shows: the page on white with the outline on top, at the size of
    // PageScreenRect; null before the first draw of a page.
    const std::shared_ptr<Texture>& picture() const { return picture_; }
    // The outline alone at the size the page is drawn, straight alpha, so that what lies on
    // the paint (the glitter) can have the lines drawn over it again; made when first asked
    // for at that size, null without an outline.
    const std::shared_ptr<Texture>& OutlinePicture();

protected:
    void Start() override;
    // Follows the stroke's pointer through the moves the event system holds back until a
    // press becomes a drag.
    void Update() override;
    // A stroke under way ends where its pointer was last seen.
    void OnDisable() override;
    // Leaving the game, or its going to the background, keeps what the child painted.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::filesystem::path SaveFolder() const;
    void OpenOnWorker(std::shared_ptr<AdvancedPageConfig> page);
    // Whether the page was prepared for this view; then it is shown once it is ready.
    bool TakePrepared(const std::shared_ptr<AdvancedPageConfig>& page);
    void Show(std::shared_ptr<AdvancedPageConfig> page, PaintCanvas::OpenedPage opened);
    void Move(Vector2 screenPoint);
    void EndStroke(Vector2 screenPoint);
    // Brings the picture up to date with the paint that changed since the last draw.
    void RefreshPicture(int width, int height);
    void RefreshOutlinePicture(int width, int height);

    PaintCanvas canvas_;
    std::shared_ptr<AdvancedPageConfig> page_;
    // Counts the openings, so that only the latest one on a worker is shown.
    uint64_t openings_ = 0;
    // Saves being written on a worker, which leaving the game waits for.
    std::shared_ptr<struct SavesInFlight> saves_;
    std::shared_ptr<Texture> outline_;
    std::shared_ptr<Texture> picture_;
    std::shared_ptr<Texture> outlinePicture_;
    // The outline that outlinePicture_ was made from.
    std::weak_ptr<Texture> outlinePictureOf_;
    // Scratch rows for RefreshPicture, kept between frames.
    std::vector<uint8_t> composed_;
    std::vector<uint8_t> resampled_;
    std::filesystem::path lastScreenshot_;
    // The pointer drawing the stroke, where it was last, and the frames in which it went down
    // and in which its moves were taken from the frame's input or from the drag events.
    std::optional<int> pointer_;
    Vector2 lastScreen_;
    uint64_t downFrame_ = 0;
    uint64_t inputFrame_ = 0;
    uint64_t dragFrame_ = 0;
};

}  // namespace engine
