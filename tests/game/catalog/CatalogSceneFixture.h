/*
 * Prepares process-wide state for a catalog test, registers the scenes and moves them on frame by
 * frame until an awaited state is reached. Start must run first, since it loads the services that
 * the scene loader's messages depend on; after that a test opens a book and uses the lookup
 * helpers. Those helpers give null or false while the catalog is absent, so they can be polled
 * during a scene change. TearDown undoes the shared settings, so tests can follow one another in
 * one process.
 */
#pragma once
// The catalog as the game builds it, on the built package, offline: the start scene's services,
// the catalog, the coloring scene and an empty lobby, opened on a book through the scene loader.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CatalogSceneBuilder.h"
#include "game/app/ColoringSceneBuilder.h"
#include "game/app/StartSceneBuilder.h"
#include "game/catalog/CatalogAnimationController.h"
#include "game/catalog/CatalogController.h"
#include "game/content/BookStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/screen/ResolutionsController.h"
#include "game/storage/PrefsTestFolder.h"
#include "game/storage/db.h"
#include "support/FramePump.h"
#include "support/InputPump.h"
#include "support/LogCapture.h"

namespace game {

class CatalogSceneFixture : public ::testing::Test {
protected:
    // Build index under which Start registers the lobby; it must differ from those of the three
    // scene builders.
    static constexpr int kLobbyScene = 1;

    void SetUp() override {
        MessengerInternal::Reset();
        db::Reset();
        // Kept before it is overwritten, so TearDown can put back the folder that was in force.
        previousPackage_ = engine::Paths::packageFolder();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        engine::DeviceInfo::SetDeviceIdOverride("catalog-scene-test");
        engine::DeviceInfo::SetScreen(2048, 1536);
        // Comes after SetScreen so that the calculation uses the size just set.
        ResolutionsController::Recalculate();
        // Every frame counts as 1/60 second however long it takes, so Frames(60) is one second of
        // game time on a slow machine too.
        app.SetFixedFrameTime(1.0 / 60);
    }
    void TearDown() override {
        // The selection is static and would outlast the scene; a leftover would break the next
        // test that expects no selected page.
        engine::PaintCanvasView::ClearSelectedPage();
        engine::DeviceInfo::SetDeviceIdOverride("");
        engine::Paths::SetPackageFolder(previousPackage_);
        db::Reset();
        MessengerInternal::Reset();
    }

    // The start scene until every book is built, with an empty lobby unless one is given.
    void Start(std::function<void(engine::Scene&)> lobby = [](engine::Scene&) {}) {
        StartSceneData data;
        // With no address, a port of -1 and an empty list, the scene has no server to connect to
        // and stays offline.
        data.connection.serverIp.clear();
        data.connection.serverPort = -1;
        data.connection.ipList.list.clear();
        // The data is captured by value because the builder runs when the scene is loaded, which
        // can be after this function has returned.
        app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                              [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
        app.scenes().Register(kLobbyScene, "LobbyScene", std::move(lobby));
        app.scenes().Register(CatalogSceneBuilder::kBuildIndex, CatalogSceneBuilder::kName,
                              [](engine::Scene& s) { CatalogSceneBuilder::Build(s); });
        app.scenes().Register(ColoringSceneBuilder::kBuildIndex, ColoringSceneBuilder::kName,
                              [](engine::Scene& s) { ColoringSceneBuilder::Build(s); });
        // A failed ASSERT in this helper returns from the helper only; the calling test carries
        // on.
        ASSERT_TRUE(app.scenes().LoadScene(StartSceneBuilder::kBuildIndex));
        // The instance is null until the scene has created it, so each poll tests it before asking
        // about the books.
        ASSERT_TRUE(PumpUntil(
            app, [] { return BookStorage::Instance && BookStorage::Instance->IsBookCacheReady(); },
            std::chrono::seconds(30)));
    }

    // Asks the scene loader for the book's catalog and waits until its cells have grown in and
    // their pictures are in.
    void OpenCatalog(const std::string& bookKey) {
        Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, bookKey);
        ASSERT_TRUE(WaitForCatalog());
    }

    // Returns the result instead of asserting, so the caller decides what a timeout means. The
    // show's end alone is not enough: the arrows must accept clicks and the pictures must be in,
    // or a following tap or swipe could come too early.
    bool WaitForCatalog() {
        return PumpUntil(
            app,
            [this] {
                // Looked up again at each poll, since the controller appears only once the catalog
                // scene is active.
                CatalogController* c = Controller();
                return c && CatalogAnimationController::IsShowAnimationDone &&
                       c->canClickArrowButtons && AllIconsIn();
            },
            std::chrono::seconds(30));
    }

    bool InScene(int buildIndex) { return app.scenes().activeScene().buildIndex() == buildIndex; }

    CatalogController* Controller() {
        // The scene is checked before the name, so an object called CatalogList elsewhere is not
        // taken for the catalog.
        if (!InScene(CatalogSceneBuilder::kBuildIndex)) {
            return nullptr;
        }
        auto* list = engine::GameObject::Find("CatalogList");
        return list ? list->GetComponent<CatalogController>() : nullptr;
    }

    CatalogViewHolder* Active() {
        CatalogController* c = Controller();
        return c ? c->ActiveViewHolder() : nullptr;
    }

    // Without an active holder the answer is false, and one cell lacking its page or icon is
    // enough for false. A holder with no cells counts as ready.
    bool AllIconsIn() {
        CatalogViewHolder* active = Active();
        if (!active) {
            return false;
        }
        for (const auto& cell : active->iconControllers) {
            if (!cell || !cell->page || !cell->page->iconPV->icon) {
                return false;
            }
        }
        return true;
    }

    // The object's name carries the page id: 3_animals is looked up as PageCell:3_animals. Null
    // means that no such cell was found.
    IconController* Cell(const std::string& pageId) {
        auto* object = engine::GameObject::Find("PageCell:" + pageId);
        return object ? object->GetComponent<IconController>() : nullptr;
    }

    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value; a
    // null object is reported and gives the origin. A rectangle at (100, 200), 50 wide and 80
    // high, has its centre at (125, 240).
    static engine::Vector2 CentreOf(engine::GameObject* object) {
        EXPECT_NE(object, nullptr);
        if (!object) {
            return {};
        }
        const engine::Rect r = static_cast<engine::RectTransform&>(object->transform()).WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static engine::Vector2 CentreOf(const std::string& name) {
        return CentreOf(engine::GameObject::Find(name));
    }

    // Goes through the input pump, so frames run the same way as those of simulated taps and
    // drags.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input.Frame();
        }
    }

    LogCapture log;
    // Declared before app and therefore destroyed after it, so the folder is still there while the
    // application shuts down.
    PrefsTestFolder data_;
    engine::Application app;
    // Built on app, so it has to be declared after it.
    InputPump input{app};
    std::filesystem::path previousPackage_;
};

}  // namespace game
