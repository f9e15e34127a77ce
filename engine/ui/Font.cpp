/*
 * Wraps SDL_ttf: Font::Get starts the library on first need, opens the file at the wanted size and
 * keeps the result in a cache, and the other methods query or render with the opened handle. Each
 * Font owns its handle and closes it when destroyed. The cache and the list of reported paths are
 * plain statics without a lock, so Get must not be called from several threads at once.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

TTF_Font* Native(void* font) {
    return static_cast<TTF_Font*>(font);
}

bool EnsureInitialized(std::string& error) {
    // Set after success alone, so a failed start is tried again on the next call.
    static bool initialized = false;
    if (!initialized) {
        if (TTF_Init() != 0) {
            error = TTF_GetError();
            return false;
        }
        initialized = true;
    }
    return true;
}

}  // namespace

Font::~Font() {
    TTF_CloseFont(Native(font_));
}

std::shared_ptr<Font> Font::Get(const std::string& path, int pixelSize) {
    // Holds shared pointers, so a font once loaded stays open after its last label has gone.
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> cache;
    static std::set<std::string> reported;
    if (pixelSize <= 0) {
        return nullptr;
    }
    // The size is part of the key because a handle is opened at one size: the same file at 16 and
    // 24 pixels gives two fonts.
    auto key = std::make_pair(path, pixelSize);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    std::string error;
    TTF_Font* native = nullptr;
    if (EnsureInitialized(error)) {
        native = TTF_OpenFont(path.c_str(), pixelSize);
        if (!native) {
            error = TTF_GetError();
        }
    }
    // Failures are not cached, so a file that turns up later loads on the next call.
    if (!native) {
        // Every label of a missing font asks again; one line per file is enough to fix it.
        if (reported.insert(path).second) {
            Log::Error("Cannot load font " + path + ": " + error);
        }
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    auto font = std::shared_ptr<Font>(new Font(native));
    cache.emplace(std::move(key), font);
    return font;
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(Native(font_));
}

int Font::ascent() const {
    return TTF_FontAscent(Native(font_));
}

int Font::MeasureWidth(const std::string& text) const {
    int width = 0;
    int height = 0;
    if (text.empty() || TTF_SizeUTF8(Native(font_), text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

GlyphCoverage Font::Render(const std::string& text) const {
    GlyphCoverage out;
    if (text.empty()) {
        return out;
    }
    // White is arbitrary, since the colour is thrown away and just the alpha, which holds the
    // coverage, is kept.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(Native(font_), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return out;
    }
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        // The first surface is freed whether or not the conversion worked; from here on there is a
        // single surface left to free.
        SDL_FreeSurface(rendered);
        if (!surface) {
            return out;
        }
    }
    SDL_LockSurface(surface);
    out.width = surface->w;
    out.height = surface->h;
    out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < out.height; ++y) {
        // Rows are found by the pitch in bytes, which may be more than width * 4 when SDL pads
        // them. The output has no padding: in a piece 5 wide, pixel (2, 1) lands at index 7.
        const auto* row = reinterpret_cast<const uint32_t*>(bytes + y * surface->pitch);
        for (int x = 0; x < out.width; ++x) {
            // Alpha is the top byte of an ARGB8888 pixel, so 0x80FFFFFF gives 128.
            out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                      static_cast<size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace engine
