#pragma once
// The pieces the palette and instrument tests share: a palette storage with known items made
// the run's instance without reading a file, and a recorder of the bar's and the palette's
// bus events and statistics, and the scene fixture around them.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/coloring/PaletteStorage.h"
#include "game/core/Messenger.h"
#include "game/events/ColorsEvent.h"
#include "game/events/ToolsEvents.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/db.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

class TestPalette {
public:
    static constexpr INSTRUMENT_TYPE kAll[] = {
        INSTRUMENT_TYPE::PENCIL,     INSTRUMENT_TYPE::MARKER, INSTRUMENT_TYPE::SPRAY,
        INSTRUMENT_TYPE::PAINTBRUSH, INSTRUMENT_TYPE::FILL,   INSTRUMENT_TYPE::WALLPAPER,
        INSTRUMENT_TYPE::SPARKLES};

    // Every instrument gets `items` items; texture item i names texture id i.
    explicit TestPalette(int items = 20, int startIndex = 7) {
        engine::GameObject* object = engine::GameObject::Create("PaletteStorage");
        object->SetActive(false);
        storage = object->AddComponent<PaletteStorage>();
        PaletteStorage::Instance = storage;
        storage->InstrumentStartIndex = startIndex;
        for (int i = 0; i < items; ++i) {
            storage->tileBrushPaintingTextureMapping.push_back(
                std::make_shared<engine::Texture>("tile_" + std::to_string(i), 4, 4));
            storage->sparklesPaintingTextureMapping.push_back(
                std::make_shared<engine::Texture>("sparkle_" + std::to_string(i), 4, 4));
        }
        for (INSTRUMENT_TYPE type : kAll) {
            Fill(type, items);
        }
    }
    ~TestPalette() { PaletteStorage::Instance = nullptr; }
    TestPalette(const TestPalette&) = delete;
    TestPalette& operator=(const TestPalette&) = delete;

    void Fill(INSTRUMENT_TYPE type, int items) {
        InstrumentModel model;
        model.instrumentType = type;
        for (int i = 0; i < items; ++i) {
            model.colors.emplace_back(Hex(type, i));
            model.paintingTextures.emplace_back(i);
        }
        storage->instrumentsCache[type] = model;
    }

    // A colour of its own for every instrument and item.
    static std::string Hex(INSTRUMENT_TYPE type, int item) {
        char text[7];
        std::snprintf(text, sizeof text, "%02X%02X%02X", 20 + 30 * static_cast<int>(type),
                      (item * 9) % 256, 200);
        return text;
    }
    static engine::Color ColorOf(INSTRUMENT_TYPE type, int item) {
        return ColorModel(Hex(type, item)).GetColor();
    }

    PaletteStorage* storage = nullptr;
};

// What reached the bus, in order; register it after resetting the bus.
class BusRecorder {
public:
    BusRecorder() {
        Messenger<InstrumentColorView>::AddListener(
            COLORS_EVENT::COLORS_CHANGED,
            [this](const InstrumentColorView& view) { colors.push_back(view); });
        Messenger<INSTRUMENT_TYPE>::AddListener(
            TOOLS_EVENTS::TOOLS_CLICKED,
            [this](const INSTRUMENT_TYPE& type) { tools.push_back(type); });
    }

    std::vector<InstrumentColorView> colors;
    std::vector<INSTRUMENT_TYPE> tools;
};

// The analytics events and user actions the collector stored, oldest first, as
// "id:parameter" and action ids; the collector keeps them locally while offline.
inline std::vector<std::string> StoredAnalytics() {
    std::vector<std::string> events;
    AmplitudeDAO& dao = *StatInfoController::Instance->amplitudeDao;
    for (const protocol::AmplitudeEventView& event :
         dao.GetAmplitudeEventsWhereSessionID(dao.CurrID())) {
        std::string text = std::to_string(event.amplitudeEventId);
        // The first two parameters are the session and the time.
        for (size_t i = 2; i < event.eventParams.size(); ++i) {
            text += ":" + event.eventParams[i];
        }
        events.push_back(text);
    }
    return events;
}

// In the order they were stored: actions of one millisecond share their time, which the DAO
// orders by.
inline std::vector<int32_t> StoredActions() {
    std::vector<int32_t> ids;
    const std::optional<DbTable> table =
        db::GetTable("SELECT actionId FROM " + StatInfoController::Instance->actionsDao->TABLE +
                     " ORDER BY id;");
    for (const DbRow& row : table ? table->rows : std::vector<DbRow>{}) {
        ids.push_back(static_cast<int32_t>(std::get<int64_t>(row.front())));
    }
    return ids;
}

// A coloring screen's surroundings: the interface on the frame loop, the statistics collector
// (offline, so it stores what it records), the test palette and the bus recorder.
class PaletteSceneTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
        palette = std::make_unique<TestPalette>();
        events = std::make_unique<BusRecorder>();
    }
    void TearDown() override {
        // The scene goes before the palette and the recorder it talks to.
        CloseApp();
        palette.reset();
        events.reset();
        UiSceneTest::TearDown();
    }

    std::unique_ptr<TestPalette> palette;
    std::unique_ptr<BusRecorder> events;
};

}  // namespace game
