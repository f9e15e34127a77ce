/*
 * Keeps the armatures of the page elements and lends them to cells. Waking files the records by
 * page key and requests each armature's data, which may arrive before or after the container
 * exists. The first request for an instance builds the container and an inactive armature for each
 * record whose data is in; later arrivals are added as they come. A lent armature moves under the
 * caller's parent and goes back to the container through the return method.
 */
#include "game/catalog/CatalogInsideAnimationStorage.h"

#include "engine/core/Log.h"
#include "game/ui/UiLayout.h"

namespace game {

void CatalogInsideAnimationStorage::Awake() {
    // A second component leaves here with isInstance_ still false, so its OnDestroy touches
    // neither the caches nor Instance.
    if (Instance) {
        return;
    }
    Instance = this;
    isInstance_ = true;
    for (const PictureElementAnimationData& record : pictureElementAnimations) {
        // When two records share a key, the later one replaces the earlier.
        pictureElementsAnimationDataCache[record.pictureElementAnimationKey] = record;
    }
    if (!AnimationStorage::Instance) {
        engine::Log::Warning("The catalog's picture elements have no animation store");
        return;
    }
    for (const PictureElementAnimationData& record : pictureElementAnimations) {
        const std::string key = record.pictureElementAnimationKey;
        // The callback may run after this component is gone, so it holds a checked reference and
        // its own copy of the key.
        engine::Ref<CatalogInsideAnimationStorage> self(this);
        AnimationStorage::Instance->Get(
            record.armatureName,
            [self, key](std::shared_ptr<const Animation> animation) {
                if (self) {
                    self->OnArmatureData(key, std::move(animation));
                }
            },
            gameObject());
    }
}

void CatalogInsideAnimationStorage::OnDestroy() {
    if (!isInstance_) {
        return;
    }
    pictureElementsAnimationDataCache.clear();
    pictureElementsAnimationInstancesCache.clear();
    Instance = nullptr;
}

void CatalogInsideAnimationStorage::OnArmatureData(const std::string& key,
                                                   std::shared_ptr<const Animation> animation) {
    if (!animation) {
        return;
    }
    // Kept even without a container, so EnsureSceneInstances can build the instance later, again
    // for each new scene.
    armatureData_[key] = std::move(animation);
    // Instances are made with the scene's container; a container already there gets this one
    // at once.
    if (pictureElementAnimationContainer) {
        const auto record = pictureElementsAnimationDataCache.find(key);
        if (record != pictureElementsAnimationDataCache.end()) {
            Instantiate(record->second);
            if (onInstanceAdded) {
                // Called through a copy, so the callback can replace onInstanceAdded while it
                // runs.
                const std::function<void()> added = onInstanceAdded;
                added();
            }
        }
    }
}

void CatalogInsideAnimationStorage::EnsureSceneInstances() {
    if (pictureElementAnimationContainer) {
        return;
    }
    // No container means the cached references belong to an earlier scene, so they are dropped
    // before new ones are made.
    pictureElementsAnimationInstancesCache.clear();
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    engine::GameObject* object = UiLayout::Stretched(kContainerName, canvas);
    // Must be set before the loop, since Instantiate does nothing without a container.
    pictureElementAnimationContainer = &UiLayout::RectOf(object);
    for (const PictureElementAnimationData& record : pictureElementAnimations) {
        Instantiate(record);
    }
}

void CatalogInsideAnimationStorage::Instantiate(const PictureElementAnimationData& record) {
    const auto data = armatureData_.find(record.pictureElementAnimationKey);
    // Data that has not arrived is no error: OnArmatureData calls this again when it does.
    if (data == armatureData_.end() || !pictureElementAnimationContainer) {
        return;
    }
    auto* object = engine::GameObject::Create<engine::RectTransform>(
        record.armatureName, pictureElementAnimationContainer->gameObject());
    auto* element = object->AddComponent<engine::Armature>();
    if (!element->ParseData(data->second->data, record.armatureName, data->second->Resolver())) {
        // A failed parse leaves no object behind and no cache entry, so asking for the key logs a
        // warning and gives null.
        object->DestroyNow();
        return;
    }
    object->transform().SetPosition({0, 0, 0});
    object->SetActive(false);
    pictureElementsAnimationInstancesCache[record.pictureElementAnimationKey] = element;
}

bool CatalogInsideAnimationStorage::IsAnimationKeyContainsInCache(
    const std::string& animationkey) const {
    return pictureElementsAnimationDataCache.contains(animationkey);
}

std::shared_ptr<engine::AudioClip> CatalogInsideAnimationStorage::GetAnimationSound(
    const std::string& animationkey) const {
    const auto record = pictureElementsAnimationDataCache.find(animationkey);
    if (record == pictureElementsAnimationDataCache.end()) {
        engine::Log::Warning(
            "You try to get a picture element animation sound with invalid animation key=" +
            animationkey);
        return nullptr;
    }
    return record->second.pictureElementAnimationSound;
}

engine::Armature* CatalogInsideAnimationStorage::GetPictureElementAnimationInstance(
    const std::string& animationKey, engine::GameObject* parent) {
    EnsureSceneInstances();
    const auto found = pictureElementsAnimationInstancesCache.find(animationKey);
    // An entry can outlive its armature, so an empty reference counts as no instance.
    engine::Armature* element =
        found == pictureElementsAnimationInstancesCache.end() ? nullptr : found->second.Get();
    if (!element) {
        engine::Log::Warning(
            "You try to get a book animation instance with invalid animation key=" + animationKey);
        return nullptr;
    }
    if (parent) {
        element->gameObject()->SetParent(parent);
        // Set after the move, because an anchored position is relative to the parent.
        static_cast<engine::RectTransform&>(element->transform()).SetAnchoredPosition({0, 0});
    }
    element->gameObject()->SetActive(true);
    return element;
}

void CatalogInsideAnimationStorage::ReturnPictureElementAnimationInstanceToAnimContainer(
    engine::Armature* animInstance) {
    if (!animInstance || !pictureElementAnimationContainer) {
        return;
    }
    animInstance->gameObject()->SetParent(pictureElementAnimationContainer->gameObject());
    static_cast<engine::RectTransform&>(animInstance->transform()).SetAnchoredPosition({0, 0});
    animInstance->gameObject()->SetActive(false);
}

}  // namespace game
