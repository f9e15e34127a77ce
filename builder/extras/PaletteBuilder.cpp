/*
 * Reads the palette JSON, checks it and writes it out again, serialized from the parsed form, to
 * two folders. Build runs Parse, then Check, and writes only when both pass, so a refused palette
 * leaves the existing files alone. Check works from one table of instruments, which settles the
 * accepted names and whether an entry is judged by its colours or its texture ids.
 */
#include "builder/extras/PaletteBuilder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/platform/AtomicFile.h"

namespace builder {

namespace {

// The name is in upper case, as Check compares it; textures selects the texture id checks instead
// of the colour checks.
struct InstrumentKind {
    const char* name;
    bool textures;
};

// Both the list of accepted names and the list of required ones, so an added entry must also
// appear in the palette data.
constexpr std::array<InstrumentKind, 7> kInstruments{{{"PENCIL", false},
                                                      {"MARKER", false},
                                                      {"SPRAY", false},
                                                      {"PAINTBRUSH", false},
                                                      {"FILL", false},
                                                      {"WALLPAPER", true},
                                                      {"SPARKLES", true}}};

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsHexColor(const std::string& text) {
    // Either case passes, but no leading "#": "FF8800" is accepted and "#FF8800" has seven
    // characters.
    return text.size() == 6 && std::all_of(text.begin(), text.end(),
                                           [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool CheckTextures(const std::string& name, const std::vector<int32_t>& ids, int count,
                   std::string& error) {
    for (const int32_t id : ids) {
        // Ids count from zero: with a count of 12, ids 0 to 11 pass and 12 fails. A count of 0
        // refuses every id.
        if (id < 0 || id >= count) {
            error = name + " names the texture " + std::to_string(id) + ", but there are " +
                    std::to_string(count);
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<protocol::PaletteDataView> PaletteBuilder::Parse(const std::string& text,
                                                               std::string& error) {
    try {
        // Only the JSON library's exceptions become a reason; others pass through to the caller.
        return engine::JsonMapper::FromText<protocol::PaletteDataView>(text);
    } catch (const nlohmann::ordered_json::exception& exception) {
        error = exception.what();
        return std::nullopt;
    }
}

bool PaletteBuilder::Check(const protocol::PaletteDataView& palette, int wallpaperCount,
                           int sparklesCount, std::string& error) {
    std::map<std::string, int> seen;
    for (const protocol::InstrumentView& instrument : palette.instruments) {
        // Names match regardless of case, so "Pencil" and "PENCIL" are the same instrument and
        // count as a duplicate.
        const std::string name = Upper(instrument.strInstrumentType);
        const auto kind = std::find_if(kInstruments.begin(), kInstruments.end(),
                                       [&](const InstrumentKind& k) { return name == k.name; });
        if (kind == kInstruments.end()) {
            error = "unknown instrument \"" + instrument.strInstrumentType + "\"";
            return false;
        }
        // A name not seen before starts at 0, so its second listing gives 2.
        if (++seen[name] > 1) {
            error = name + " is listed twice";
            return false;
        }
        if (!kind->textures) {
            if (instrument.openColors.empty()) {
                error = name + " has no colours";
                return false;
            }
            // Pointers let one loop cover both lists without copying them. The closed list may be
            // empty; only the open one must have entries.
            for (const auto* colors : {&instrument.openColors, &instrument.closedColors}) {
                for (const std::string& color : *colors) {
                    if (!IsHexColor(color)) {
                        error = name + " has the colour \"" + color + "\"; six hex digits needed";
                        return false;
                    }
                }
            }
            continue;
        }
        if (instrument.openPaintingTextures.empty()) {
            error = name + " has no textures";
            return false;
        }
        // Every texture instrument other than WALLPAPER gets the sparkles count, so a further kind
        // needs its own case here.
        const int count = name == "WALLPAPER" ? wallpaperCount : sparklesCount;
        if (!CheckTextures(name, instrument.openPaintingTextures, count, error) ||
            !CheckTextures(name, instrument.closedPaintingTextures, count, error)) {
            return false;
        }
    }
    // Unknown names and duplicates are already ruled out, so this last test leaves each instrument
    // listed exactly once.
    for (const InstrumentKind& kind : kInstruments) {
        if (!seen.contains(kind.name)) {
            error = std::string("the palette has no ") + kind.name;
            return false;
        }
    }
    return true;
}

bool PaletteBuilder::Build(const std::filesystem::path& dataFile, int wallpaperCount,
                           int sparklesCount, const std::filesystem::path& packageDir,
                           const std::filesystem::path& serverDir, std::string& error) {
    std::ifstream in(dataFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read " + dataFile.string();
        return false;
    }
    std::string reason;
    const auto palette = Parse(text.str(), reason);
    // Check is skipped when parsing failed; reason holds the message of whichever step refused.
    if (!palette || !Check(*palette, wallpaperCount, sparklesCount, reason)) {
        error = dataFile.string() + ": " + reason;
        return false;
    }
    // Written the way the game writes the file after a server update.
    const std::string json = engine::JsonMapper::ToText(*palette);
    // The package is written first; if the server folder then fails, the package file stays
    // written.
    for (const auto& folder : {packageDir, serverDir}) {
        std::error_code code;
        std::filesystem::create_directories(folder, code);
        if (code ||
            !engine::AtomicFile::Write((folder / "PaletteData.json").string(), json, error)) {
            // A folder failure is described by code and a write failure by error. The right side
            // is built in full before error is replaced, so its old text can be part of it.
            error = "cannot write " + (folder / "PaletteData.json").string() + ": " +
                    (code ? code.message() : error);
            return false;
        }
    }
    return true;
}

}  // namespace builder
