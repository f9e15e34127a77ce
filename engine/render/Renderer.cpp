/*
 * Records the draws of a frame and composites them in software into a pixel buffer, repainting
 * only what differs from the frame before, then hands the repainted boxes to an SDL window unless
 * it runs headless. BeginFrame empties the lists, DrawTexture and FillQuad add to them through
 * Record, and Present, ReadPixels or SaveScreenshot trigger Composite. Commands and pictures are
 * parallel lists: index i in one belongs to index i in the other. Texture copies live in
 * uploaded_, and the addresses of its entries serve as native handles, picture references and
 * compositor keys, so an entry must not move while it exists. Open renderers form a chain through
 * previous_, by which a texture's former renderer is found.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/PngWriter.h"

namespace engine {
namespace {

// The renderer opened last and still open; the others hang behind it through previous_.
Renderer* instance = nullptr;
// Starts at 1 because 0 marks a closed renderer and a texture without a copy.
std::atomic<uint64_t> nextId{1};

SDL_Renderer* Native(void* renderer) {
    return static_cast<SDL_Renderer*>(renderer);
}

Rgba8 ToRgba(Color color) {
    const auto byte = [](float channel) {
        // Clamped first, as a value outside 0 to 1 would not fit the byte; 0.5 becomes 127.5 and
        // rounds to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The first pixel whose centre is on or past the edge, as the compositor covers them.
int Covered(float edge) {
    // An edge at 10.5 gives pixel 10, whose centre lies on it; an edge at 10.6 gives 11. Used for
    // both sides, this makes the right and bottom results exclusive.
    return CeilPixel(edge - 0.5f);
}

// Expects corners with y going down, as Record stores them. The strict comparisons also turn away
// mirrored, upside-down and zero-sized quads, which take the DrawQuad path instead.
bool Upright(const std::array<Vector2, 4>& c) {
    return c[0].x == c[1].x && c[2].x == c[3].x && c[1].y == c[2].y && c[0].y == c[3].y &&
           c[0].x < c[3].x && c[1].y < c[0].y;
}

// The copy's size: the texture's, shrunk with its aspect kept to fit the renderer's limit.
void FitSize(int width, int height, int limit, int& outWidth, int& outHeight) {
    if (width <= limit && height <= limit) {
        outWidth = width;
        outHeight = height;
        return;
    }
    // With a limit of 2048, 4096 x 1024 becomes 2048 x 512. The clamp keeps a very thin picture at
    // least one pixel thick: 5000 x 1 would otherwise round to a height of 0.
    const double scale = static_cast<double>(limit) / std::max(width, height);
    outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, limit);
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, limit);
}

// The pixels of a scaled-down copy that a rectangle of texture pixels touches.
PixelRect FittedArea(const Texture& texture, int width, int height, const PixelRect& rect) {
    const double scaleX = static_cast<double>(width) / texture.width();
    const double scaleY = static_cast<double>(height) / texture.height();
    // Rounded outwards so that partly touched pixels count: at half scale, x 3 with width 2 spans
    // 1.5 to 2.5 and gives pixels 1 and 2.
    const int left = std::clamp(static_cast<int>(std::floor(rect.x * scaleX)), 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(rect.y * scaleY)), 0, height);
    const int right =
        std::clamp(static_cast<int>(std::ceil((rect.x + rect.width) * scaleX)), left, width);
    const int bottom =
        std::clamp(static_cast<int>(std::ceil((rect.y + rect.height) * scaleY)), top, height);
    return {left, top, right - left, bottom - top};
}

// Fills an area of a scaled-down copy, each pixel from the texture pixel under its centre; out
// is the area's first pixel and rows are stride bytes apart.
void Fit(const Texture& texture, int width, int height, const PixelRect& area, uint8_t* out,
         size_t stride) {
    const double scaleX = static_cast<double>(width) / texture.width();
    const double scaleY = static_cast<double>(height) / texture.height();
    const std::vector<uint8_t>& pixels = texture.pixels();
    for (int y = area.y; y < area.y + area.height; ++y) {
        // At half scale, copy row 3 has its centre at 3.5 and reads texture row 7. The limit keeps
        // rounding in the division from stepping past the last row.
        const int sourceY = std::min(static_cast<int>((y + 0.5) / scaleY), texture.height() - 1);
        uint8_t* row = out + static_cast<size_t>(y - area.y) * stride;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const int sourceX = std::min(static_cast<int>((x + 0.5) / scaleX), texture.width() - 1);
            const size_t from = (static_cast<size_t>(sourceY) * texture.width() + sourceX) * 4;
            std::copy_n(pixels.data() + from, 4, row);
            row += 4;
        }
    }
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    Close();
}

Renderer* Renderer::Instance() {
    return instance;
}

// Looks a renderer up by id instead of keeping a pointer in the texture, so an id whose renderer
// has closed simply gives null. Id 0 matches none, since only open renderers are in the chain.
Renderer* Renderer::Find(uint64_t id) {
    for (Renderer* r = instance; r != nullptr; r = r->previous_) {
        if (r->id_ == id) {
            return r;
        }
    }
    return nullptr;
}

// Checks its arguments before touching any state, and undoes a partial start through Close. The
// renderer takes an id and joins the chain only after everything that can fail has succeeded.
bool Renderer::Open(const WindowOptions& options, std::string& error) {
    if (isOpen()) {
        error = "the renderer is already open";
        return false;
    }
    if (options.width <= 0 || options.height <= 0) {
        error = "the window size " + std::to_string(options.width) + "x" +
                std::to_string(options.height) + " is not positive";
        return false;
    }
    // A headless renderer makes no window, SDL renderer or screen texture; those pointers stay
    // null, and later code tests them rather than this flag.
    headless_ = options.headless;
    int width = options.width;
    int height = options.height;
    if (!headless_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        videoInitialized_ = true;
        window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            Close();
            return false;
        }
        auto* window = static_cast<SDL_Window*>(window_);
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        // Without an accelerated driver SDL's software one will do, since it only has to copy one
        // finished texture to the window.
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        // The output size replaces the requested one, because on high-density displays a window
        // can have more pixels than its size says.
        if (renderer_ == nullptr ||
            SDL_GetRendererOutputSize(Native(renderer_), &width, &height) != 0) {
            error = std::string("cannot make the renderer: ") + SDL_GetError();
            Close();
            return false;
        }
    }
    if (!MakeTarget(width, height, error)) {
        Close();
        return false;
    }
    open_ = true;
    maxTextureSize_ = kMaxTextureSize;
    id_ = nextId.fetch_add(1, std::memory_order_relaxed);
    previous_ = instance;
    instance = this;
    DeviceInfo::SetScreen(width_, height_);
    // Needs width_ and height_, which MakeTarget has set by now.
    ClearClip();
    return true;
}

// Makes the pixel buffer, its compositor and, with a window, the streaming texture that carries
// the pixels there. Open uses it first and OnResized again for each new size.
bool Renderer::MakeTarget(int width, int height, std::string& error) {
    if (screen_ != nullptr) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(screen_));
        screen_ = nullptr;
    }
    if (renderer_ != nullptr) {
        // RGBA32 means the byte order R, G, B, A on any machine, which is how target_ is laid out.
        screen_ = SDL_CreateTexture(Native(renderer_), SDL_PIXELFORMAT_RGBA32,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
        if (screen_ == nullptr) {
            error = std::string("cannot make the screen texture: ") + SDL_GetError();
            return false;
        }
    }
    width_ = width;
    height_ = height;
    target_.assign(static_cast<size_t>(width) * height * 4, 0);
    // The compositor holds a raw pointer into target_, so it is made anew whenever the buffer is
    // assigned.
    compositor_ = std::make_unique<SoftwareCompositor>(target_.data(), width, height, width * 4);
    // The new buffer shows none of the old draws, so there is nothing to compare with: the next
    // composite repaints everything and the next present sends all of it.
    shown_.clear();
    targetStale_ = true;
    windowStale_ = true;
    compositePending_ = true;
    return true;
}

// Also cleans up after an Open that failed halfway, so each resource is tested before it is freed.
// SDL objects go in reverse order of making: texture, renderer, window, video system.
void Renderer::Close() {
    for (auto& [texture, upload] : uploaded_) {
        static_cast<void>(upload);
        // The handle points into uploaded_, which is about to be emptied. A texture that now
        // belongs to another renderer keeps that one's handle. The keys are dereferenced here, so
        // a texture must live as long as its entry.
        if (texture->rendererId() == id_) {
            texture->SetNativeHandle(nullptr, 0);
        }
    }
    uploaded_.clear();
    commands_.clear();
    pictures_.clear();
    shown_.clear();
    compositor_.reset();
    target_.clear();
    target_.shrink_to_fit();
    if (screen_ != nullptr) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(screen_));
        screen_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(Native(renderer_));
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    if (videoInitialized_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInitialized_ = false;
    }
    Unlink();
    open_ = false;
    id_ = 0;
    width_ = 0;
    height_ = 0;
    clipEmpty_ = false;
    fullScreen_ = false;
}
// Renderers may close in any order: with C on top of B on top of A, closing B makes C point to A.
// One that never joined the chain is not found and changes nothing.
void Renderer::Unlink() {
    if (instance == this) {
        instance = previous_;
    } else {
        for (Renderer* r = instance; r != nullptr; r = r->previous_) {
            if (r->previous_ == this) {
                r->previous_ = previous_;
                break;
            }
        }
    }
    previous_ = nullptr;
}

bool Renderer::isOpen() const {
    return open_;
}

void Renderer::OnResized() {
    if (!open_ || renderer_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    // A window can report no area, for instance while minimized; the old target is kept then.
    if (SDL_GetRendererOutputSize(Native(renderer_), &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        return;
    }
    // At an unchanged size the target and the record of what it shows survive, so no full repaint
    // is forced.
    if (width != width_ || height != height_) {
        std::string error;
        if (!MakeTarget(width, height, error)) {
            Log::Error(error);
            return;
        }
    }
    ClearClip();
    DeviceInfo::SetScreen(width_, height_);
}

bool Renderer::fullScreen() const {
    if (window_ != nullptr) {
        // The desktop flag consists of several bits and shares one with plain full screen, so the
        // whole mask is compared.
        return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) &
                SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    return fullScreen_;
}

void Renderer::SetFullScreen(bool fullScreen) {
    if (window_ != nullptr) {
        if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                    fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        }
        return;
    }
    // Without a window the wish is only remembered, for fullScreen() to report.
    fullScreen_ = fullScreen;
}

// Starts a new list of draws; the counters are reset even while the renderer is closed.
void Renderer::BeginFrame(Color clear) {
    drawCalls_ = 0;
    uploads_ = 0;
    compositedPixels_ = 0;
    if (!open_) {
        return;
    }
    ClearClip();
    clear_ = ToRgba(clear);
    commands_.clear();
    pictures_.clear();
    // Set even before any draw, so that a frame without draws still wipes what the last one
    // showed.
    compositePending_ = true;
    compositor_->BeginFrame();
}

void Renderer::DrawTexture(Texture& texture, const PixelRect& source,
                           const std::array<Vector2, 4>& corners, Color tint) {
    if (!open_ || clipEmpty_ || texture.width() <= 0 || texture.height() <= 0) {
        return;
    }
    // The source is cut to the texture: x -8 with width 16 gives 0 to 8. The corners are not cut
    // with it.
    const float left = std::clamp(static_cast<float>(source.x), 0.0f, 1.0f * texture.width());
    const float top = std::clamp(static_cast<float>(source.y), 0.0f, 1.0f * texture.height());
    const float right =
        std::clamp(static_cast<float>(source.x) + source.width, left, 1.0f * texture.width());
    const float bottom =
        std::clamp(static_cast<float>(source.y) + source.height, top, 1.0f * texture.height());
    if (right <= left || bottom <= top) {
        return;
    }
    // Comes after all the early returns, so that a draw that cannot show anything makes no copy.
    Upload* upload = Prepare(texture);
    if (upload == nullptr) {
        return;
    }
    // A copy scaled down keeps the texture's proportions, so texels scale the same way.
    const float scaleX = static_cast<float>(upload->width) / texture.width();
    const float scaleY = static_cast<float>(upload->height) / texture.height();
    DrawCommand command;
    command.serial = upload->serial;
    command.version = upload->version;
    // A 4096-wide texture held in a 2048-wide copy turns 1000 to 2000 into 500 to 1000.
    command.area = {left * scaleX, top * scaleY, right * scaleX, bottom * scaleY};
    command.corners = corners;
    command.tint = ToRgba(tint);
    Record({&texture, upload}, command);
}

void Renderer::FillQuad(const std::array<Vector2, 4>& corners, Color color) {
    if (!open_ || clipEmpty_) {
        return;
    }
    DrawCommand command;
    command.corners = corners;
    command.tint = ToRgba(color);
    // The empty picture has a null upload, by which the later steps tell a solid quad from a
    // textured one.
    Record({}, command);
}

void Renderer::Record(const Picture& picture, const DrawCommand& made) {
    DrawCommand& command = commands_.emplace_back(made);
    const auto height = static_cast<float>(height_);
    for (Vector2& corner : command.corners) {
        // Callers count y from the bottom of the screen, the target from its top: at height 600, y
        // 100 becomes 500.
        corner.y = height - corner.y;
    }
    command.clip = clip_;
    // A fully transparent draw gets empty bounds and so is never painted, but it stays in the list
    // and counts as a draw call.
    command.bounds = command.tint.a == 0
                         ? TexelBox{}
                         : TexelBox::Intersection(PixelsAround(command.corners), clip_);
    pictures_.push_back(picture);
    compositePending_ = true;
    ++drawCalls_;
}

// Brings target_ up to date with the recorded draws. It may run several times in a frame, and does
// nothing unless something was recorded or released since the last run.
void Renderer::Composite() {
    if (!open_ || !compositePending_) {
        return;
    }
    compositePending_ = false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (pictures_[i].upload != nullptr) {
            // Read now rather than in Record, because a later draw of the same texture may have
            // updated the copy again.
            commands_[i].changed = pictures_[i].upload->changed;
        }
    }
    DamageRegion damage;
    // The clear colour shows wherever no draw covers it, which the comparison of draws cannot see,
    // so a new colour repaints everything.
    if (targetStale_ || clear_ != shownClear_) {
        damage.Add({0, 0, width_, height_});
    } else {
        FrameDiff::Damage(shown_, commands_, damage);
    }
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Picture& picture = pictures_[i];
        if (picture.upload != nullptr && Upright(commands_[i].corners)) {
            const DrawCommand& c = commands_[i];
            const Upload& upload = *picture.upload;
            // Done for every upright textured draw, whether or not it lies in a damaged box, and
            // before the first box is painted.
            compositor_->Keep(
                {&upload,
                 upload.fitted.empty() ? picture.texture->pixels().data() : upload.fitted.data(),
                 upload.width, upload.height, upload.opaque},
                c.area, {c.corners[1].x, c.corners[1].y, c.corners[3].x, c.corners[3].y});
        }
    }
    for (const TexelBox& box : damage.boxes()) {
        const TexelBox held = TexelBox::Intersection(box, {0, 0, width_, height_});
        if (held.empty()) {
            continue;
        }
        if (!Hides(held)) {
            compositor_->Fill(held, clear_);
        }
        // List order is painting order, so later draws land on top. The bounds only decide whether
        // a draw matters to this box; the clip is what limits its pixels.
        for (size_t i = 0; i < commands_.size(); ++i) {
            const TexelBox clip = TexelBox::Intersection(commands_[i].bounds, held);
            if (!clip.empty()) {
                Draw(i, TexelBox::Intersection(commands_[i].clip, held));
            }
        }
        compositedPixels_ += held.area();
        // Gathered across composites until SendToWindow, since ReadPixels or a release may
        // composite before the frame is presented.
        windowDamage_.Add(held);
    }
    // Copied, not moved: the frame may still receive draws, and the next composite then paints
    // from the full list again.
    shown_ = commands_;
    shownClear_ = clear_;
    targetStale_ = false;
    for (auto& [texture, upload] : uploaded_) {
        static_cast<void>(texture);
        // Changes are counted from this composite on, matching the versions just stored in shown_.
        upload.changed = {};
    }
}

// Tells whether clearing the box can be skipped. Only the first draw whose bounds meet the box is
// judged, so a false answer may merely cost a needless fill, while a wrong true would leave old
// pixels showing.
bool Renderer::Hides(const TexelBox& box) const {
    for (size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& command = commands_[i];
        if (TexelBox::Intersection(command.bounds, box).empty()) {
            continue;
        }
        // The first draw there covers all of it with full alpha, as a background does.
        const Upload* upload = pictures_[i].upload;
        const std::array<Vector2, 4>& c = command.corners;
        if (upload == nullptr ? command.tint.a != 255
                              : !upload->opaque || command.tint != Rgba8{} || !Upright(c)) {
            return false;
        }
        // Edges at 10.4 and 20.4 give 10 and 20, so pixels 10 to 19 are covered. The bounds would
        // not do here, as they reach a pixel further than the quad.
        const TexelBox covered{Covered(c[1].x), Covered(c[1].y), Covered(c[3].x), Covered(c[3].y)};
        return Upright(c) &&
               TexelBox::Intersection(TexelBox::Intersection(covered, command.clip), box) == box;
    }
    return false;
}

void Renderer::Draw(size_t index, const TexelBox& clip) {
    const DrawCommand& command = commands_[index];
    const Picture& picture = pictures_[index];
    if (picture.upload == nullptr) {
        compositor_->DrawQuad(nullptr, {}, command.corners, clip, command.tint);
        return;
    }
    const Upload& upload = *picture.upload;
    // A copy at full size has no pixels of its own and reads the texture's, so the texture must
    // still exist when its draws are composited. The upload's address is the key that Keep and
    // Forget use too.
    const CompositorSource source{
        &upload, upload.fitted.empty() ? picture.texture->pixels().data() : upload.fitted.data(),
        upload.width, upload.height, upload.opaque};
    const std::array<Vector2, 4>& c = command.corners;
    if (Upright(c)) {
        compositor_->Draw(source, command.area, {c[1].x, c[1].y, c[3].x, c[3].y}, clip,
                          command.tint);
        return;
    }
    compositor_->DrawQuad(&source, command.area, c, clip, command.tint);
}

void Renderer::SetClip(const Rect& screenRect) {
    if (!open_) {
        return;
    }
    // The rectangle counts y from the bottom: at height 600, y 100 with height 50 gives bottom 100
    // and top 150, stored as rows 450 to 500.
    const int left = std::max(0, static_cast<int>(std::lround(screenRect.x)));
    const int bottom = std::max(0, static_cast<int>(std::lround(screenRect.y)));
    const int right =
        std::min(width_, static_cast<int>(std::lround(screenRect.x + screenRect.width)));
    const int top =
        std::min(height_, static_cast<int>(std::lround(screenRect.y + screenRect.height)));
    clipEmpty_ = right <= left || top <= bottom;
    // clip_ keeps its former value, but clipEmpty_ makes DrawTexture and FillQuad drop their draws
    // until another clip is set.
    if (clipEmpty_) {
        return;
    }
    clip_ = {left, height_ - top, right, height_ - bottom};
}

void Renderer::ClearClip() {
    clipEmpty_ = false;
    clip_ = {0, 0, width_, height_};
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!open_) {
        return false;
    }
    // Includes the draws recorded so far, even in the middle of a frame; rows run from the top.
    Composite();
    rgba = target_;
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    if (!open_) {
        error = "the renderer is not open";
        return false;
    }
    Composite();
    return PngWriter::Write(path, width_, height_, target_, error);
}

void Renderer::Present() {
    if (open_) {
        Composite();
        SendToWindow();
    }
    // Counts while closed too. Idle textures are released only after the composite, which may
    // still read them.
    ++frames_;
    ReleaseIdleTextures();
}

void Renderer::SendToWindow() {
    // An unchanged frame is not presented again, so presentedFrames_ can fall behind frames_.
    // Without a window the damage is dropped, or it would pile up.
    if (screen_ == nullptr || (windowDamage_.empty() && !windowStale_)) {
        windowDamage_.Clear();
        return;
    }
    auto* screen = static_cast<SDL_Texture*>(screen_);
    if (windowStale_) {
        SDL_UpdateTexture(screen, nullptr, target_.data(), width_ * 4);
    } else {
        for (const TexelBox& box : windowDamage_.boxes()) {
            const SDL_Rect rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
            // In a target 800 wide, a box at left 10, top 2 starts at byte (1600 + 10) * 4 = 6440.
            // The pitch stays that of a full target row.
            const size_t offset = (static_cast<size_t>(box.top) * width_ + box.left) * 4;
            SDL_UpdateTexture(screen, &rect, target_.data() + offset, width_ * 4);
        }
    }
    // The whole texture is drawn even for a small change, because SDL does not promise to keep the
    // back buffer after a present.
    SDL_RenderCopy(Native(renderer_), screen, nullptr, nullptr);
    SDL_RenderPresent(Native(renderer_));
    windowDamage_.Clear();
    windowStale_ = false;
    ++presentedFrames_;
}

// Returns this renderer's copy of the texture, made or brought up to date first. The pointer holds
// until the copy is released.
Renderer::Upload* Renderer::Prepare(Texture& texture) {
    if (texture.rendererId() != id_ || texture.nativeHandle() == nullptr) {
        // A texture has a single handle, so its former renderer composites its waiting draws and
        // lets go before a new copy takes the handle over.
        if (Renderer* other = Find(texture.rendererId())) {
            other->Release(texture);
        }
        if (!Create(texture)) {
            return nullptr;
        }
    }
    const auto found = uploaded_.find(&texture);
    if (found == uploaded_.end()) {
        return nullptr;
    }
    if (texture.dirty()) {
        Update(texture, found->second, *texture.dirty());
        texture.ClearDirty();
    }
    // Restarts the idle count that ReleaseIdleTextures checks.
    found->second.lastDrawnFrame = frames_;
    return &found->second;
}

bool Renderer::Create(Texture& texture) {
    Upload upload;
    FitSize(texture.width(), texture.height(), maxTextureSize_, upload.width, upload.height);
    // A fresh serial keeps draws of this copy from matching those of an earlier one, even if it
    // lands at the same address.
    upload.serial = nextSerial_++;
    Upload& made = uploaded_[&texture] = std::move(upload);
    // Taken from the map's entry, not from the local upload, whose address ends with this call.
    texture.SetNativeHandle(&made, id_);
    Update(texture, made, {0, 0, texture.width(), texture.height()});
    texture.ClearDirty();
    return true;
}

void Renderer::Update(Texture& texture, Upload& upload, const PixelRect& rect) {
    ++uploads_;
    const bool scaled = upload.width != texture.width() || upload.height != texture.height();
    const PixelRect area = scaled ? FittedArea(texture, upload.width, upload.height, rect) : rect;
    if (area.empty()) {
        return;
    }
    const size_t offset = (static_cast<size_t>(area.y) * upload.width + area.x) * 4;
    const size_t pitch = static_cast<size_t>(upload.width) * 4;
    const uint8_t* copy = texture.pixels().data();
    if (scaled) {
        // The first call covers the whole texture and sizes the buffer; later ones keep the size
        // and overwrite only their area.
        upload.fitted.resize(pitch * upload.height);
        Fit(texture, upload.width, upload.height, area, upload.fitted.data() + offset, pitch);
        copy = upload.fitted.data();
    }
    const TexelBox box{area.x, area.y, area.x + area.width, area.y + area.height};
    // A change to part of the copy can only keep it opaque; becoming opaque needs all of it.
    const bool whole = area == PixelRect{0, 0, upload.width, upload.height};
    upload.opaque = (whole || upload.opaque) && SoftwareCompositor::Opaque(copy, upload.width, box);
    upload.changed = TexelBox::Union(upload.changed, box);
    // This is how FrameDiff notices new pixels in a draw that has not moved.
    ++upload.version;
    if (compositor_) {
        // What the compositor holds under this key was made from the old pixels.
        compositor_->Forget(&upload);
    }
}

void Renderer::Release(Texture& texture) {
    const auto found = uploaded_.find(&texture);
    if (found == uploaded_.end()) {
        return;
    }
    // Draws waiting to be composited may read the texture's pixels.
    Composite();
    if (compositor_) {
        // Must precede the erase below, which frees the address used as the key.
        compositor_->Forget(&found->second);
    }
    // The frame's draws of it go with it; the next composite repaints where they were.
    for (size_t i = pictures_.size(); i-- > 0;) {
        if (pictures_[i].upload == &found->second) {
            pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(i));
            commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
            compositePending_ = true;
        }
    }
    uploaded_.erase(found);
    texture.SetNativeHandle(nullptr, 0);
}

void Renderer::ReleaseIdleTextures() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        Upload& upload = it->second;
        // With a limit of 100, a copy last drawn in frame 10 stays at 109 and goes when frames_
        // reaches 110.
        if (upload.lastDrawnFrame + kIdleFramesBeforeRelease > frames_) {
            ++it;
            continue;
        }
        if (compositor_) {
            compositor_->Forget(&upload);
        }
        // The handle is cleared while the entry still gives the texture; the next draw then makes
        // a new copy.
        it->first->SetNativeHandle(nullptr, 0);
        it = uploaded_.erase(it);
    }
}

}  // namespace engine
