/*
 * The first instance to wake claims Instance, survives scene changes and listens for loaded
 * scenes. Each loaded scene gets a new container under its canvas and one inactive armature per
 * record, whose animation data may arrive later. A borrower takes a figure by book key and hands
 * it back to be parked again. The records and their sounds outlive the scenes; the armatures are
 * held by weak-style references that are checked before use.
 */
#include "game/lobby/BookAnimationStorage.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/AnimationStorage.h"
#include "game/ui/UiLayout.h"

namespace game {

void BookAnimationStorage::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    for (const BookAnimationData& record : bookAnimations) {
        // With a repeated bookKey, emplace keeps the first record.
        bookAnimationDataCache.emplace(record.bookKey, record);
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The scene being built now is announced after its builder, so it is heard too.
    if (engine::Application* app = engine::Application::Instance()) {
        sceneLoadedListener_ = app->scenes().AddSceneLoadedListener(
            [this](engine::Scene& scene) { OnSceneLoaded(scene); });
    }
}

// An instance that never claimed Instance has nothing to undo. For the one that did, the listener
// must go, because its lambda captures this.
void BookAnimationStorage::OnDestroy() {
    if (Instance != this) {
        return;
    }
    bookAnimationDataCache.clear();
    bookAnimationInstancesCache.clear();
    if (engine::Application* app = engine::Application::Instance(); app && sceneLoadedListener_) {
        app->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    Instance = nullptr;
}

void BookAnimationStorage::OnSceneLoaded(engine::Scene&) {
    // The references of the previous scene are dropped first, and the container is made before the
    // figures, which are created as its children.
    bookAnimationInstancesCache.clear();
    CreateContainer();
    for (const BookAnimationData& record : bookAnimations) {
        CreateInstance(record);
    }
}

void BookAnimationStorage::CreateContainer() {
    // Without a canvas the container stays null: CreateInstance then makes nothing, and requests
    // for a figure fail with a logged error.
    bookAnimationContainer = nullptr;
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        return;
    }
    auto* object = UiLayout::Element(kContainerName, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& rect = UiLayout::RectOf(object);
    rect.SetLocalScale({1, 1, 1});
    bookAnimationContainer = &rect;
}

void BookAnimationStorage::CreateInstance(const BookAnimationData& record) {
    engine::RectTransform* container = bookAnimationContainer.Get();
    if (!container) {
        return;
    }
    auto* object = engine::GameObject::Create<engine::RectTransform>(record.armatureName,
                                                                     container->gameObject());
    // A figure's origin is at its feet, which stand low in the frame that holds it.
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    // Equal minimum and maximum anchors tie the figure to one point of whatever parent it has. In
    // a frame 200 wide and 300 high, kFeet is 100 across and 54 up, and an anchored position of
    // zero puts the figure there.
    rect.SetAnchorMin(kFeet);
    rect.SetAnchorMax(kFeet);
    object->SetActive(false);
    auto* armature = object->AddComponent<engine::Armature>();
    // Cached before its data is requested, so the figure can already be lent while the data is
    // loading.
    bookAnimationInstancesCache[record.bookKey] = armature;
    if (!AnimationStorage::Instance) {
        return;
    }
    // The figure is shown as soon as its data arrives; until then, and without it, the item
    // shows its frame alone.
    engine::Ref<engine::Armature> target(armature);
    AnimationStorage::Instance->Get(
        record.armatureName,
        [target](std::shared_ptr<const Animation> animation) {
            // The figure may be gone by the time the data arrives, so the reference is tested
            // again here.
            if (animation && target) {
                target->ParseData(animation->data, animation->name, animation->Resolver());
            }
        },
        object);
}

// A key without an entry and an entry whose armature is gone are treated alike. The figure stays
// in the cache while lent, so a second request for the same book takes the same armature away from
// its first holder.
engine::Armature* BookAnimationStorage::GetBookAnimationInstance(const std::string& bookKey,
                                                                 engine::RectTransform* parent) {
    const auto found = bookAnimationInstancesCache.find(bookKey);
    engine::Armature* armature =
        found == bookAnimationInstancesCache.end() ? nullptr : found->second.Get();
    if (!armature) {
        engine::Log::Error("You try to get a book animation instance with invalid bookKey=" +
                           bookKey);
        return nullptr;
    }
    engine::GameObject* object = armature->gameObject();
    if (parent) {
        object->SetParent(parent->gameObject());
        static_cast<engine::RectTransform&>(object->transform()).SetAnchoredPosition({0, 0});
    }
    object->SetActive(true);
    return armature;
}

void BookAnimationStorage::ReturnBookAnimationInstanceToAnimContainer(
    engine::Armature* animInstance) {
    engine::RectTransform* container = bookAnimationContainer.Get();
    // Without a container the figure stays under its present parent and keeps its active state.
    if (!animInstance || !container) {
        return;
    }
    engine::GameObject* object = animInstance->gameObject();
    object->SetParent(container->gameObject());
    static_cast<engine::RectTransform&>(object->transform()).SetAnchoredPosition({0, 0});
    object->SetActive(false);
}

// Null has two meanings: an unknown key, which is logged, or a record without a sound, which is
// not.
std::shared_ptr<engine::AudioClip> BookAnimationStorage::GetBookAnimationSound(
    const std::string& bookKey) const {
    const auto found = bookAnimationDataCache.find(bookKey);
    if (found == bookAnimationDataCache.end()) {
        engine::Log::Error("You try to get a book animation data with invalid bookKey=" + bookKey);
        return nullptr;
    }
    return found->second.bookAnimationSound;
}

}  // namespace game
