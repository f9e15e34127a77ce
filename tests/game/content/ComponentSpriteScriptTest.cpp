#include "game/content/ComponentSpriteScript.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/content/ContentTestSupport.h"

namespace game {

namespace {

using content_test::ContentTest;

class ComponentSpriteScriptTest : public ContentTest {
protected:
    ComponentSpriteScript* Holder(const char* name) {
        auto* object = engine::GameObject::Create<engine::RectTransform>(name);
        object->AddComponent<engine::Image>();
        return object->AddComponent<ComponentSpriteScript>();
    }
};

TEST_F(ComponentSpriteScriptTest, SpriteShownByTwoHoldersStaysReferencedUntilBothLetGo) {
    Serve("animals", BundleBytes("animals", 3, {Image("icon", "sprite", Png())}));
    const std::string url = Reference("animals", 3) + "#icon";
    ComponentSpriteScript* first = Holder("first");
    ComponentSpriteScript* second = Holder("second");
    int changes = 0;
    first->SetUrl(url, [&] { ++changes; });
    // The load needs frames to finish, so the test pumps the game until the sprite arrives.
    ASSERT_TRUE(PumpUntil([&] { return first->GetSprite() != nullptr; }));
    second->SetUrl(url);
    EXPECT_EQ(first->GetSprite(), second->GetSprite()) << "the manager's cache answers at once";
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(first->image()->enabled());

    SpritesCache& cache = loader->spritesCache();
    auto entry = cache.FindEntry(first->GetSprite());
    ASSERT_TRUE(entry);
    // One count from the load, one from each holder.
    EXPECT_EQ(entry->referencedCount, 3);

    // Showing the same sprite again changes nothing.
    first->SetSprite(first->GetSprite());
    EXPECT_EQ(entry->referencedCount, 3);

    // This copy keeps the sprite usable as a lookup key after its first holder is destroyed.
    const auto sprite = first->GetSprite();
    engine::Object::Destroy(first->gameObject());
    // A frame runs so that the destruction takes effect before the count is read.
    app.Step(0.02);
    EXPECT_EQ(entry->referencedCount, 2);
    EXPECT_EQ(cache.FindEntry(sprite), entry) << "the other holder still shows it";
    EXPECT_EQ(sprite->texture()->width(), 4);

    second->SetSprite(nullptr);
    EXPECT_FALSE(second->image()->enabled());
    EXPECT_EQ(entry->referencedCount, 1);
    // Only the load's own count is left, so this call can drop the entry.
    cache.TryUnloadSprite(sprite);
    EXPECT_EQ(cache.FindEntry(sprite), nullptr) << "released: its id no longer finds the entry";
}

}  // namespace

}  // namespace game
