#pragma once
// A game with the bundle loader, the asset managers and the routine manager, bundles served
// over loopback HTTP and written into a temporary package folder, and the cache in a temporary
// folder; and, for the content stores, a game whose data folder is a temporary one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Paths.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AudioManager.h"
#include "game/content/PrefabsManager.h"
#include "game/content/SpritesArrayManager.h"
#include "game/content/SpritesManager.h"
#include "game/content/TextureManager.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"
#include "game/core/MessengerInternal.h"
#include "game/core/QueueCoroutineManager.h"
#include "tests/engine/assets/BundleTestSupport.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestHttpServer.h"

namespace game {

namespace content_test {

// One asset of a test bundle: its manifest entry and its file.
struct TestAsset {
    nlohmann::json entry;
    std::string file;
    std::string data;
};

// The data folder is a temporary one for the test and no listener is left from another test;
// the previous data folder comes back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        previousData = engine::Paths::dataFolder();
        std::string error;
        ASSERT_TRUE(engine::Paths::SetDataFolder(folder.path(), error)) << error;
    }
    void TearDown() override {
        std::string error;
        if (!previousData.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(previousData, error)) << error;
        }
        MessengerInternal::Reset();
    }

    engine::Application app;
    TemporaryFolder folder;
    std::filesystem::path previousData;
    LogCapture log;
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        previousCache_ = engine::BundleStore::cacheFolder();
        engine::BundleStore::SetCacheFolder(folder.path() / "cache");
        std::filesystem::create_directories(folder.path() / "package");
        engine::Paths::SetPackageFolder(folder.path() / "package");

        auto* routines = engine::GameObject::Create("Routines");
        routines->SetActive(false);
        routines->AddComponent<CoroutineRunner>();
        routines->AddComponent<GameCoroutineRunner>();
        routines->AddComponent<QueueCoroutineManager>();
        routines->SetActive(true);

        auto* content = engine::GameObject::Create("Content");
        loader = content->AddComponent<AssetBundleManager>();
        sprites = content->AddComponent<SpritesManager>();
        textures = content->AddComponent<TextureManager>();
        audio = content->AddComponent<AudioManager>();
        prefabs = content->AddComponent<PrefabsManager>();
        spriteArrays = content->AddComponent<SpritesArrayManager>();
    }
    void TearDown() override {
        server.Release();
        engine::WebRequest::Shutdown();
        engine::BundleStore::SetCacheFolder(previousCache_);
        engine::Paths::SetPackageFolder({});
    }

    // A PNG of 4x2 pixels in one colour.
    std::string Png(std::vector<uint8_t> rgba = {255, 0, 0, 255}) const {
        return bundle_test::PngBytes(folder, 4, 2, std::move(rgba));
    }
    static TestAsset Image(const std::string& name, const std::string& type, std::string png) {
        return {{{"name", name}, {"type", type}, {"file", name + ".png"}},
                name + ".png",
                std::move(png)};
    }
    // The zip bytes of a bundle holding the assets.
    std::string BundleBytes(const std::string& name, uint32_t version,
                            const std::vector<TestAsset>& assets) const {
        nlohmann::json list = nlohmann::json::array();
        std::vector<bundle_test::ZipEntry> entries;
        for (const auto& asset : assets) {
            list.push_back(asset.entry);
            entries.push_back({asset.file, asset.data});
        }
        nlohmann::json manifest = {{"name", name}, {"version", version}, {"assets", list}};
        entries.insert(entries.begin(), {"manifest.json", manifest.dump()});
        const auto path = folder.path() / ("zip-" + name);
        bundle_test::WriteZip(path, entries);
        auto bytes = bundle_test::ReadAll(path);
        return {bytes.begin(), bytes.end()};
    }
    // Serves the bundle where its reference string points.
    void Serve(const std::string& name, std::string bytes, bool holdHalfway = false) {
        TestHttpServer::Response response;
        response.body = std::move(bytes);
        response.holdHalfway = holdHalfway;
        server.Set(Path(name), std::move(response));
    }
    void Package(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder.path() / "package" / name, std::ios::binary) << bytes;
    }
    static std::string Path(const std::string& name) { return "/Linux/" + name; }
    int Hits(const std::string& name) const { return server.Hits(Path(name)); }
    // "ab%BASE%name%version" with the size when given.
    std::string Reference(const std::string& name, uint32_t version, const std::string& size = {},
                          const std::string& type = "ab") const {
        std::string text =
            type + "%" + server.Url("/") + "%" + name + "%" + std::to_string(version);
        return size.empty() ? text : text + "%" + size;
    }

    bool PumpUntil(const std::function<bool()>& done) { return ::PumpUntil(app, done); }
    // Lets the loader finish what it started: frames until nothing runs in its queue.
    bool Settle() {
        return PumpUntil([this] { return loader->queue().numActive() == 0; });
    }

    engine::Application app;
    TestHttpServer server;
    TemporaryFolder folder;
    AssetBundleManager* loader = nullptr;
    SpritesManager* sprites = nullptr;
    TextureManager* textures = nullptr;
    AudioManager* audio = nullptr;
    PrefabsManager* prefabs = nullptr;
    SpritesArrayManager* spriteArrays = nullptr;

private:
    std::filesystem::path previousCache_;
};

}  // namespace content_test

}  // namespace game
