#pragma once
// Keeps each book's decorative frame texture from the icons bundle and hands it to the catalog
// pictures of the book's pages, now or as soon as it arrives.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/content/AssetContainer.h"
#include "game/content/IconPageView.h"

namespace game {

class FrameCache : public engine::Component, public AssetContainer<engine::Texture> {
public:
    static inline FrameCache* Instance = nullptr;
    static constexpr char frameSuffix[] = "_frame";

    std::map<std::string, std::shared_ptr<engine::Texture>> frames;
    // Icon views still waiting for their book's frame.
    int32_t waiter = 0;
    // Called when the last waiting view got its frame; set to start the first-load animation.
    std::function<void()> onAllWaitingFramesSet;

    void GetFrameTexture(const std::string& bookKey, const std::shared_ptr<IconPageView>& view);
    // Stored under every book key its name contains; FRAME_EVENTS FRAME_LOADED for each.
    void SetAsset(std::shared_ptr<engine::Texture> texture, const std::string& url) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Routine RequestAllFrames(FrameCache* self);
    static engine::Routine RequestFrame(FrameCache* self, std::string bookKey);
    static engine::Routine WaitForFrame(FrameCache* self, std::string bookKey,
                                        std::weak_ptr<IconPageView> view);
    static engine::Routine WaitForConfiguration();
    void OnBundleLoaded(const std::string& bookKey);
    void OnAllBundlesLoaded();
};

}  // namespace game
