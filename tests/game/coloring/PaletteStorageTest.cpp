/*
 * Runs the palette storage against real files: a temporary data folder and the built package that
 * holds the default palette. Create() starts a storage, which reads its file or falls back to the
 * default, and the tests compare its cache, its lookups and the file's text. Messages stand in for
 * the server: a login makes the storage send a request, and a palette reply is merged, saved and
 * announced. The fixture records requests and refreshes. Storage instances share the static
 * Instance, so a test that restarts the storage destroys the old one and steps the application
 * first.
 */
#include "game/coloring/PaletteStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/JsonMapper.h"
#include "engine/platform/Paths.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/events/PaletteEvents.h"
#include "protocol/CommandEnums.h"
#include "tests/engine/assets/BundleTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

namespace {

using engine::LogType;

// The build supplies this folder, so the tests need the package to have been built.
const std::filesystem::path kPackage = COLORBOOK_TEST_PACKAGE_DIR;

// Binary mode keeps line ends as they are, so files can be compared exactly. A file that cannot be
// opened gives an empty text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::shared_ptr<engine::Texture>> Textures(int count) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int i = 0; i < count; ++i) {
        textures.push_back(std::make_shared<engine::Texture>("t" + std::to_string(i), 2, 2));
    }
    return textures;
}

// The storage with a data folder of its own and the built package as its default; what it
// sends to the server and its refreshes are recorded.
class PaletteStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears listeners left by earlier tests before this one adds its own.
        MessengerInternal::Reset();
        // The folders are global settings, so the former ones are kept for TearDown to put back.
        previousData = engine::Paths::dataFolder();
        previousPackage = engine::Paths::packageFolder();
        std::string error;
        ASSERT_TRUE(engine::Paths::SetDataFolder(folder.path(), error)) << error;
        engine::Paths::SetPackageFolder(kPackage);
        Messenger<std::string>::AddListener(CONNECTION_EVENT::SEND_MESSAGE,
                                            [this](const std::string& envelope) {
                                                // Parsing here makes an envelope that is not valid
                                                // JSON fail the test at once.
                                                sent.push_back(nlohmann::json::parse(envelope));
                                            });
        Messenger<>::AddListener(PALETTE_EVENTS::REFRESH, [this] { ++refreshes; });
    }
    void TearDown() override {
        engine::Paths::SetPackageFolder(previousPackage);
        std::string error;
        // An empty path means there was no earlier data folder to go back to.
        if (!previousData.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(previousData, error)) << error;
        }
        // The recording listeners hold a pointer to this fixture, so they must be gone before it
        // is.
        MessengerInternal::Reset();
    }

    // Created, then one frame so that its handlers are registered.
    PaletteStorage* Create() {
        PaletteStorage* created =
            engine::GameObject::Create("Palette")->AddComponent<PaletteStorage>();
        app.Step();
        return created;
    }
    std::filesystem::path File() const { return folder.path() / PaletteStorage::FILE_NAME; }
    static std::string DefaultText() { return ReadText(kPackage / "PaletteData.json"); }
    static protocol::PaletteDataView Parse(const std::string& text) {
        return engine::JsonMapper::FromText<protocol::PaletteDataView>(text);
    }

    engine::Application app;
    TemporaryFolder folder;
    std::filesystem::path previousData;
    std::filesystem::path previousPackage;
    LogCapture log;
    std::vector<nlohmann::json> sent;
    int refreshes = 0;
};

TEST_F(PaletteStorageTest, FirstStartWritesTheDefaultAndLoadsEveryInstrumentAndTexture) {
    // Without this check a missing package would show up below as a row of confusing failures.
    ASSERT_FALSE(DefaultText().empty()) << "the package must be built";
    PaletteStorage* store = Create();

    EXPECT_EQ(PaletteStorage::Instance, store);
    EXPECT_EQ(store->paletteDataFilePath, File().string());
    EXPECT_TRUE(store->IsPaletteDataFileExist());
    // The default is copied to the data folder unchanged.
    EXPECT_EQ(ReadText(File()), DefaultText());
    ASSERT_EQ(store->instrumentsCache.size(), 7u);
    for (const auto& [type, model] : store->instrumentsCache) {
        // The key and the type inside the model must agree, since lookups go by the key.
        EXPECT_EQ(model.instrumentType, type);
        if (InstrumentTypeExtension::IsTextureInstrument(type)) {
            EXPECT_FALSE(model.paintingTextures.empty());
        } else {
            EXPECT_EQ(model.colors.size(), 28u);
        }
    }
    ASSERT_EQ(store->tileBrushPaintingTextureMapping.size(), 8u);
    ASSERT_EQ(store->sparklesPaintingTextureMapping.size(), 6u);
    for (const auto& texture : store->sparklesPaintingTextureMapping) {
        EXPECT_TRUE(texture);
    }
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);

    const protocol::PaletteDataView defaults = Parse(DefaultText());
    // Relies on the pencil being the first instrument in the default file and on a start index of
    // 0.
    EXPECT_EQ(store->GetStartInstrumentColor(INSTRUMENT_TYPE::PENCIL),
              ColorModel(defaults.instruments[0].openColors[0]).GetColor());
    EXPECT_EQ(
        store->GetStartSparklesPaintingTexture(),
        store->sparklesPaintingTextureMapping[store->instrumentsCache.at(INSTRUMENT_TYPE::SPARKLES)
                                                  .paintingTextures[0]
                                                  .GetTextureId()]);
}

TEST_F(PaletteStorageTest, ExistingFileIsTheStartingPaletteAndMissingInstrumentsAreLogged) {
    // The two names differ only in case and so mean the same type. The cache ends up with one
    // entry, holding 445566 and 778899.
    const std::string text = engine::JsonMapper::ToText(protocol::PaletteDataView{
        {{"pencil", {"112233"}, {}, {}, {}}, {"PENCIL", {"445566", "778899"}, {}, {}, {}}}});
    // The stream is a temporary, so the file is written and closed before the storage is created.
    std::ofstream(File()) << text;
    PaletteStorage* store = Create();

    EXPECT_EQ(ReadText(File()), text) << "a readable file is not rewritten";
    ASSERT_EQ(store->instrumentsCache.size(), 1u);
    EXPECT_EQ(store->GetInstrument(INSTRUMENT_TYPE::PENCIL)->colors[0].hexColor, "445566")
        << "a later model of the same type wins";
    EXPECT_FALSE(store->GetInstrument(INSTRUMENT_TYPE::MARKER));
    EXPECT_TRUE(log.Contains(
        LogType::ERROR,
        "Instrument cache dousn't contain that instrument type!, instrumentType=MARKER"));
    // An instrument that is not in the cache gives an empty result, not some default colour.
    EXPECT_FALSE(store->GetStartInstrumentColor(INSTRUMENT_TYPE::FILL));
    EXPECT_FALSE(store->GetStartSparklesPaintingTexture());
}

TEST_F(PaletteStorageTest, FileThatDoesNotParseFallsBackToTheDefaultAndIsRewritten) {
    // Covers text that is not JSON and JSON of the wrong shape: a number for the list, a number
    // for a colour name, and an array at the top.
    for (const std::string bad : {"not json", "", R"({"instruments": 5})",
                                  R"({"instruments": [{"openColors": [1]}]})", "[]"}) {
        // The round before left the default in the file, so it is replaced here.
        std::ofstream(File(), std::ios::trunc) << bad;
        // A capture for each round keeps the count at one error per bad text.
        LogCapture badLog;
        PaletteStorage* store = Create();

        EXPECT_EQ(badLog.CountContaining(LogType::ERROR, "does not parse"), 1u) << bad;
        EXPECT_EQ(store->instrumentsCache.size(), 7u) << bad;
        EXPECT_EQ(ReadText(File()), DefaultText()) << bad;
        // Destruction takes effect during the next step. Instance must be null by then, or the
        // storage of the next round would stay inert as a second one.
        engine::Object::Destroy(store->gameObject());
        app.Step();
        EXPECT_EQ(PaletteStorage::Instance, nullptr);
    }
}

TEST_F(PaletteStorageTest, LoginAsksForThePaletteAndTheReplyMergesIsSavedAndRefreshes) {
    PaletteStorage* store = Create();
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["command"], 7005);

    // The reply names only two of the seven instruments, to show that merging replaces those and
    // keeps the rest.
    const protocol::PaletteDataView reply{
        {{"pencil", {"123456"}, {"ABCDEF"}, {}, {}}, {"WALLPAPER", {}, {}, {2}, {}}}};
    Messenger<std::optional<protocol::PaletteDataView>>::Broadcast(
        protocol::INFO_COMMAND::PALETTE_DATA, reply);

    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(store->instrumentsCache.size(), 7u) << "absent types keep their palette";
    // One open and one closed colour replace the pencil's former 28 instead of being added to
    // them.
    EXPECT_EQ(store->instrumentsCache.at(INSTRUMENT_TYPE::PENCIL).colors.size(), 2u);
    EXPECT_EQ(store->instrumentsCache.at(INSTRUMENT_TYPE::MARKER).colors.size(), 28u);
    // The start colour is the reply's open one; hex names have no alpha, so the colour is opaque.
    EXPECT_EQ(store->GetStartInstrumentColor(INSTRUMENT_TYPE::PENCIL),
              engine::Color::FromRgba(0x123456FF));
    // The file gets the reply itself and not the merged cache.
    EXPECT_EQ(ReadText(File()), engine::JsonMapper::ToText(reply));

    // The next run starts from what the server sent.
    engine::Object::Destroy(store->gameObject());
    app.Step();
    PaletteStorage* next = Create();
    // Since only the reply was saved, the new run knows two instruments where the old one had
    // seven.
    EXPECT_EQ(next->instrumentsCache.size(), 2u);
    EXPECT_EQ(next->instrumentsCache.at(INSTRUMENT_TYPE::WALLPAPER).paintingTextures[0].textureId,
              2);

    // An empty optional is how a reply that could not be read arrives.
    Messenger<std::optional<protocol::PaletteDataView>>::Broadcast(
        protocol::INFO_COMMAND::PALETTE_DATA, std::nullopt);
    EXPECT_EQ(refreshes, 1) << "an unreadable reply changes nothing";
    EXPECT_EQ(ReadText(File()), engine::JsonMapper::ToText(reply));
}

TEST_F(PaletteStorageTest, SecondInstanceStaysInert) {
    PaletteStorage* first = Create();
    PaletteStorage* second = Create();
    EXPECT_EQ(PaletteStorage::Instance, first);
    // The second storage loads nothing, and Instance keeps pointing to the first.
    EXPECT_TRUE(second->instrumentsCache.empty());

    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    // Two storages exist but one request goes out, so the second is not listening; the single
    // refresh below shows the same for replies.
    EXPECT_EQ(sent.size(), 1u);
    Messenger<std::optional<protocol::PaletteDataView>>::Broadcast(
        protocol::INFO_COMMAND::PALETTE_DATA,
        protocol::PaletteDataView{{{"FILL", {"000000"}, {}, {}, {}}}});
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PaletteStorageTest, TextureLookupsAnswerOnlyIdsInsideTheirTables) {
    PaletteStorage* store = Create();
    // Small tables of different sizes make the limits easy to hit and show which table a lookup
    // used.
    store->tileBrushPaintingTextureMapping = Textures(3);
    store->sparklesPaintingTextureMapping = Textures(2);
    log.Clear();

    EXPECT_EQ(store->GetTileBrushPaintingTexture(0), store->tileBrushPaintingTextureMapping[0]);
    EXPECT_EQ(store->GetTileBrushPaintingTexture(2), store->tileBrushPaintingTextureMapping[2]);
    EXPECT_EQ(store->GetSparklesPaintingTexture(1), store->sparklesPaintingTextureMapping[1]);
    // The model holds only an id and finds the texture through PaletteStorage::Instance.
    EXPECT_EQ(PaintingTextureModel(1).GetTileBrushPaintingTexture(),
              store->tileBrushPaintingTextureMapping[1]);
    EXPECT_EQ(PaintingTextureModel(1).GetSparklesPaintingTexture(),
              store->sparklesPaintingTextureMapping[1]);
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);

    // With three textures the last valid id is 2, so 3 is the first one refused.
    EXPECT_FALSE(store->GetTileBrushPaintingTexture(3));
    EXPECT_TRUE(
        log.Contains(LogType::ERROR,
                     "You try to get texure by incorrect id! id=3, maxCountTileBrushTextures=3"));
    EXPECT_FALSE(store->GetTileBrushPaintingTexture(-1));
    EXPECT_TRUE(
        log.Contains(LogType::ERROR,
                     "You try to get texure by incorrect id! id=-1, maxCountTileBrushTextures=3"));
    // Id 2 would fit the tile table but not the sparkles table of two, so the check must use the
    // right size.
    EXPECT_FALSE(PaintingTextureModel(2).GetSparklesPaintingTexture());
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "You try to get texure by incorrect id! id=2, maxCountSparklesTextures=2"));

    engine::Object::Destroy(store->gameObject());
    app.Step();
    // With Instance gone the model answers null instead of reaching into a destroyed storage.
    EXPECT_FALSE(PaintingTextureModel(0).GetTileBrushPaintingTexture()) << "no storage";
}

TEST_F(PaletteStorageTest, StartItemsFollowTheStartIndex) {
    PaletteStorage* store = Create();
    // Emptied first, because merging would otherwise keep the default instruments.
    store->instrumentsCache.clear();
    store->MergeIntoCache(protocol::PaletteDataView{
        {{"MARKER", {"000000", "FF0000"}, {"00FF00"}, {}, {}}, {"SPARKLES", {}, {}, {1}, {0}}}});
    store->sparklesPaintingTextureMapping = Textures(2);
    // Index 2 is the third marker colour, the closed 00FF00, so closed items count as well. The
    // sparkles have only the ids 1 and 0, which leaves nothing at that index.
    store->InstrumentStartIndex = 2;
    EXPECT_EQ(store->GetInstrumentsStartIndex(), 2);

    EXPECT_EQ(store->GetStartInstrumentColor(INSTRUMENT_TYPE::MARKER),
              engine::Color::FromRgba(0x00FF00FF));
    EXPECT_FALSE(store->GetStartSparklesPaintingTexture()) << "only two sparkles items";
    store->InstrumentStartIndex = 1;
    // Index 1 of the sparkles holds id 0, so the texture comes from entry 0 of the table and not
    // from entry 1.
    EXPECT_EQ(store->GetStartSparklesPaintingTexture(), store->sparklesPaintingTextureMapping[0]);
    // The marker has three colours, so 3 is the first index past the end; it gives an empty result
    // and one logged error.
    store->InstrumentStartIndex = 3;
    log.Clear();
    EXPECT_FALSE(store->GetStartInstrumentColor(INSTRUMENT_TYPE::MARKER));
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
}

}  // namespace

}  // namespace game
