#pragma once
// The window and the 2-D renderer over SDL2. Headless runs draw into an offscreen target of
// the same size so that screenshots work with no display. Screen coordinates here are pixels
// with (0, 0) at the bottom-left corner and y going up, as the interface lays them out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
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
    // by the colour (its alpha included). Uploads the texture or its dirty rectangle first;
    // a texture larger than the renderer allows is scaled down on upload.
    void DrawTexture(Texture& texture, const PixelRect& source,
                     const std::array<Vector2, 4>& corners, Color tint);
    // An untextured quad.
    void FillQuad(const std::array<Vector2, 4>& corners, Color color);
    // Limits drawing to a screen rectangle until ClearClip.
    void SetClip(const Rect& screenRect);
    void ClearClip();
    // The frame drawn so far, rows from the top, four bytes a pixel (R, G, B, A).
    [[nodiscard]] bool ReadPixels(std::vector<uint8_t>& rgba) const;
    // Writes the frame drawn so far as a PNG file.
    [[nodiscard]] bool SaveScreenshot(const std::string& path, std::string& error) const;
    void Present();

    // A copy not drawn for this many presented frames goes; the texture keeps its pixels and
    // is copied again when it comes back. Without it every picture ever shown, every page
    // thumbnail of every book visited, keeps a copy in the driver for the rest of the run.
    static constexpr uint64_t kIdleFramesBeforeRelease = 120;

    // Draws made since BeginFrame; the benchmarks and tests read it.
    int drawCalls() const { return drawCalls_; }
    // Texture uploads (whole or dirty rectangle) made since BeginFrame.
    int uploads() const { return uploads_; }

private:
    friend class Texture;

    // The renderer's copy of one texture, which may be smaller than the texture itself.
    struct Upload {
        // The driver's texture. Headless runs make it only for quads that are turned or
        // mirrored; upright ones are drawn from the pixels here.
        void* native = nullptr;
        int width = 0;
        int height = 0;
        // Headless: the copy's pixels when it is smaller than the texture (the texture's own
        // pixels serve otherwise), and whether every pixel of the copy has full alpha.
        std::vector<uint8_t> fitted;
        bool opaque = false;
        uint64_t lastDrawnFrame = 0;
    };

    // The open renderer that made the upload, or null.
    static Renderer* Find(uint64_t id);
    // A texture going away, or moving to another renderer, gives its copy back.
    void Release(Texture& texture);
    void DestroyCopy(Upload& upload);
    // The texture's copy, made or brought up to date; null when the driver refuses it.
    Upload* Prepare(Texture& texture);
    [[nodiscard]] bool Create(Texture& texture);
    [[nodiscard]] bool CreateNative(Upload& upload);
    // Copies a rectangle of texture pixels into the copy, resampled when it was scaled down.
    void Update(Texture& texture, Upload& upload, const PixelRect& rect);
    void ReleaseTextures();
    void ReleaseIdleTextures();
    void Unlink();
    // Headless: draws an upright, unmirrored quad straight into the target; false for others.
    bool Composite(const Texture& texture, const Upload& upload, const FloatBox& source,
                   const std::array<Vector2, 4>& corners, Color tint);
    void Geometry(void* native, const std::array<Vector2, 4>& corners,
                  const std::array<Vector2, 4>& texCoords, Color color);

    void* window_ = nullptr;
    void* renderer_ = nullptr;
    void* target_ = nullptr;
    std::unique_ptr<SoftwareCompositor> compositor_;
    // The driver may hold draws back; they must land before the compositor touches the target.
    bool driverPending_ = false;
    bool headless_ = false;
    bool fullScreen_ = false;
    bool videoInitialized_ = false;
    bool clipEmpty_ = false;
    // The clip in target pixels, y going down.
    TexelBox clip_;
    int width_ = 0;
    int height_ = 0;
    int maxTextureSize_ = 0;
    int drawCalls_ = 0;
    int uploads_ = 0;
    uint64_t frames_ = 0;
    uint64_t id_ = 0;
    std::unordered_map<Texture*, Upload> uploaded_;
    Renderer* previous_ = nullptr;
};

}  // namespace engine
