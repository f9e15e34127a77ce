/*
 * Loads, caches and refreshes the palette, and serves it to the coloring screen through a single
 * shared instance. Awake claims the instance, loads the texture tables from the bundle and fills
 * the cache from the saved file, or from the packaged default when that file is of no use. Start
 * subscribes to the bus: a login triggers the palette request, and the data that comes back is
 * merged into the cache, saved and announced with REFRESH. Models carry only texture ids, which
 * are resolved against the tables at lookup time.
 */
#include "game/coloring/PaletteStorage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonMapper.h"
#include "engine/platform/Paths.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/PaletteEvents.h"
#include "game/net/InfoBuffer.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

using PaletteHandler = Messenger<std::optional<protocol::PaletteDataView>>::Handler;
using NoArgHandler = Messenger<>::Handler;

// With 5 textures, ids 0 to 4 pass, while -1 and 5 are logged and give null. A slot within range
// can hold null too, when its texture failed to load, so callers must test the result in either
// case.
std::shared_ptr<engine::Texture> TextureById(
    const std::vector<std::shared_ptr<engine::Texture>>& mapping, int32_t id,
    const char* sizeName) {
    if (id >= 0 && static_cast<size_t>(id) < mapping.size()) {
        return mapping[static_cast<size_t>(id)];
    }
    engine::Log::Error("You try to get texure by incorrect id! id=" + std::to_string(id) + ", " +
                       sizeName + "=" + std::to_string(mapping.size()));
    return nullptr;
}

// Binary mode keeps the bytes as they are, so RestoreDefault writes out an exact copy of the
// packaged text. An empty file gives an empty string, not none, and is left for the parser to
// judge.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

// Textures named prefix_0, prefix_1, ... up to the first that is missing.
std::vector<std::shared_ptr<engine::Texture>> LoadNumbered(const engine::Bundle& bundle,
                                                           const std::string& prefix) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int id = 0; bundle.Contains(prefix + std::to_string(id)); ++id) {
        std::string error;
        std::shared_ptr<engine::BundleAsset> asset =
            bundle.Load(prefix + std::to_string(id), error);
        if (!asset || !asset->texture) {
            engine::Log::Error("The palette texture " + prefix + std::to_string(id) +
                               " could not be loaded: " + error);
        }
        // A texture that fails to load still takes its slot. If number 2 fails, null goes to index
        // 2 and number 3 stays at index 3; skipping it would shift every later id to the wrong
        // picture.
        textures.push_back(asset ? asset->texture : nullptr);
    }
    return textures;
}

}  // namespace

// The lookups capture nothing, so they hold no pointer to this object and may outlive it; once
// OnDestroy has cleared Instance they give null.
PaletteStorage::PaletteStorage() {
    // The items ask whichever storage is the instance at the time.
    PaintingTextureModel::tileBrushLookup = [](int32_t id) {
        return Instance ? Instance->GetTileBrushPaintingTexture(id) : nullptr;
    };
    PaintingTextureModel::sparklesLookup = [](int32_t id) {
        return Instance ? Instance->GetSparklesPaintingTexture(id) : nullptr;
    };
}

void PaletteStorage::Awake() {
    // The first storage to wake wins. A later one stops here with empty tables and no file path,
    // and its Start subscribes to nothing.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Must come before LoadPaletteDataFile, which tests, reads and possibly writes this path.
    paletteDataFilePath = (engine::Paths::dataFolder() / FILE_NAME).string();
    LoadTextureMappings();
    LoadPaletteDataFile();
}

void PaletteStorage::Start() {
    if (Instance != this) {
        return;
    }
    engine::GameObject* owner = gameObject();
    // The request and its answer are separate messages: login only calls GetPaletteData, and the
    // palette arrives later as PALETTE_DATA.
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             NoArgHandler(&InfoBuffer::GetPaletteData), owner);
    Messenger<std::optional<protocol::PaletteDataView>>::AddListener(
        protocol::INFO_COMMAND::PALETTE_DATA,
        PaletteHandler::Bind(this, &PaletteStorage::OnReceivedPaletteData), owner);
}

void PaletteStorage::OnDestroy() {
    // A duplicate that never became the instance must not clear the pointer to the live one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Returns a copy, so a caller may keep it across a refresh but has to ask again to see the new
// palette.
std::optional<InstrumentModel> PaletteStorage::GetInstrument(INSTRUMENT_TYPE instrumentType) const {
    if (const auto found = instrumentsCache.find(instrumentType); found != instrumentsCache.end()) {
        return found->second;
    }
    engine::Log::Error("Instrument cache dousn't contain that instrument type!, instrumentType=" +
                       EnumExtensions::GetName(instrumentType));
    return std::nullopt;
}

std::optional<ColorModel> PaletteStorage::StartItemColor(const InstrumentModel& model) const {
    // The negative test comes first because the cast would turn -1 into a huge index. An empty
    // colour list fails the second test even for index 0.
    if (InstrumentStartIndex < 0 ||
        static_cast<size_t>(InstrumentStartIndex) >= model.colors.size()) {
        engine::Log::Error(
            "The palette of " + EnumExtensions::GetName(model.instrumentType) +
            " has no start item, InstrumentStartIndex=" + std::to_string(InstrumentStartIndex));
        return std::nullopt;
    }
    return model.colors[static_cast<size_t>(InstrumentStartIndex)];
}

std::optional<engine::Color> PaletteStorage::GetStartInstrumentColor(
    INSTRUMENT_TYPE instrument) const {
    const std::optional<InstrumentModel> model = GetInstrument(instrument);
    if (!model) {
        return std::nullopt;
    }
    const std::optional<ColorModel> color = StartItemColor(*model);
    return color ? std::optional<engine::Color>(color->GetColor()) : std::nullopt;
}

std::shared_ptr<engine::Texture> PaletteStorage::GetStartSparklesPaintingTexture() const {
    const std::optional<InstrumentModel> model = GetInstrument(INSTRUMENT_TYPE::SPARKLES);
    if (!model) {
        return nullptr;
    }
    if (InstrumentStartIndex < 0 ||
        static_cast<size_t>(InstrumentStartIndex) >= model->paintingTextures.size()) {
        engine::Log::Error("The palette of SPARKLES has no start item, InstrumentStartIndex=" +
                           std::to_string(InstrumentStartIndex));
        return nullptr;
    }
    // Two steps: the start index picks an item, and that item's id picks the texture. With index 0
    // and items holding ids 4 and 2, the result is table slot 4, not slot 0.
    return GetSparklesPaintingTexture(
        model->paintingTextures[static_cast<size_t>(InstrumentStartIndex)].GetTextureId());
}

std::shared_ptr<engine::Texture> PaletteStorage::GetTileBrushPaintingTexture(int32_t id) const {
    return TextureById(tileBrushPaintingTextureMapping, id, "maxCountTileBrushTextures");
}

std::shared_ptr<engine::Texture> PaletteStorage::GetSparklesPaintingTexture(int32_t id) const {
    return TextureById(sparklesPaintingTextureMapping, id, "maxCountSparklesTextures");
}

// The error_code overload does not throw; a path that cannot be examined, or that is a directory,
// counts as absent and so leads to the default palette.
bool PaletteStorage::IsPaletteDataFileExist() const {
    std::error_code code;
    return std::filesystem::is_regular_file(paletteDataFilePath, code);
}

void PaletteStorage::LoadPaletteDataFile() {
    if (!IsPaletteDataFileExist()) {
        RestoreDefault();
        return;
    }
    const std::optional<std::string> text = ReadText(paletteDataFilePath);
    if (!text) {
        engine::Log::Error("Can't read the palette file " + paletteDataFilePath +
                           "; the default palette is used.");
        RestoreDefault();
        return;
    }
    if (const std::optional<protocol::PaletteDataView> view =
            ParsePaletteData(*text, paletteDataFilePath)) {
        // A palette that parses is taken as it stands; instruments it does not list are not filled
        // in from the default.
        MergeIntoCache(*view);
        return;
    }
    RestoreDefault();
}

void PaletteStorage::RestoreDefault() {
    const std::optional<std::string> text = ReadDefaultPaletteData();
    if (!text) {
        return;
    }
    // Parsed before anything is written, so a default that does not parse never overwrites the
    // saved file.
    const std::optional<protocol::PaletteDataView> view =
        ParsePaletteData(*text, defaultPaletteDataFilePath);
    if (!view) {
        return;
    }
    std::string error;
    // A failed write is only logged: this run still uses the default from memory.
    if (!engine::AtomicFile::Write(paletteDataFilePath, *text, error)) {
        engine::Log::Error("Can't save the palette to " + paletteDataFilePath + ": " + error);
    }
    MergeIntoCache(*view);
}

std::optional<std::string> PaletteStorage::ReadDefaultPaletteData() const {
    const std::filesystem::path path =
        engine::BundleStore::PackagePath(defaultPaletteDataFilePath + ".json");
    std::optional<std::string> text = path.empty() ? std::nullopt : ReadText(path);
    if (!text) {
        engine::Log::Error("The default palette " + defaultPaletteDataFilePath +
                           " is missing from the package; the palette stays empty.");
    }
    return text;
}

std::optional<protocol::PaletteDataView> PaletteStorage::ParsePaletteData(
    const std::string& text, const std::string& source) {
    try {
        // Only the JSON library's own exceptions become an empty result; anything else passes on
        // to the caller.
        return engine::JsonMapper::FromText<protocol::PaletteDataView>(text);
    } catch (const nlohmann::ordered_json::exception& error) {
        engine::Log::Error("The palette data " + source + " does not parse: " + error.what());
        return std::nullopt;
    }
}

// Replaces whole models and never joins their item lists: a new PENCIL entry with 2 colours leaves
// 2, even if the old one had 10. Names that are not recognised all share the UNKNOWN key, where
// the last one stays.
void PaletteStorage::MergeIntoCache(const protocol::PaletteDataView& view) {
    for (const protocol::InstrumentView& instrument : view.instruments) {
        InstrumentModel model = InstrumentModel::FromView(instrument);
        instrumentsCache[model.instrumentType] = std::move(model);
    }
}

void PaletteStorage::UpdatePaletteDataFile(
    const protocol::PaletteDataView& newPaletteDataView) const {
    std::string error;
    if (!engine::AtomicFile::Write(paletteDataFilePath,
                                   engine::JsonMapper::ToText(newPaletteDataView), error)) {
        engine::Log::Error("Can't save the palette to " + paletteDataFilePath + ": " + error);
    }
}

void PaletteStorage::OnReceivedPaletteData(
    const std::optional<protocol::PaletteDataView>& paletteData) {
    if (!paletteData) {
        engine::Log::Warning("The server sent no readable palette; the current one is kept.");
        return;
    }
    // The cache is updated before the broadcast, so a REFRESH listener that reads the storage
    // finds the new palette. A failed save in between is logged and does not hold the broadcast
    // back.
    MergeIntoCache(*paletteData);
    UpdatePaletteDataFile(*paletteData);
    Messenger<>::Broadcast(PALETTE_EVENTS::REFRESH);
}

void PaletteStorage::LoadTextureMappings() {
    const std::filesystem::path path = engine::BundleStore::PackagePath(INSTRUMENTS_BUNDLE);
    // Preset for the case where the path is empty and OpenFile is never called to supply a reason.
    std::string error = "no such file in the package";
    std::shared_ptr<engine::Bundle> bundle =
        path.empty() ? nullptr : engine::Bundle::OpenFile(path, error);
    if (!bundle) {
        // Both tables stay empty after this, so every texture lookup gives null while colours
        // still work.
        engine::Log::Error(std::string("The palette textures could not be opened: ") + error);
        return;
    }
    tileBrushPaintingTextureMapping = LoadNumbered(*bundle, "wallpaper_");
    sparklesPaintingTextureMapping = LoadNumbered(*bundle, "sparkles_");
}

}  // namespace game
