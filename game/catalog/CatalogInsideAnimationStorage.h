#pragma once
// The picture elements of the catalog's page cells: one live armature per page in the current
// scene, lent to the cell that shows the page and parked in a container when no cell holds it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/PictureElementAnimationData.h"
#include "game/content/AnimationStorage.h"

namespace game {

class CatalogInsideAnimationStorage : public engine::Component {
public:
    static inline CatalogInsideAnimationStorage* Instance = nullptr;
    static constexpr char kContainerName[] = "PictureElementsAnimationContainer";
    // The pages whose elements the catalog plays, in play order.
    static constexpr const char* kPlayOrder[] = {"0_animals", "2_animals", "4_animals"};

    // Set before the object wakes.
    float startPictureElementsAnimationDelay = 3;
    float pictureElementAnimationRepeatDelay = 5;
    std::vector<PictureElementAnimationData> pictureElementAnimations;
    // Told when an element whose armature came in late has its instance in the scene.
    std::function<void()> onInstanceAdded;

    bool IsAnimationKeyContainsInCache(const std::string& animationkey) const;
    std::shared_ptr<engine::AudioClip> GetAnimationSound(const std::string& animationkey) const;
    // Moves the key's armature under parent (when given) and activates it; none, logged, for a
    // key without an instance.
    engine::Armature* GetPictureElementAnimationInstance(const std::string& animationKey,
                                                         engine::GameObject* parent);
    void ReturnPictureElementAnimationInstanceToAnimContainer(engine::Armature* animInstance);
    // The cells of the pages in play order, the first cell of each page; Cell is the page cell
    // type, which tells its page's UniqueId.
    template <class Cell>
    std::deque<engine::Ref<Cell>> scheduleCatalogAnimations(
        const std::vector<Cell*>& iconControllers) const {
        std::deque<engine::Ref<Cell>> queue;
        for (const char* name : kPlayOrder) {
            for (Cell* cell : iconControllers) {
                if (cell && cell->GetPageUniqueID() == name) {
                    queue.emplace_back(cell);
                    break;
                }
            }
        }
        return queue;
    }
    float GetPictureElementsStartAnimDelay() const { return startPictureElementsAnimationDelay; }
    float GetPictureElementsAnimRepeatDelay() const { return pictureElementAnimationRepeatDelay; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The container and the instances belong to one scene; a new scene gets its own.
    void EnsureSceneInstances();
    void Instantiate(const PictureElementAnimationData& record);
    void OnArmatureData(const std::string& key, std::shared_ptr<const Animation> animation);

    bool isInstance_ = false;
    std::map<std::string, PictureElementAnimationData> pictureElementsAnimationDataCache;
    std::map<std::string, engine::Ref<engine::Armature>> pictureElementsAnimationInstancesCache;
    std::map<std::string, std::shared_ptr<const Animation>> armatureData_;
    engine::Ref<engine::RectTransform> pictureElementAnimationContainer;
};

}  // namespace game
