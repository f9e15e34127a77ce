#include "game/core/RunAssetCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

TEST(RunAssetCacheTest, MakesEachPictureOnceARunAndForgetsNothingItCouldNotMake) {
    engine::Application app;
    int made = 0;
    auto make = [&made] {
        ++made;
        return std::make_shared<engine::Texture>("disc", 2, 2);
    };
    const auto loose = RunAssetCache::Texture("disc:2", make);
    EXPECT_NE(loose, RunAssetCache::Texture("disc:2", make)) << "without a cache, made anew";

    engine::GameObject::Create("Cache")->AddComponent<RunAssetCache>();
    made = 0;
    const auto first = RunAssetCache::Texture("disc:2", make);
    EXPECT_EQ(RunAssetCache::Texture("disc:2", make), first);
    EXPECT_NE(RunAssetCache::Texture("disc:4", make), first);
    EXPECT_EQ(made, 2);

    int tries = 0;
    auto fail = [&tries] {
        ++tries;
        return std::shared_ptr<engine::AudioClip>();
    };
    EXPECT_EQ(RunAssetCache::Sound("missing", fail), nullptr);
    EXPECT_EQ(RunAssetCache::Sound("missing", fail), nullptr);
    EXPECT_EQ(tries, 2) << "a clip that could not be read is tried again";
}

}  // namespace

}  // namespace game
