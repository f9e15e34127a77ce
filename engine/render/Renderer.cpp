#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/PngWriter.h"

namespace engine {
namespace {

Renderer* instance = nullptr;
std::atomic<uint64_t> nextId{1};

// The software renderer reports no limit; this keeps its copies to a sane size.
constexpr int kUnreportedMaxTextureSize = 8192;

// SDL 2.26's software renderer overflows, and crashes, on a triangle whose doubled area passes
// 2^20 square pixels (a turned picture about a thousand pixels across), so bigger turned quads
// are drawn as a grid of cells no longer than this on a side.
constexpr float kMaxCellSide = 512;
constexpr int kMaxCellsAlong = 64;

int CellsAlong(Vector2 side) {
    const float length = std::hypot(side.x, side.y);
    if (!(length > kMaxCellSide)) {
        return 1;
    }
    return std::min(kMaxCellsAlong, static_cast<int>(std::ceil(length / kMaxCellSide)));
}

// The point at s along the bottom edge and t up the left one, of a quad given bottom-left,
// top-left, top-right, bottom-right.
Vector2 Bilinear(const std::array<Vector2, 4>& q, float s, float t) {
    return q[0] + (q[3] - q[0]) * s + (q[1] - q[0]) * t + (q[0] - q[1] + q[2] - q[3]) * (s * t);
}

SDL_Renderer* Native(void* renderer) {
    return static_cast<SDL_Renderer*>(renderer);
}

SDL_Color ToSdl(Color color) {
    const auto byte = [](float channel) {
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The copy's size: the texture's, shrunk with its aspect kept to fit the renderer's limit.
void FitSize(int width, int height, int limit, int& outWidth, int& outHeight) {
    if (width <= limit && height <= limit) {
        outWidth = width;
        outHeight = height;
        return;
    }
    const double scale = static_cast<double>(limit) / std::max(width, height);
    outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, limit);
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, limit);
}

// The pixels of a scaled-down copy that a rectangle of texture pixels touches.
PixelRect FittedArea(const Texture& texture, int width, int height, const PixelRect& rect) {
    const double scaleX = static_cast<double>(width) / texture.width();
    const double scaleY = static_cast<double>(height) / texture.height();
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

Renderer* Renderer::Find(uint64_t id) {
    for (Renderer* r = instance; r != nullptr; r = r->previous_) {
        if (r->id_ == id) {
            return r;
        }
    }
    return nullptr;
}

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
    headless_ = options.headless;
    if (headless_) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                              SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) {
            error = std::string("cannot make the offscreen target: ") + SDL_GetError();
            return false;
        }
        target_ = surface;
        renderer_ = SDL_CreateSoftwareRenderer(surface);
        if (renderer_ == nullptr) {
            error = std::string("cannot make the software renderer: ") + SDL_GetError();
            Close();
            return false;
        }
        compositor_ = std::make_unique<SoftwareCompositor>(static_cast<uint8_t*>(surface->pixels),
                                                           surface->w, surface->h, surface->pitch);
    } else {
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
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ == nullptr) {
            error = std::string("cannot make the renderer: ") + SDL_GetError();
            Close();
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(Native(renderer_), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    maxTextureSize_ = kUnreportedMaxTextureSize;
    if (SDL_GetRendererInfo(Native(renderer_), &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0) {
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    id_ = nextId.fetch_add(1, std::memory_order_relaxed);
    previous_ = instance;
    instance = this;
    OnResized();
    ClearClip();
    return true;
}

void Renderer::Close() {
    ReleaseTextures();
    compositor_.reset();
    driverPending_ = false;
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(Native(renderer_));
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    if (target_ != nullptr) {
        SDL_FreeSurface(static_cast<SDL_Surface*>(target_));
        target_ = nullptr;
    }
    if (videoInitialized_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInitialized_ = false;
    }
    Unlink();
    id_ = 0;
    width_ = 0;
    height_ = 0;
    clipEmpty_ = false;
    fullScreen_ = false;
}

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
    return renderer_ != nullptr;
}

void Renderer::OnResized() {
    if (renderer_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(Native(renderer_), &width, &height) != 0) {
        return;
    }
    width_ = width;
    height_ = height;
    DeviceInfo::SetScreen(width_, height_);
}

bool Renderer::fullScreen() const {
    if (window_ != nullptr) {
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
    fullScreen_ = fullScreen;
}

void Renderer::BeginFrame(Color clear) {
    drawCalls_ = 0;
    uploads_ = 0;
    if (renderer_ == nullptr) {
        return;
    }
    ClearClip();
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(Native(renderer_), c.r, c.g, c.b, c.a);
    SDL_RenderClear(Native(renderer_));
    driverPending_ = true;
    if (compositor_) {
        compositor_->BeginFrame();
    }
}

void Renderer::DrawTexture(Texture& texture, const PixelRect& source,
                           const std::array<Vector2, 4>& corners, Color tint) {
    if (renderer_ == nullptr || clipEmpty_ || texture.width() <= 0 || texture.height() <= 0) {
        return;
    }
    const float left = std::clamp(static_cast<float>(source.x), 0.0f, 1.0f * texture.width());
    const float top = std::clamp(static_cast<float>(source.y), 0.0f, 1.0f * texture.height());
    const float right =
        std::clamp(static_cast<float>(source.x) + source.width, left, 1.0f * texture.width());
    const float bottom =
        std::clamp(static_cast<float>(source.y) + source.height, top, 1.0f * texture.height());
    if (right <= left || bottom <= top) {
        return;
    }
    Upload* upload = Prepare(texture);
    if (upload == nullptr) {
        return;
    }
    if (compositor_ && Composite(texture, *upload, {left, top, right, bottom}, corners, tint)) {
        return;
    }
    if (upload->native == nullptr) {
        // A headless copy is made without the driver's texture, which starts from it here.
        if (!CreateNative(*upload)) {
            return;
        }
        const uint8_t* copy =
            upload->fitted.empty() ? texture.pixels().data() : upload->fitted.data();
        SDL_UpdateTexture(static_cast<SDL_Texture*>(upload->native), nullptr, copy,
                          upload->width * 4);
    }
    // Normalised coordinates hold for a copy that was scaled down as well.
    const float u0 = left / texture.width();
    const float u1 = right / texture.width();
    const float v0 = top / texture.height();
    const float v1 = bottom / texture.height();
    Geometry(upload->native, corners, {Vector2{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}}, tint);
}

bool Renderer::Composite(const Texture& texture, const Upload& upload, const FloatBox& source,
                         const std::array<Vector2, 4>& corners, Color tint) {
    const Vector2& bottomLeft = corners[0];
    const Vector2& topLeft = corners[1];
    const Vector2& topRight = corners[2];
    const Vector2& bottomRight = corners[3];
    const bool upright = bottomLeft.x == topLeft.x && topRight.x == bottomRight.x &&
                         topLeft.y == topRight.y && bottomLeft.y == bottomRight.y &&
                         bottomLeft.x < bottomRight.x && bottomLeft.y < topLeft.y;
    if (!upright) {
        return false;
    }
    if (driverPending_) {
        SDL_RenderFlush(Native(renderer_));
        driverPending_ = false;
    }
    const bool fitted = !upload.fitted.empty();
    const float scaleX = static_cast<float>(upload.width) / texture.width();
    const float scaleY = static_cast<float>(upload.height) / texture.height();
    const CompositorSource picture{&upload, fitted ? upload.fitted.data() : texture.pixels().data(),
                                   upload.width, upload.height, upload.opaque};
    const FloatBox area{source.left * scaleX, source.top * scaleY, source.right * scaleX,
                        source.bottom * scaleY};
    const auto height = static_cast<float>(height_);
    const FloatBox quad{bottomLeft.x, height - topLeft.y, bottomRight.x, height - bottomLeft.y};
    const SDL_Color c = ToSdl(tint);
    compositor_->Draw(picture, area, quad, clip_, {c.r, c.g, c.b, c.a});
    ++drawCalls_;
    return true;
}

void Renderer::FillQuad(const std::array<Vector2, 4>& corners, Color color) {
    if (renderer_ == nullptr || clipEmpty_) {
        return;
    }
    Geometry(nullptr, corners, {}, color);
}

void Renderer::Geometry(void* native, const std::array<Vector2, 4>& corners,
                        const std::array<Vector2, 4>& texCoords, Color color) {
    const SDL_Color c = ToSdl(color);
    const Vector2 across = corners[3] - corners[0];
    const Vector2 up = corners[1] - corners[0];
    // SDL copies an upright quad as a rectangle, whatever its size.
    const bool upright = (across.y == 0 && up.x == 0) || (across.x == 0 && up.y == 0);
    const int columns = upright ? 1 : CellsAlong(across);
    const int rows = upright ? 1 : CellsAlong(up);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const float s = static_cast<float>(column) / static_cast<float>(columns);
            const float t = static_cast<float>(row) / static_cast<float>(rows);
            const Vector2 position = Bilinear(corners, s, t);
            const Vector2 texCoord = Bilinear(texCoords, s, t);
            vertices.push_back({{position.x, static_cast<float>(height_) - position.y},
                                c,
                                {texCoord.x, texCoord.y}});
        }
    }
    // Each cell is split along its top-left to bottom-right diagonal: SDL's software renderer
    // draws an upright quad split that way as an exact rectangle copy, while its triangle path
    // samples up to a texel off.
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(6 * columns * rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int bottomLeft = row * (columns + 1) + column;
            const int topLeft = bottomLeft + columns + 1;
            indices.insert(indices.end(), {topLeft, topLeft + 1, bottomLeft + 1, bottomLeft + 1,
                                           bottomLeft, topLeft});
        }
    }
    SDL_RenderGeometry(Native(renderer_), static_cast<SDL_Texture*>(native), vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    driverPending_ = true;
    ++drawCalls_;
}

void Renderer::SetClip(const Rect& screenRect) {
    if (renderer_ == nullptr) {
        return;
    }
    const int left = std::max(0, static_cast<int>(std::lround(screenRect.x)));
    const int bottom = std::max(0, static_cast<int>(std::lround(screenRect.y)));
    const int right =
        std::min(width_, static_cast<int>(std::lround(screenRect.x + screenRect.width)));
    const int top =
        std::min(height_, static_cast<int>(std::lround(screenRect.y + screenRect.height)));
    // An empty clip is kept here instead of handing it to the driver, which may read an empty
    // rectangle as no clipping at all.
    clipEmpty_ = right <= left || top <= bottom;
    if (clipEmpty_) {
        return;
    }
    clip_ = {left, height_ - top, right, height_ - bottom};
    const SDL_Rect clip{left, height_ - top, right - left, top - bottom};
    SDL_RenderSetClipRect(Native(renderer_), &clip);
}

void Renderer::ClearClip() {
    clipEmpty_ = false;
    clip_ = {0, 0, width_, height_};
    if (renderer_ != nullptr) {
        SDL_RenderSetClipRect(Native(renderer_), nullptr);
    }
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (renderer_ == nullptr) {
        return false;
    }
    rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    return SDL_RenderReadPixels(Native(renderer_), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                width_ * 4) == 0;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) {
        error = renderer_ == nullptr ? "the renderer is not open"
                                     : std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return PngWriter::Write(path, width_, height_, rgba, error);
}

void Renderer::Present() {
    if (renderer_ != nullptr) {
        SDL_RenderPresent(Native(renderer_));
    }
    ++frames_;
    ReleaseIdleTextures();
}

Renderer::Upload* Renderer::Prepare(Texture& texture) {
    if (texture.rendererId() != id_ || texture.nativeHandle() == nullptr) {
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
    found->second.lastDrawnFrame = frames_;
    return &found->second;
}

bool Renderer::Create(Texture& texture) {
    Upload upload;
    FitSize(texture.width(), texture.height(), maxTextureSize_, upload.width, upload.height);
    // Headless runs draw upright quads from the pixels, so the driver's copy waits for a quad
    // that needs it.
    if (!headless_ && !CreateNative(upload)) {
        return false;
    }
    Upload& made = uploaded_[&texture] = std::move(upload);
    texture.SetNativeHandle(&made, id_);
    Update(texture, made, {0, 0, texture.width(), texture.height()});
    texture.ClearDirty();
    return true;
}

bool Renderer::CreateNative(Upload& upload) {
    SDL_Texture* native = SDL_CreateTexture(Native(renderer_), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, upload.width, upload.height);
    if (native == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    upload.native = native;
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
    if (headless_) {
        if (scaled) {
            upload.fitted.resize(pitch * upload.height);
            Fit(texture, upload.width, upload.height, area, upload.fitted.data() + offset, pitch);
            copy = upload.fitted.data();
        }
        // A change to part of the copy can only keep it opaque; becoming opaque needs all of it.
        const bool whole = area == PixelRect{0, 0, upload.width, upload.height};
        upload.opaque =
            (whole || upload.opaque) &&
            SoftwareCompositor::Opaque(copy, upload.width,
                                       {area.x, area.y, area.x + area.width, area.y + area.height});
        compositor_->Forget(&upload);
    }
    if (upload.native == nullptr) {
        return;
    }
    auto* native = static_cast<SDL_Texture*>(upload.native);
    const SDL_Rect target{area.x, area.y, area.width, area.height};
    if (!scaled || headless_) {
        SDL_UpdateTexture(native, &target, copy + offset, static_cast<int>(pitch));
        return;
    }
    const size_t areaPitch = static_cast<size_t>(area.width) * 4;
    std::vector<uint8_t> fitted(areaPitch * area.height);
    Fit(texture, upload.width, upload.height, area, fitted.data(), areaPitch);
    SDL_UpdateTexture(native, &target, fitted.data(), static_cast<int>(areaPitch));
}

void Renderer::Release(Texture& texture) {
    const auto found = uploaded_.find(&texture);
    if (found == uploaded_.end()) {
        return;
    }
    DestroyCopy(found->second);
    uploaded_.erase(found);
    texture.SetNativeHandle(nullptr, 0);
}

void Renderer::DestroyCopy(Upload& upload) {
    if (compositor_) {
        compositor_->Forget(&upload);
    }
    if (upload.native != nullptr) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(upload.native));
        upload.native = nullptr;
    }
}

void Renderer::ReleaseIdleTextures() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        Upload& upload = it->second;
        if (upload.lastDrawnFrame + kIdleFramesBeforeRelease > frames_) {
            ++it;
            continue;
        }
        DestroyCopy(upload);
        it->first->SetNativeHandle(nullptr, 0);
        it = uploaded_.erase(it);
    }
}

void Renderer::ReleaseTextures() {
    for (auto& [texture, upload] : uploaded_) {
        if (upload.native != nullptr) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(upload.native));
        }
        if (texture->rendererId() == id_) {
            texture->SetNativeHandle(nullptr, 0);
        }
    }
    uploaded_.clear();
}

}  // namespace engine
