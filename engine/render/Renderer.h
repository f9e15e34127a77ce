#pragma once
// The window and the 2-D renderer. Every draw is composited by our own compositor into a
// picture of the screen kept in memory; a frame is compared with the one shown and only what
// changed is composited again, and a window is sent only those parts. Headless runs keep the
// same picture with no window, so screenshots work with no display. Screen coordinates here are
// pixels with (0, 0) at the bottom-left corner and y going up, as the interface lays them out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SoftwareCompositor.h"
#include "engine/render/Texture.h"

namespace engine {

struct WindowOptions {
    std::string title = "colorbook";
    int width = 1280;
    int height = 960;
    bool headless = false;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The open renderer, or null.
    static Renderer* Instance();

    // Opens the window, or the offscreen target when headless; false with the reason. Sets
    // the device screen size to the drawable size.
    [[nodiscard]] bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const;
    bool headless() const { return headless_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int maxTextureSize() const { return maxTextureSize_; }
    // The window was resized: the drawable and the device screen size follow.
    void OnResized();
    // Full screen keeps the desktop's resolution; a headless target only remembers the wish.
    bool fullScreen() const;
    void SetFullScreen(bool fullScreen);

    void BeginFrame(Color clear);
    // Draws a rectangle of the texture (pixels from its top-left corner) onto the quad with
    // the given corners, in the order bottom-left, top-left, top-right, bottom-right, tinted
    // by the colour (its alpha included). Copies the texture or its dirty rectangle first;
    // a texture larger than the renderer allows is scaled down in the copy.
    void DrawTexture(Texture& texture, const PixelRect& source,
                     const std::array<Vector2, 4>& corners, Color tint);
    // An untextured quad.
    void FillQuad(const std::array<Vector2, 4>& corners, Color color);
    // Limits drawing to a screen rectangle until ClearClip.
    void SetClip(const Rect& screenRect);
    void ClearClip();
    // The frame drawn so far, rows from the top, four bytes a pixel (R, G, B, A).
    [[nodiscard]] bool ReadPixels(std::vector<uint8_t>& rgba);
    // Writes the frame drawn so far as a PNG file.
    [[nodiscard]] bool SaveScreenshot(const std::string& path, std::string& error);
    // Composites what changed and sends it to the window; a frame like the one before sends
    // nothing, and the window keeps showing it.
    void Present();
    // The window lost its picture (it was uncovered or restored): the next Present sends all.
    void Invalidate() { windowStale_ = true; }

    // A copy not drawn for this many presented frames goes; the texture keeps its pixels and
    // is copied again when it comes back. Without it every picture ever shown, every page
    // thumbnail of every book visited, keeps a copy for the rest of the run.
    static constexpr uint64_t kIdleFramesBeforeRelease = 120;
    // The longest side of a texture's copy.
    static constexpr int kMaxTextureSize = 8192;

    // Draws made since BeginFrame; the benchmarks and tests read it.
    int drawCalls() const { return drawCalls_; }
    // Texture copies (whole or dirty rectangle) made since BeginFrame.
    int uploads() const { return uploads_; }
    // Pixels composited since BeginFrame: none for a frame like the one before.
    int64_t compositedPixels() const { return compositedPixels_; }
    // Frames sent to the window since it opened.
    uint64_t presentedFrames() const { return presentedFrames_; }

private:
    friend class Texture;

    // The renderer's copy of one texture, which may be smaller than the texture itself.
    struct Upload {
        int width = 0;
        int height = 0;
        // The copy's pixels when it is smaller than the texture (the texture's own pixels
        // serve otherwise), and whether every pixel of the copy has full alpha.
        std::vector<uint8_t> fitted;
        bool opaque = false;
        uint64_t lastDrawnFrame = 0;
        // Tells this copy from every other, and each of its contents from the one before.
        uint64_t serial = 0;
        uint64_t version = 0;
        // Texels changed since the target was last composited.
        TexelBox changed;
    };
    // What a command draws from: null for a solid quad.
    struct Picture {
        const Texture* texture = nullptr;
        Upload* upload = nullptr;
    };

    // The open renderer that made the upload, or null.
    static Renderer* Find(uint64_t id);
    // A texture going away, or moving to another renderer, gives its copy back.
    void Release(Texture& texture);
    // The texture's copy, made or brought up to date; null when it cannot be made.
    Upload* Prepare(Texture& texture);
    [[nodiscard]] bool Create(Texture& texture);
    // Copies a rectangle of texture pixels into the copy, resampled when it was scaled down.
    void Update(Texture& texture, Upload& upload, const PixelRect& rect);
    void ReleaseIdleTextures();
    void Unlink();
    // The picture in memory and, with a window, the texture it is sent through, at the
    // current size; the whole picture is composited again.
    [[nodiscard]] bool MakeTarget(int width, int height, std::string& error);
    void Record(const Picture& picture, const DrawCommand& command);
    // Composites the damage between the picture shown and the draws made since BeginFrame.
    void Composite();
    void Draw(size_t index, const TexelBox& clip);
    // Whether the first draw in the box hides all of it, which makes clearing it needless.
    bool Hides(const TexelBox& box) const;
    void SendToWindow();

    void* window_ = nullptr;
    void* renderer_ = nullptr;
    // The window's streaming texture, which takes the changed parts of the picture.
    void* screen_ = nullptr;
    std::vector<uint8_t> target_;
    std::unique_ptr<SoftwareCompositor> compositor_;
    bool open_ = false;
    bool headless_ = false;
    bool fullScreen_ = false;
    bool videoInitialized_ = false;
    bool clipEmpty_ = false;
    // The clip in target pixels, y going down.
    TexelBox clip_;
    Rgba8 clear_;
    std::vector<DrawCommand> commands_;
    std::vector<Picture> pictures_;
    // The draws the picture in memory shows, and its clear colour; none when it shows nothing
    // that can be trusted.
    std::vector<DrawCommand> shown_;
    Rgba8 shownClear_;
    bool targetStale_ = true;
    bool compositePending_ = false;
    DamageRegion windowDamage_;
    bool windowStale_ = true;
    int width_ = 0;
    int height_ = 0;
    int maxTextureSize_ = 0;
    int drawCalls_ = 0;
    int uploads_ = 0;
    int64_t compositedPixels_ = 0;
    uint64_t presentedFrames_ = 0;
    uint64_t frames_ = 0;
    uint64_t id_ = 0;
    uint64_t nextSerial_ = 1;
    std::unordered_map<Texture*, Upload> uploaded_;
    Renderer* previous_ = nullptr;
};

}  // namespace engine
