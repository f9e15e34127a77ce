#pragma once
// Holds the palette of every instrument for the whole run: read from the file in the data
// folder (made from the package's default at first start), refreshed from the server after
// each login, and the texture tables that texture items index.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/coloring/InstrumentModel.h"
#include "protocol/PaletteDataView.h"

namespace game {

class PaletteStorage : public engine::Component {
public:
    static inline PaletteStorage* Instance = nullptr;

    static constexpr char FILE_NAME[] = "PaletteData.json";
    // The package's bundle of wallpaper and sparkles textures.
    static constexpr char INSTRUMENTS_BUNDLE[] = "instruments";

    int32_t InstrumentStartIndex = 0;
    std::vector<std::shared_ptr<engine::Texture>> tileBrushPaintingTextureMapping;
    std::vector<std::shared_ptr<engine::Texture>> sparklesPaintingTextureMapping;
    // The default palette: the package's file of this name with ".json".
    std::string defaultPaletteDataFilePath = "PaletteData";
    std::string paletteDataFilePath;
    std::map<INSTRUMENT_TYPE, InstrumentModel> instrumentsCache;

    PaletteStorage();

    // None, logged, for an instrument the palette data did not list.
    std::optional<InstrumentModel> GetInstrument(INSTRUMENT_TYPE instrumentType) const;
    int32_t GetInstrumentsStartIndex() const { return InstrumentStartIndex; }
    // None when the instrument or its start item is missing.
    std::optional<engine::Color> GetStartInstrumentColor(INSTRUMENT_TYPE instrument) const;
    std::shared_ptr<engine::Texture> GetStartSparklesPaintingTexture() const;
    // Null, logged, for an id outside the table.
    std::shared_ptr<engine::Texture> GetTileBrushPaintingTexture(int32_t id) const;
    std::shared_ptr<engine::Texture> GetSparklesPaintingTexture(int32_t id) const;

    bool IsPaletteDataFileExist() const;
    // The file's palette; a file that cannot be read or parsed is replaced by the default.
    void LoadPaletteDataFile();
    void UpdatePaletteDataFile(const protocol::PaletteDataView& newPaletteDataView) const;
    // Types absent from the reply keep their palette.
    void OnReceivedPaletteData(const std::optional<protocol::PaletteDataView>& paletteData);

    // A later model of the same type replaces an earlier one.
    void MergeIntoCache(const protocol::PaletteDataView& view);
    // The package's default palette text; none, logged, when it cannot be read.
    std::optional<std::string> ReadDefaultPaletteData() const;
    // None, logged, for text that does not parse.
    static std::optional<protocol::PaletteDataView> ParsePaletteData(const std::string& text,
                                                                     const std::string& source);
    void LoadTextureMappings();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Writes the default over the file and takes it as the palette.
    void RestoreDefault();
    std::optional<ColorModel> StartItemColor(const InstrumentModel& model) const;
};

}  // namespace game
