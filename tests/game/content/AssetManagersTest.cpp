/*
 * Exercises the texture, sprite and prefab managers, which turn an address of the form bundle
 * reference, hash sign, asset name into a loaded asset, and the two users of such assets,
 * PrefabParent and AudioBundle. GetAsset refuses a bad address with false; otherwise the asset
 * goes to a container or callback, at once if it is cached and after some frames if not. The
 * fixture serves one bundle with a texture, a sprite and a json template, and Recorder keeps what
 * a manager delivers so that tests can compare pointers and addresses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetContainer.h"
#include "game/content/AudioBundle.h"
#include "game/content/ContainerRef.h"
#include "game/content/PrefabParent.h"
#include "tests/game/content/ContentTestSupport.h"

namespace game {

namespace {

using content_test::ContentTest;
using content_test::TestAsset;
using engine::LogType;

// Records what a manager hands it.
template <class T>
class Recorder : public AssetContainer<T> {
public:
    void SetAsset(std::shared_ptr<T> asset, const std::string& url) override {
        assets.push_back(std::move(asset));
        urls.push_back(url);
    }
    std::vector<std::shared_ptr<T>> assets;
    std::vector<std::string> urls;
};

class AssetManagersTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Serve("animals",
              BundleBytes("animals", 3,
                          {Image("page", "texture", Png()),
                           Image("icon", "sprite", Png()),
                           {{{"name", "figure"}, {"type", "json"}, {"file", "figure.json"}},
                            "figure.json",
                            R"({"builder": "TestFigure"})"}}));
        reference = Reference("animals", 3);
    }

    template <class T>
    std::shared_ptr<Recorder<T>> Ask(AbstractAssetManager<T>* manager, const std::string& url) {
        // The caller gets the owning pointer and has to keep it for as long as it wants the
        // answer, since the manager's reference does not keep the container alive.
        auto recorder = std::make_shared<Recorder<T>>();
        manager->GetAsset(url, ContainerRef<AssetContainer<T>>::Of(recorder));
        return recorder;
    }

    std::string reference;
};

TEST_F(AssetManagersTest, MalformedAddressesAreRefusedWithTheirLogLines) {
    LogCapture logs;
    auto recorder = std::make_shared<Recorder<engine::Texture>>();
    auto ref = ContainerRef<AssetContainer<engine::Texture>>::Of(recorder);
    EXPECT_FALSE(textures->GetAsset("", ref));
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "Empty asset url!!!"));
    EXPECT_FALSE(textures->GetAsset(reference + "#a#b", ref));
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "Invalid asset url: " + reference + "#a#b"));
    EXPECT_FALSE(textures->GetAsset("ab%" + reference, ref));
    // Drops the errors of the malformed addresses, so that the count of zero below speaks for the
    // scene bundle alone.
    logs.Clear();
    EXPECT_FALSE(textures->GetAsset(Reference("lobby", 1, "", "sb") + "#scene", ref));
    EXPECT_EQ(logs.Count(LogType::ERROR), 0u) << "a scene bundle is refused quietly";
    ASSERT_TRUE(Settle());
    // A refused request does not reach the container at all, not even with a null asset.
    EXPECT_TRUE(recorder->assets.empty());
}

TEST_F(AssetManagersTest, AssetAskedTwiceBeforeItArrivesIsLoadedTwiceAndCachedOnce) {
    auto first = Ask(textures, reference + "#page");
    auto second = Ask(textures, reference + "#page");
    // Both requests went out before anything was cached, and they are not joined: each decodes its
    // own texture, and the later one overwrites the entry for page, which leaves a count of 1.
    ASSERT_TRUE(PumpUntil([&] { return !first->assets.empty() && !second->assets.empty(); }));
    ASSERT_TRUE(first->assets[0] && second->assets[0]);
    EXPECT_NE(first->assets[0], second->assets[0]) << "two loads";
    EXPECT_EQ(first->urls[0], reference + "#page");
    const auto* cache = textures->FindCache("animals");
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_EQ(*cache->Find("page"), second->assets[0]) << "the later answer stays";

    // Now the cache answers at once.
    auto third = Ask(textures, reference + "#page");
    // No frame was pumped since the request, so the answer must have been given inside GetAsset.
    ASSERT_EQ(third->assets.size(), 1u);
    EXPECT_EQ(third->assets[0], second->assets[0]);
}

TEST_F(AssetManagersTest, FailedLoadCachesNoneAndTheNextLookUpGetsNoneAtOnce) {
    LogCapture logs;
    auto first = Ask(sprites, reference + "#nothing");
    ASSERT_TRUE(PumpUntil([&] { return !first->assets.empty(); }));
    EXPECT_EQ(first->assets[0], nullptr);
    auto again = Ask(sprites, reference + "#nothing");
    // The failure is cached as a null asset, so asking again answers inside the call and starts no
    // new load.
    ASSERT_EQ(again->assets.size(), 1u);
    EXPECT_EQ(again->assets[0], nullptr);
    EXPECT_FALSE(engine::BundleStore::IsCached("animals", 3))
        << "the next run downloads the bundle again";
}

TEST_F(AssetManagersTest, AnswerForAContainerThatIsGoneIsDropped) {
    auto recorder = Ask(textures, reference + "#page");
    std::weak_ptr<Recorder<engine::Texture>> watch = recorder;
    recorder.reset();
    // The container is gone, so the cache is the only place where the end of the load can be seen.
    // The texture is cached even though nobody received it.
    ASSERT_TRUE(PumpUntil([&] { return textures->FindCache("animals")->Count() == 1; }));
    EXPECT_TRUE(watch.expired());
}

TEST_F(AssetManagersTest, CallbacksWrapTheAssetAndEveryKindLoads) {
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Template> figure;
    // Separate flags tell an answer with a null asset from no answer yet, which the pointers alone
    // could not do.
    bool spriteArrived = false;
    bool figureArrived = false;
    EXPECT_TRUE(sprites->GetAsset(reference + "#icon", [&](std::shared_ptr<engine::Sprite> s) {
        sprite = s;
        spriteArrived = true;
    }));
    EXPECT_TRUE(prefabs->GetAsset(reference + "#figure", [&](std::shared_ptr<engine::Template> t) {
        figure = t;
        figureArrived = true;
    }));
    ASSERT_TRUE(PumpUntil([&] { return spriteArrived && figureArrived; }));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 4);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->builder, "TestFigure");

    LogCapture logs;
    // An empty function is accepted and the load still runs; the error is logged when the asset
    // arrives, where calling the function would throw.
    EXPECT_TRUE(textures->GetAsset(reference + "#page",
                                   std::function<void(std::shared_ptr<engine::Texture>)>()));
    ASSERT_TRUE(PumpUntil([&] { return logs.Contains(LogType::ERROR, "Asset action is null"); }));
}

TEST_F(AssetManagersTest, PackagedTexturesIgnoreTheDownloadSetting) {
    Package("icons", BundleBytes("icons", 1, {Image("animals_frame", "texture", Png())}));
    auto recorder = std::make_shared<Recorder<engine::Texture>>();
    EXPECT_TRUE(textures->GetAssetFromStreamingAssets(
        Reference("icons", 1) + "#animals_frame",
        ContainerRef<AssetContainer<engine::Texture>>::Of(recorder)));
    ASSERT_TRUE(PumpUntil([&] { return !recorder->assets.empty(); }));
    EXPECT_TRUE(recorder->assets[0]);
    EXPECT_EQ(Hits("icons"), 0);
}

TEST_F(AssetManagersTest, WebAddressesDownloadOneAtATimeAndAreCached) {
    TestHttpServer::Response png;
    png.body = Png();
    server.Set("/pic.png", png);
    const std::string url = server.Url("/pic.png");
    LogCapture logs;
    auto texture = Ask(textures, url);
    auto sprite = Ask(sprites, url);
    // A plain web address does not parse as a bundle reference, so this error is logged even
    // though the request goes on and downloads the picture.
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "Invalid asset url: " + url));
    ASSERT_TRUE(PumpUntil([&] { return !texture->assets.empty() && !sprite->assets.empty(); }));
    ASSERT_TRUE(texture->assets[0]);
    EXPECT_EQ(texture->assets[0]->width(), 4);
    ASSERT_TRUE(sprite->assets[0]);
    // A sprite made from a web picture covers the whole image, 4 pixels wide, and has its pivot at
    // the centre.
    EXPECT_EQ(sprite->assets[0]->pivot().x, 0.5f);
    EXPECT_EQ(sprite->assets[0]->rect().width, 4);

    auto again = Ask(textures, url);
    ASSERT_EQ(again->assets.size(), 1u) << "the http cache answers at once";
    // One hit comes from the texture manager and one from the sprite manager, as each downloads
    // for itself; the repeated texture request adds none.
    EXPECT_EQ(server.Hits("/pic.png"), 2);

    logs.Clear();
    // The returned recorder is discarded and dies with this statement. The download still runs to
    // its end, and the test follows it through the log alone.
    Ask(textures, server.Url("/none.png"));
    // Two errors are expected: one at once because the address is no bundle reference, and one
    // when the download fails.
    ASSERT_TRUE(PumpUntil([&] { return logs.Count(LogType::ERROR) >= 2; }));
    bool reported = false;
    for (const auto& message : logs.messages()) {
        reported |= message.text.starts_with("Get texture for WWW error: ");
    }
    EXPECT_TRUE(reported);
    TestHttpServer::Response junk;
    junk.body = "not an image";
    server.Set("/junk.png", junk);
    Ask(sprites, server.Url("/junk.png"));
    ASSERT_TRUE(
        PumpUntil([&] { return logs.Contains(LogType::ERROR, "Sprite from WWW is null!!!"); }));
}

// An empty component that serves as the type PrefabParent has to find in the object it builds.
class Figure : public engine::Component {};

TEST_F(AssetManagersTest, PrefabParentInstantiatesOnceAndRunsOnLoadForTheSameUrl) {
    int built = 0;
    engine::Templates::Register(
        "TestFigure", [&](const nlohmann::json&, engine::GameObject* parent) {
            ++built;
            auto* object = engine::GameObject::Create("figure", parent);
            // The component sits on a child of the built object, so GetScript has to search below
            // the root to find it.
            engine::GameObject::Create("inner", object)->AddComponent<Figure>();
            return object;
        });
    auto* holder = engine::GameObject::Create("holder")->AddComponent<PrefabParent<Figure>>();
    int loads = 0;
    holder->SetAction([&] { ++loads; });
    holder->SetUrl(reference + "#figure");
    // Asked for while the first address is still loading, and therefore ignored: only the figure
    // arrives and loads ends at 1.
    holder->SetUrl(reference + "#page");
    ASSERT_TRUE(PumpUntil([&] { return loads == 1; }));
    ASSERT_NE(holder->GetScript(), nullptr);
    EXPECT_EQ(holder->GetObject()->parent(), holder->gameObject());
    EXPECT_EQ(holder->GetPrefabUrl(), reference + "#figure") << "a pending request keeps its url";

    holder->SetAction([&] { loads += 10; });
    holder->SetUrl(reference + "#figure");
    // The same address again runs the current action at once without building anew. The new action
    // replaced the old one, so 1 + 10 gives 11; had both run, it would be 12.
    EXPECT_EQ(loads, 11);
    EXPECT_EQ(built, 1);

    // A template without the component is reported, and a missing one frees the holder.
    LogCapture logs;
    auto* other =
        engine::GameObject::Create("other")->AddComponent<PrefabParent<engine::RectTransform>>();
    other->SetUrl(reference + "#figure");
    ASSERT_TRUE(PumpUntil([&] { return other->GetObject() != nullptr; }));
    // The object is built and kept although it has no RectTransform; only the script stays null,
    // with a single error.
    EXPECT_EQ(other->GetScript(), nullptr);
    EXPECT_EQ(logs.Count(LogType::ERROR), 1u);
    other->SetUrl(reference + "#missing");
    ASSERT_TRUE(PumpUntil([&] {
        return logs.Contains(LogType::ERROR, "Prefab is null - " + reference + "#missing");
    }));
    // The address is cleared after the failure, so the holder no longer counts as busy with it and
    // can take a new one.
    EXPECT_EQ(other->GetPrefabUrl(), "");
    // The registered builder refers to the local counter built, so it must be gone before this
    // function returns.
    engine::Templates::Unregister("TestFigure");
}

TEST_F(AssetManagersTest, AudioBundleWithoutUrlOrClipReports) {
    LogCapture logs;
    // An empty address still yields an object, and playing it without a clip logs an error and
    // does not crash.
    auto empty = AudioBundle::Create("");
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "Empty audio url!!"));
    empty->Play();
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "AudioClip is null!!"));

    bool arrived = false;
    auto missing = AudioBundle::Create(reference + "#nothing", [&] { arrived = true; });
    missing->Play();
    // The callback runs even though the clip could not be loaded, so its arrival says only that
    // the request is over; GetClip tells whether it worked.
    ASSERT_TRUE(PumpUntil([&] { return arrived; }));
    EXPECT_EQ(missing->GetClip(), nullptr);
}

}  // namespace

}  // namespace game
