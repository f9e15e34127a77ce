/*
 * Turns markup into styled text runs for the base label and, when a gradient is set, multiplies it
 * into the finished pixels. MakeRuns parses the label's text at each call and picks a typeface for
 * each span, while FinishPixels works on the pixel buffer alone, row by row. The setters store a
 * value and call Invalidate only when it really changed.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/ui/Fonts.h"

namespace engine {

namespace {

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    // Checked by hand because from_chars stops quietly at the first character that is not a digit.
    // After this check it reads the whole text, and at most eight digits fit in 32 bits.
    if (text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        })) {
        return std::nullopt;
    }
    uint32_t value = 0;
    std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    // Six digits get a full alpha byte appended: #FF8000 becomes 0xFF8000FF.
    return Color::FromRgba(text.size() == 7 ? (value << 8) | 0xFF : value);
}

// Positive whole pixel sizes up to what a screen can show.
std::optional<int> ParseSize(std::string_view text) {
    constexpr int kLargest = 1000;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error test comes first, so front() is not reached on empty text. The end test rejects
    // trailing characters, as in 12px.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '+' ||
        value <= 0 || value > kLargest) {
        return std::nullopt;
    }
    return value;
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// Scans once, keeping a stack each for colours and sizes and a depth for bold, so closing a tag
// brings back the enclosing style and tags of different kinds may overlap. A tag left open lasts
// to the end of the text.
std::vector<RichText::Span> RichText::Parse(std::string_view markup) {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0;
    std::vector<Span> spans;
    std::string pending;
    // Ends the span under the style in force, so it has to run before a tag changes that style.
    auto flush = [&] {
        if (pending.empty()) {
            return;
        }
        Span span{std::move(pending), colors.empty() ? std::nullopt : std::optional(colors.back()),
                  sizes.empty() ? 0 : sizes.back(), bold > 0};
        pending.clear();
        // A bold pair with nothing inside, placed between two letters, still leaves those letters
        // in one span.
        if (!spans.empty() && spans.back().color == span.color && spans.back().size == span.size &&
            spans.back().bold == span.bold) {
            spans.back().text += span.text;
        } else {
            spans.push_back(std::move(span));
        }
    };
    // Applies the tag and gives true, or gives false when it is to be shown as text.
    auto apply = [&](std::string_view tag) {
        constexpr std::string_view kColor = "color=";
        constexpr std::string_view kSize = "size=";
        if (tag == "b") {
            flush();
            ++bold;
        } else if (tag == "/b" && bold > 0) {
            flush();
            --bold;
        } else if (tag == "/color" && !colors.empty()) {
            flush();
            colors.pop_back();
        } else if (tag == "/size" && !sizes.empty()) {
            flush();
            sizes.pop_back();
        } else if (auto color = tag.starts_with(kColor) ? ParseColor(tag.substr(kColor.size()))
                                                        : std::nullopt) {
            flush();
            colors.push_back(*color);
        } else if (auto size = tag.starts_with(kSize) && tag.size() > kSize.size()
                                   ? ParseSize(tag.substr(kSize.size()))
                                   : std::nullopt) {
            flush();
            sizes.push_back(*size);
        } else {
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            size_t close = markup.find('>', i + 1);
            // A refused tag gives up only its opening bracket as text and the scan goes on right
            // after it, so a real tag inside the refused stretch is still found.
            if (close != std::string_view::npos && apply(markup.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        pending += markup[i++];
    }
    flush();
    return spans;
}

RichText::RichText() : boldFont_(Fonts::BoldPath()) {}

void RichText::SetBoldFont(std::string path) {
    if (path != boldFont_) {
        boldFont_ = std::move(path);
        Invalidate();
    }
}

void RichText::SetGradient(Color top, Color bottom) {
    if (!gradient_ || gradient_->first != top || gradient_->second != bottom) {
        gradient_ = std::make_pair(top, bottom);
        Invalidate();
    }
}

void RichText::ClearGradient() {
    if (gradient_) {
        gradient_.reset();
        Invalidate();
    }
}

std::vector<TextRun> RichText::MakeRuns(float pixelScale) const {
    std::vector<TextRun> runs;
    for (Span& span : Parse(text())) {
        int size = PixelSize(span.size > 0 ? span.size : fontSize(), pixelScale);
        auto typeface = Font::Get(span.bold ? boldFont_ : font(), size);
        // Without its bold face a span still shows, in the regular one.
        if (!typeface && span.bold) {
            typeface = Font::Get(font(), size);
        }
        if (!typeface) {
            return {};
        }
        runs.push_back(
            {std::move(span.text), std::move(typeface), span.color.value_or(Color::White())});
    }
    return runs;
}

// Multiplies all four channels, alpha included, so white text takes the gradient's colours as they
// are.
void RichText::FinishPixels(std::vector<uint8_t>& rgba, int width, int height) const {
    if (!gradient_) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Three rows give 0, 0.5 and 1. A single row would divide by zero, so it takes the top
        // colour.
        float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        Color shade = Lerp(gradient_->first, gradient_->second, t);
        const float factors[4] = {shade.r, shade.g, shade.b, shade.a};
        uint8_t* row = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width * 4; ++x) {
            row[x] = static_cast<uint8_t>(std::lround(static_cast<float>(row[x]) * factors[x % 4]));
        }
    }
}

}  // namespace engine
