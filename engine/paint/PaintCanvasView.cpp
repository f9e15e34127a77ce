/*
 * Shows one page's painting canvas on screen and lets the player paint on it. A page is opened on
 * a worker, ahead of the view or by it, or directly; Show then hands it to the canvas on the main
 * thread. Pointer positions go through ScreenToPage into the canvas, which marks changed pixels,
 * and Draw recomposes just that part at screen size before drawing it. Saves take their data from
 * the canvas at once and write it on a worker, while quitting waits for those writes. Counters and
 * weak references let late worker results be dropped when the view has moved on.
 */
#include "engine/paint/PaintCanvasView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/input/Input.h"
#include "engine/paint/GlitterOverlay.h"
#include "engine/paint/GlitterStars.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Paths.h"
#include "engine/render/BilinearResampler.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Counts the saves queued or being written. Each worker task holds it by shared pointer, so the
// mutex and condition stay valid even if the view goes before the write ends.
struct SavesInFlight {
    std::mutex mutex;
    std::condition_variable done;
    int writing = 0;
};

namespace {

constexpr char kPaintingsFolder[] = "paintings";

std::shared_ptr<AdvancedPageConfig>& Selected() {
    static std::shared_ptr<AdvancedPageConfig> selected;
    return selected;
}

// A page being opened ahead of its view, main thread only.
struct Preparation {
    std::shared_ptr<AdvancedPageConfig> page;
    std::shared_ptr<Texture> outline;
    std::shared_ptr<Texture> region;
    // Part of the match as well: a view that saves to another folder must not get a picture
    // restored from this one.
    std::filesystem::path folder;
    // Set when the worker is done.
    std::shared_ptr<PaintCanvas::OpenedPage> opened;
    // The view waiting for it.
    std::function<void(PaintCanvas::OpenedPage)> onOpened;
    // Told once the worker is done, after the view.
    std::vector<std::function<void()>> onReady;
};

std::shared_ptr<Preparation>& Prepared() {
    static std::shared_ptr<Preparation> prepared;
    return prepared;
}

// Without a data folder the result stays empty, rather than becoming a relative "paintings" path.
std::filesystem::path DefaultSaveFolder() {
    return Paths::dataFolder().empty() ? std::filesystem::path()
                                       : Paths::dataFolder() / kPaintingsFolder;
}

// top over an opaque pixel, in place; straight alpha, top neither clear nor opaque.
inline void BlendOverOpaque(const uint8_t* top, uint8_t* under) {
    const unsigned alpha = top[3];
    for (int c = 0; c < 3; ++c) {
        // Adding 127 rounds to the nearest value. Black at alpha 128 over white gives (0 * 128 +
        // 255 * 127 + 127) / 255 = 127. The fourth byte of under is left alone, so an opaque pixel
        // stays opaque.
        under[c] = static_cast<uint8_t>((top[c] * alpha + under[c] * (255 - alpha) + 127) / 255);
    }
}

// The page's pixels in the box (x, y from the top-left corner, right and bottom outside) as
// they are seen: white, the paint over it, the outline over both. Rows of the box go to out,
// stride bytes apart.
void ComposeOnWhite(const PaintLayer& layer, const Texture* outline, const TexelBox& box,
                    uint8_t* out, size_t stride) {
    const int width = box.right - box.left;
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    for (int y = box.top; y < box.bottom; ++y) {
        const uint8_t* paint = layer.Row(y) + static_cast<size_t>(box.left) * 4;
        // The outline is indexed with the page's own coordinates, so the caller must pass one of
        // exactly the layer's size, or null for none.
        const uint8_t* lines = outline
                                   ? outline->pixels().data() +
                                         (static_cast<size_t>(y) * outline->width() + box.left) * 4
                                   : nullptr;
        uint8_t* target = out + static_cast<size_t>(y - box.top) * stride;
        for (int x = 0; x < width; ++x, paint += 4, target += 4) {
            const unsigned lineAlpha = lines ? lines[x * 4 + 3] : 0;
            // Most of a page is bare paper or solid line, which need no arithmetic.
            if (lineAlpha == 255) {
                // All four bytes are copied, alpha 255 included; with the white start below, this
                // makes every pixel written opaque, as BlendOverOpaque needs.
                std::memcpy(target, lines + x * 4, 4);
                continue;
            }
            const unsigned paintAlpha = paint[3];
            if (paintAlpha == 255) {
                std::memcpy(target, paint, 4);
            } else {
                std::memcpy(target, kWhite, 4);
                if (paintAlpha != 0) {
                    BlendOverOpaque(paint, target);
                }
            }
            if (lineAlpha != 0) {
                BlendOverOpaque(lines + x * 4, target);
            }
        }
    }
}

// The outline laid over opaque pixels of the page's size, rows stride bytes apart.
void LayOutline(const Texture& outline, uint8_t* pixels, size_t stride) {
    // Both pointers advance together, so pixels must have the outline's width and height; only the
    // stride may differ.
    const uint8_t* lines = outline.pixels().data();
    for (int y = 0; y < outline.height(); ++y) {
        uint8_t* target = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < outline.width(); ++x, lines += 4, target += 4) {
            if (lines[3] == 255) {
                std::memcpy(target, lines, 4);
            } else if (lines[3] != 0) {
                BlendOverOpaque(lines, target);
            }
        }
    }
}

}  // namespace

void PaintCanvasView::SelectPage(std::shared_ptr<AdvancedPageConfig> page) {
    // A preparation for another page is let go here, but its worker holds its own reference and
    // runs to the end. One for the same page is kept, so selecting a page again does not waste it.
    if (Prepared() && Prepared()->page != page) {
        Prepared().reset();
    }
    Selected() = std::move(page);
}

std::shared_ptr<AdvancedPageConfig> PaintCanvasView::SelectedPage() {
    return Selected();
}

void PaintCanvasView::ClearSelectedPage() {
    Selected().reset();
    Prepared().reset();
}

void PaintCanvasView::PrepareSelectedPage(std::function<void()> ready) {
    const std::shared_ptr<AdvancedPageConfig>& page = Selected();
    // With no page, or with either texture absent, nothing is prepared and ready is told at once,
    // so a caller waiting on it is not held up.
    if (!page || !page->OutlineTexture() || !page->RegionTexture()) {
        if (ready) {
            ready();
        }
        return;
    }
    const std::shared_ptr<Preparation>& before = Prepared();
    // The same request made twice shares one preparation. Textures are compared by pointer, so a
    // page whose textures were replaced is prepared again.
    if (before && before->page == page && before->outline == page->OutlineTexture() &&
        before->region == page->RegionTexture() && before->folder == DefaultSaveFolder()) {
        // If the worker has finished, ready runs now; otherwise it joins the list that is told
        // when the page arrives.
        if (ready && before->opened) {
            ready();
        } else if (ready) {
            before->onReady.push_back(std::move(ready));
        }
        return;
    }
    // The values follow the order of Preparation's fields; a field added or moved there must be
    // matched here.
    auto preparation = std::make_shared<Preparation>(Preparation{page,
                                                                 page->OutlineTexture(),
                                                                 page->RegionTexture(),
                                                                 DefaultSaveFolder(),
                                                                 nullptr,
                                                                 nullptr,
                                                                 {}});
    if (ready) {
        preparation->onReady.push_back(std::move(ready));
    }
    Prepared() = preparation;
    // The id is copied on the main thread, and the worker reads just the outline, region and
    // folder, which do not change after this point. The remaining fields are touched on the main
    // thread alone, so no lock is needed.
    WorkerPool::RunFirst([preparation, id = page->UniqueId] {
        auto opened = std::make_shared<PaintCanvas::OpenedPage>(
            PaintCanvas::Open(preparation->outline, preparation->region, id, preparation->folder));
        MainThreadQueue::Post([preparation, opened] {
            // onOpened is set if TakePrepared claimed the page before the worker finished.
            // Otherwise the result waits in opened for a later view.
            if (preparation->onOpened) {
                preparation->onOpened(std::move(*opened));
            } else {
                preparation->opened = opened;
            }
            // The list is moved out before the calls, so a callback cannot disturb the loop and
            // each one is told once.
            for (std::function<void()>& ready : std::exchange(preparation->onReady, {})) {
                ready();
            }
        });
    });
}

void PaintCanvasView::Start() {
    // A page set before Start wins over the selected one.
    if (page_ || !SelectedPage()) {
        return;
    }
    if (useWorkers) {
        if (!TakePrepared(SelectedPage())) {
            OpenOnWorker(SelectedPage());
        }
    } else {
        SetPageConfig(SelectedPage());
    }
}

// PrepareSelectedPage uses the default folder, so a view with a different saveFolder fails the
// match in TakePrepared and opens the page itself.
std::filesystem::path PaintCanvasView::SaveFolder() const {
    return saveFolder.empty() ? DefaultSaveFolder() : saveFolder;
}

void PaintCanvasView::SetPageConfig(std::shared_ptr<AdvancedPageConfig> page) {
    if (!page) {
        Log::Error("PaintCanvasView: there is no page to open");
        return;
    }
    // Makes any opening still under way stale. If a worker was started as opening 1, this raises
    // the count to 2, and the late result is dropped because 1 no longer matches.
    ++openings_;
    auto opened = PaintCanvas::Open(page->OutlineTexture(), page->RegionTexture(), page->UniqueId,
                                    SaveFolder());
    Show(std::move(page), std::move(opened));
}

void PaintCanvasView::OpenOnWorker(std::shared_ptr<AdvancedPageConfig> page) {
    const uint64_t opening = ++openings_;
    // Everything the worker needs is read from the page here on the calling thread, so the page
    // config is not read from the worker.
    auto outline = page->OutlineTexture();
    auto region = page->RegionTexture();
    std::string id = page->UniqueId;
    // The screen shows nothing until this is done; loads queued by other screens can wait.
    WorkerPool::RunFirst([self = Ref<PaintCanvasView>(this), opening, page = std::move(page),
                          outline = std::move(outline), region = std::move(region),
                          id = std::move(id), folder = SaveFolder()]() mutable {
        auto opened = std::make_shared<PaintCanvas::OpenedPage>(
            PaintCanvas::Open(std::move(outline), std::move(region), std::move(id), folder));
        MainThreadQueue::Post([self, opening, page = std::move(page), opened] {
            // Runs on the main thread, where both the view's existence and its opening number are
            // checked before the page is shown.
            if (PaintCanvasView* view = self.Get(); view && view->openings_ == opening) {
                view->Show(page, std::move(*opened));
            }
        });
    });
}

bool PaintCanvasView::TakePrepared(const std::shared_ptr<AdvancedPageConfig>& page) {
    std::shared_ptr<Preparation> preparation = Prepared();
    // Any mismatch leaves the preparation in place and returns false; Start then falls back to
    // OpenOnWorker.
    if (!preparation || preparation->page != page ||
        preparation->outline != page->OutlineTexture() ||
        preparation->region != page->RegionTexture() || preparation->folder != SaveFolder()) {
        return false;
    }
    // Each preparation opens one view.
    Prepared().reset();
    const uint64_t opening = ++openings_;
    // A finished page is shown within this call. For an unfinished one true is returned as well,
    // and the page appears later through onOpened, so true means claimed and not yet necessarily
    // visible.
    if (preparation->opened) {
        Show(page, std::move(*preparation->opened));
        return true;
    }
    preparation->onOpened = [self = Ref<PaintCanvasView>(this), opening,
                             page](PaintCanvas::OpenedPage opened) {
        if (PaintCanvasView* view = self.Get(); view && view->openings_ == opening) {
            view->Show(page, std::move(opened));
        }
    };
    return true;
}

void PaintCanvasView::Show(std::shared_ptr<AdvancedPageConfig> page,
                           PaintCanvas::OpenedPage opened) {
    // The stroke is ended while the old page is still in the canvas, so its last point is mapped
    // with the old page's size and lands on the old page.
    if (pointer_) {
        EndStroke(lastScreen_);
    }
    // Copied before opened is moved into the canvas on the next line.
    outline_ = opened.outline;
    canvas_.SetPage(std::move(opened));
    page_ = page;
    // Keeps the selection in step with what is shown, which also drops a preparation made for some
    // other page.
    SelectPage(std::move(page));
}

void PaintCanvasView::Undo() {
    canvas_.Undo();
}

void PaintCanvasView::Redo() {
    canvas_.Redo();
}

void PaintCanvasView::Clear() {
    canvas_.Clear();
}

void PaintCanvasView::OnApplicationPause(bool paused) {
    // Pausing is handled like quitting, so unsaved paint is written before the app goes to the
    // background.
    if (paused) {
        OnApplicationQuit();
    }
}

void PaintCanvasView::OnApplicationQuit() {
    if (saves_) {
        // The process may end right after: a save under way must reach the disk first.
        std::unique_lock lock(saves_->mutex);
        // The count is lowered on the worker itself, not in the callback posted to the main
        // thread, so this wait does not depend on the main thread's queue being run.
        saves_->done.wait(lock, [this] { return saves_->writing == 0; });
    }
    if (page_ && canvas_.HasUnsavedChanges()) {
        static_cast<void>(Save());
    }
}

// Writes on the calling thread. onSaved is told of every outcome, including false when there is no
// page.
bool PaintCanvasView::Save() {
    bool saved = false;
    if (!page_) {
        Log::Error("PaintCanvasView: there is no page to save");
    } else {
        saved = canvas_.Save(page_->IconSavePath());
    }
    if (onSaved) {
        onSaved(saved);
    }
    return saved;
}

void PaintCanvasView::SaveThen(std::function<void(bool saved)> done) {
    // Without workers or a page the plain Save does the job, and done is called before this
    // returns, after onSaved.
    if (!useWorkers || !page_) {
        const bool saved = Save();
        if (done) {
            done(saved);
        }
        return;
    }
    // The pixels are taken now, so strokes drawn while the worker writes are not part of this
    // save.
    auto save = std::make_shared<PaintCanvas::PendingSave>(canvas_.TakeSave(page_->IconSavePath()));
    if (!saves_) {
        saves_ = std::make_shared<SavesInFlight>();
    }
    {
        // Counted before the task is queued; otherwise OnApplicationQuit could see zero while a
        // write was still waiting for a worker.
        std::lock_guard lock(saves_->mutex);
        ++saves_->writing;
    }
    WorkerPool::Run(
        [self = Ref<PaintCanvasView>(this), save, saves = saves_, done = std::move(done)] {
            std::string error = save->error;
            // An error recorded when the save was taken skips the writing and is passed on as the
            // reason.
            const bool saved = error.empty() && PaintCanvas::WriteSave(*save, error);
            {
                std::lock_guard lock(saves->mutex);
                --saves->writing;
            }
            saves->done.notify_all();
            MainThreadQueue::Post([self, save, saved, error, done] {
                PaintCanvasView* view = self.Get();
                // The view may have moved on to another page meanwhile.
                if (view && view->canvas_.PicturePath() == save->picture) {
                    view->canvas_.FinishSave(*save, saved, error);
                    if (view->onSaved) {
                        view->onSaved(saved);
                    }
                }
                if (done) {
                    done(saved);
                }
            });
        });
}

Routine PaintCanvasView::TakeScreenShot() {
    // The view may be destroyed while the routine waits for the end of the frame, so it is checked
    // through this reference before any member is used again.
    const Ref<Component> self(this);
    // Stays empty until a new image is stored, so an old path is not taken for this screenshot's
    // result.
    lastScreenshot_.clear();
    co_await EndOfFrame{};
    if (!self) {
        co_return;
    }
    if (!canvas_.hasPage()) {
        Log::Error("PaintCanvasView: there is no page to take a screenshot of");
        co_return;
    }
    // The image is made at the page's own size, not the size it has on screen.
    const PaintLayer& layer = canvas_.layer();
    const size_t stride = static_cast<size_t>(layer.width()) * 4;
    std::vector<uint8_t> pixels(stride * layer.height());
    const bool lined =
        outline_ && outline_->width() == layer.width() && outline_->height() == layer.height();
    // The stars twinkle on the paint, under the lines, as on the screen.
    ComposeOnWhite(layer, nullptr, {0, 0, layer.width(), layer.height()}, pixels.data(), stride);
    GlitterOverlay glitter;
    if (glitter.Update(canvas_.glitter(), Time::time(), glitterDownSample)) {
        GlitterStars::Stamp(*glitter.texture(), canvas_.glitter().scale() * glitter.cellsPerPixel(),
                            pixels.data(), layer.width(), layer.height(), stride);
    }
    // Drawn last and separately, since the stars had to go between paint and lines.
    if (lined) {
        LayOutline(*outline_, pixels.data(), stride);
    }
    std::string error;
    const std::vector<uint8_t> png =
        PngWriter::Encode({layer.width(), layer.height(), 4, pixels, true}, error);
    std::filesystem::path path;
    // Failure to encode leaves path empty, just as failure to store does, so the one check below
    // handles both.
    if (!png.empty()) {
        path = Gallery::SaveImage(png, kScreenshotAlbum, kScreenshotName, error);
    }
    if (path.empty()) {
        Log::Error("PaintCanvasView: the screenshot was not saved: " + error);
        co_return;
    }
    lastScreenshot_ = path;
}

Rect PaintCanvasView::PageScreenRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) {
        return {};
    }
    const Rect area = rect->WorldRect();
    const float pageWidth = static_cast<float>(canvas_.layer().width());
    const float pageHeight = static_cast<float>(canvas_.layer().height());
    Rect fitted = area;
    if (pageWidth > 0 && pageHeight > 0 && area.width > 0 && area.height > 0) {
        // The smaller scale fits the whole page and the rest is split evenly. A 1000 x 500 page in
        // an 800 x 600 area at (0, 0) gets scale 0.8, so it is 800 x 400 and starts at y = 100.
        const float scale = std::min(area.width / pageWidth, area.height / pageHeight);
        fitted.width = pageWidth * scale;
        fitted.height = pageHeight * scale;
        fitted.x = area.x + (area.width - fitted.width) / 2;
        fitted.y = area.y + (area.height - fitted.height) / 2;
    }
    // Whole pixels, so that the picture is drawn texel for pixel where the pointer maps to it.
    const float left = std::round(fitted.x);
    const float bottom = std::round(fitted.y);
    // The edges are rounded and the size taken from them, instead of rounding the size. With x =
    // 10.4 and width 100.3 the edges are 10 and 111, so the width is 101.
    return {left, bottom, std::round(fitted.x + fitted.width) - left,
            std::round(fitted.y + fitted.height) - bottom};
}

Vector2 PaintCanvasView::ScreenToPage(Vector2 screenPoint) const {
    const Rect rect = PageScreenRect();
    // Written as a negation so that a NaN size is refused too, not just zero or negative ones.
    if (!(rect.width > 0) || !(rect.height > 0)) {
        return {};
    }
    // Screen y grows upward and page y downward, hence the flip. For a 1000 x 500 page shown at
    // (0, 100) with size 800 x 400, the screen point (400, 500) becomes page (500, 0), on the top
    // edge. Points outside the picture are not clamped.
    return {(screenPoint.x - rect.x) * static_cast<float>(canvas_.layer().width()) / rect.width,
            (rect.y + rect.height - screenPoint.y) * static_cast<float>(canvas_.layer().height()) /
                rect.height};
}

Vector2 PaintCanvasView::PageToScreen(Vector2 pagePoint) const {
    const Rect rect = PageScreenRect();
    const int width = canvas_.layer().width();
    const int height = canvas_.layer().height();
    if (width <= 0 || height <= 0) {
        return {rect.x, rect.y};
    }
    // The inverse of ScreenToPage: in the same example page (500, 0) goes back to screen (400,
    // 500).
    return {rect.x + pagePoint.x * rect.width / static_cast<float>(width),
            rect.y + rect.height - pagePoint.y * rect.height / static_cast<float>(height)};
}

void PaintCanvasView::OnPointerDown(PointerEventData& event) {
    // One pointer paints at a time; others are ignored until this one is released.
    if (pointer_ || !canvas_.hasPage()) {
        return;
    }
    pointer_ = event.pointerId;
    lastScreen_ = event.position;
    downFrame_ = Time::frameCount();
    // The brush is read once per press, so a change to lineConfig during a stroke takes effect
    // with the next one.
    canvas_.SetLine(lineConfig ? *lineConfig : LineConfig{});
    canvas_.PointerDown(ScreenToPage(event.position));
    if (onStrokeBegan) {
        onStrokeBegan(event.position);
    }
}

void PaintCanvasView::OnDrag(PointerEventData& event) {
    // A frame whose moves were already taken from the input gives them only once.
    if (!pointer_ || event.pointerId != *pointer_ || inputFrame_ == Time::frameCount()) {
        return;
    }
    // Tells Update that this frame's movement is already drawn. Together with inputFrame_ it
    // ensures that a frame's moves come from OnDrag or from the raw events, not both.
    dragFrame_ = Time::frameCount();
    Move(event.position);
}

void PaintCanvasView::OnPointerUp(PointerEventData& event) {
    if (pointer_ && event.pointerId == *pointer_) {
        EndStroke(event.position);
    }
}

void PaintCanvasView::Update() {
    const uint64_t frame = Time::frameCount();
    if (!pointer_ || dragFrame_ == frame) {
        return;
    }
    // In the frame of the down, only what came after it belongs to the stroke.
    bool after = downFrame_ != frame;
    const int pointer = *pointer_;
    // Listeners may reset the input; the frame's events are read from a copy.
    const std::vector<InputEvent> events = Input::frameEvents();
    for (const InputEvent& event : events) {
        // A listener to the moves may have ended the stroke.
        if (pointer_ != pointer) {
            break;
        }
        // Touch events are skipped, so a finger's moves reach the canvas through OnDrag.
        if (!event.isPointer() || event.fromTouch || event.pointerId != pointer) {
            continue;
        }
        if (event.type == InputEvent::Type::POINTER_DOWN) {
            after = true;
        } else if (event.type == InputEvent::Type::POINTER_UP) {
            // An up seen before the down belongs to an earlier press and is passed over; one after
            // it ends the stroke's moves. For up, down, move A, move B, up in the frame of the
            // down, A and B are drawn.
            if (after) {
                break;
            }
        } else if (after) {
            inputFrame_ = frame;
            Move(event.position);
        }
    }
}

void PaintCanvasView::OnDisable() {
    // Closes the stroke at its last known position, so a disabled view does not keep a pointer
    // captured.
    if (pointer_) {
        EndStroke(lastScreen_);
    }
}

void PaintCanvasView::Move(Vector2 screenPoint) {
    // Remembered for Show and OnDisable, which end a stroke without a pointer event to give a
    // position.
    lastScreen_ = screenPoint;
    canvas_.PointerMove(ScreenToPage(screenPoint));
    if (onStrokeMoved) {
        onStrokeMoved(screenPoint);
    }
}

void PaintCanvasView::EndStroke(Vector2 screenPoint) {
    // Cleared before the canvas and the listener are called, so a listener that disables the view
    // does not end the same stroke twice.
    pointer_.reset();
    lastScreen_ = screenPoint;
    canvas_.PointerUp(ScreenToPage(screenPoint));
    if (onStrokeEnded) {
        onStrokeEnded(screenPoint);
    }
}

void PaintCanvasView::RefreshPicture(int width, int height) {
    PaintLayer& layer = canvas_.layer();
    // Taking the rectangle clears the layer's record of it, so it must be used here. A new or
    // resized picture replaces it with the whole page.
    PixelRect dirty = layer.TakeDirty();
    if (!picture_ || picture_->width() != width || picture_->height() != height) {
        picture_ = std::make_shared<Texture>("paint", width, height);
        dirty = {0, 0, layer.width(), layer.height()};
    }
    if (dirty.empty()) {
        return;
    }
    // ComposeOnWhite reads the outline at page coordinates, so one of another size or with a
    // different number of bytes is left out.
    const Texture* outline = outline_ && outline_->width() == layer.width() &&
                                     outline_->height() == layer.height() &&
                                     outline_->pixels().size() == layer.pixels().size()
                                 ? outline_.get()
                                 : nullptr;
    // Picture pixel i samples the page at (i + 0.5) * step, between the two texels around it;
    // the pixels whose samples reach into the changed rectangle are made again, one spare on
    // each side.
    const double stepX = static_cast<double>(layer.width()) / width;
    const double stepY = static_cast<double>(layer.height()) / height;
    // For a page 1000 wide shown at 500, the step is 2. A change covering x 100 to 110 gives left
    // = 50 - 1 = 49 and right = 55 + 1 = 56. Pixel 49 samples at 99, between texels 98 and 99.
    const int left = std::clamp(static_cast<int>(std::floor(dirty.x / stepX)) - 1, 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(dirty.y / stepY)) - 1, 0, height);
    const int right =
        std::clamp(static_cast<int>(std::ceil((dirty.x + dirty.width) / stepX)) + 1, left, width);
    const int bottom =
        std::clamp(static_cast<int>(std::ceil((dirty.y + dirty.height) / stepY)) + 1, top, height);
    if (right <= left || bottom <= top) {
        return;
    }
    std::vector<uint8_t>& pixels = picture_->MutablePixels({left, top, right - left, bottom - top});
    const size_t stride = static_cast<size_t>(width) * 4;
    // MutablePixels returns the whole picture's buffer even though a rectangle was named, so the
    // start of the patch is computed here.
    uint8_t* first =
        pixels.data() + static_cast<size_t>(top) * stride + static_cast<size_t>(left) * 4;
    if (width == layer.width() && height == layer.height()) {
        // Texel for pixel: the page is composed straight into the picture.
        ComposeOnWhite(layer, outline, {left, top, right, bottom}, first, stride);
        return;
    }
    const auto firstTexel = [](double position, int count) {
        // Texel centers lie at halves, so subtracting 0.5 finds the left or upper of the two
        // texels blended. Position 99 gives floor(98.5) = 98.
        return std::clamp(static_cast<int>(std::floor(position - 0.5)), 0, count - 1);
    };
    const TexelBox source{
        firstTexel((left + 0.5) * stepX, layer.width()),
        firstTexel((top + 0.5) * stepY, layer.height()),
        std::min(firstTexel((right - 0.5) * stepX, layer.width()) + 2, layer.width()),
        std::min(firstTexel((bottom - 0.5) * stepY, layer.height()) + 2, layer.height())};
    const int sourceWidth = source.right - source.left;
    composed_.resize(static_cast<size_t>(sourceWidth) * (source.bottom - source.top) * 4);
    // The page is composed before it is scaled, so the resampler works on opaque pixels. Both
    // buffers are members so that their memory is reused from one stroke update to the next.
    ComposeOnWhite(layer, outline, source, composed_.data(), static_cast<size_t>(sourceWidth) * 4);
    // Sample positions are shifted to the box's own origin: 99 on the page becomes 99 - 98 = 1 in
    // composed_.
    const SampleGrid grid{static_cast<float>((left + 0.5) * stepX - source.left),
                          static_cast<float>((top + 0.5) * stepY - source.top),
                          static_cast<float>(stepX),
                          static_cast<float>(stepY),
                          right - left,
                          bottom - top};
    resampled_.resize(static_cast<size_t>(grid.width) * grid.height * 4);
    BilinearResampler::Resample(composed_.data(), sourceWidth,
                                {0, 0, sourceWidth, source.bottom - source.top}, grid,
                                resampled_.data());
    const size_t rowBytes = static_cast<size_t>(grid.width) * 4;
    // Copied row by row, because a row of the picture is usually longer than a row of the patch.
    for (int y = 0; y < grid.height; ++y) {
        std::memcpy(first + static_cast<size_t>(y) * stride,
                    resampled_.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
}

void PaintCanvasView::RefreshOutlinePicture(int width, int height) {
    const Texture* outline =
        outline_ && outline_->pixels().size() ==
                        static_cast<size_t>(outline_->width()) * outline_->height() * 4
            ? outline_.get()
            : nullptr;
    if (!outline || width <= 0 || height <= 0) {
        outlinePicture_.reset();
        outlinePictureOf_.reset();
        return;
    }
    // The weak reference recognises the outline without keeping it alive, and unlike a bare
    // address it cannot match a new texture placed where a freed one was.
    if (outlinePicture_ && outlinePictureOf_.lock() == outline_ &&
        outlinePicture_->width() == width && outlinePicture_->height() == height) {
        return;
    }
    outlinePictureOf_ = outline_;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (width == outline->width() && height == outline->height()) {
        pixels = outline->pixels();
    } else {
        const double stepX = static_cast<double>(outline->width()) / width;
        const double stepY = static_cast<double>(outline->height()) / height;
        BilinearResampler::Resample(
            outline->pixels().data(), outline->width(), {0, 0, outline->width(), outline->height()},
            {static_cast<float>(0.5 * stepX), static_cast<float>(0.5 * stepY),
             static_cast<float>(stepX), static_cast<float>(stepY), width, height},
            pixels.data());
    }
    // Unlike the paint picture, this keeps the outline's own alpha. Its samples start at half a
    // step, as in RefreshPicture, so the two line up pixel for pixel.
    outlinePicture_ = std::make_shared<Texture>("outline", width, height, std::move(pixels));
}

const std::shared_ptr<Texture>& PaintCanvasView::OutlinePicture() {
    // Uses the same rectangle as Draw, so the outline has the paint picture's size. The result is
    // null without a usable outline or a visible area.
    const Rect rect = PageScreenRect();
    RefreshOutlinePicture(std::max(0, static_cast<int>(rect.width)),
                          std::max(0, static_cast<int>(rect.height)));
    return outlinePicture_;
}

void PaintCanvasView::Draw(Renderer& renderer, float groupAlpha) {
    Color tint = color();
    tint.a *= groupAlpha;
    // Returning before RefreshPicture leaves the layer's changed area untaken, so it is still
    // brought up to date when the view is next drawn.
    if (!canvas_.hasPage() || tint.a <= 0) {
        return;
    }
    const Rect rect = PageScreenRect();
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Must come before the draw, as it creates picture_ when there is none or its size has
    // changed.
    RefreshPicture(width, height);
    // Corners run from bottom left to top left, top right and bottom right, with screen y upward.
    const std::array<Vector2, 4> corners{Vector2{rect.x, rect.y},
                                         {rect.x, rect.y + rect.height},
                                         {rect.x + rect.width, rect.y + rect.height},
                                         {rect.x + rect.width, rect.y}};
    renderer.DrawTexture(*picture_, {0, 0, width, height}, corners, tint);
}

}  // namespace engine
