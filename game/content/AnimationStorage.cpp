/*
 * Hands out named animations from one packaged bundle and keeps those it has read. Get answers
 * from loaded_ or queues the caller in waiting_, where the first waiter for a name starts the load
 * and later ones share it; Deliver then empties that queue. The bundle is opened on the first
 * request that needs it, and a failed opening is remembered and not tried again.
 */
#include "game/content/AnimationStorage.h"

#include <utility>

#include "engine/assets/BundleStore.h"
#include "engine/core/Log.h"

namespace game {

std::shared_ptr<engine::Sprite> Animation::Sprite(const std::string& spriteName) const {
    for (const auto& sprite : sprites) {
        if (sprite && sprite->name() == spriteName) {
            return sprite;
        }
    }
    return nullptr;
}

std::function<std::shared_ptr<engine::Sprite>(const std::string&)> Animation::Resolver() const {
    // Copies the list, so the resolver keeps the sprites alive and works after the Animation is
    // gone.
    return [sprites = sprites](const std::string& spriteName) -> std::shared_ptr<engine::Sprite> {
        for (const auto& sprite : sprites) {
            if (sprite && sprite->name() == spriteName) {
                return sprite;
            }
        }
        return nullptr;
    };
}

void AnimationStorage::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AnimationStorage::OnDestroy() {
    *alive_ = false;
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool AnimationStorage::OpenBundle() {
    if (bundle_ || openFailed_) {
        return bundle_ != nullptr;
    }
    const auto path = engine::BundleStore::PackagePath(kBundleName);
    std::string error = "no such file in the package";
    if (!path.empty()) {
        bundle_ = engine::Bundle::OpenFile(path, error);
    }
    if (!bundle_) {
        openFailed_ = true;
        engine::Log::Error(std::string("The ") + kBundleName +
                           " bundle could not be opened: " + error);
    }
    return bundle_ != nullptr;
}

void AnimationStorage::Get(const std::string& name, Done done, engine::GameObject* owner) {
    if (const auto found = loaded_.find(name); found != loaded_.end()) {
        done(found->second);
        return;
    }
    auto& waiters = waiting_[name];
    waiters.push_back({std::move(done), owner, owner != nullptr});
    // An earlier waiter means the load is already running: of three requests for one name, the
    // first starts it and the other two only join the queue.
    if (waiters.size() > 1) {
        return;
    }
    if (!OpenBundle()) {
        Deliver(name, nullptr);
        return;
    }
    const std::string sheet = name + "_sprites";
    bundle_->LoadAllAsync(
        {name, sheet}, [this, alive = alive_, name,
                        sheet](std::map<std::string, std::shared_ptr<engine::BundleAsset>> assets) {
            // Checked before any member is touched, since the callback can outlive the component.
            if (!*alive) {
                return;
            }
            const auto& data = assets[name];
            if (!data) {
                engine::Log::Error("The " + std::string(kBundleName) + " bundle has no animation " +
                                   name);
                Deliver(name, nullptr);
                return;
            }
            auto animation = std::make_shared<Animation>();
            animation->name = name;
            animation->data = data->text;
            // A missing sheet is no error; the animation then has no sprites.
            if (const auto& sprites = assets[sheet]) {
                animation->sprites = sprites->subAssets;
            }
            loaded_[name] = animation;
            Deliver(name, animation);
        });
}

void AnimationStorage::Deliver(const std::string& name,
                               std::shared_ptr<const Animation> animation) {
    // Taken out of the map before the calls, so a callback may call Get for the same name without
    // changing the list being walked.
    std::vector<Waiter> waiters = std::exchange(waiting_[name], {});
    waiting_.erase(name);
    for (Waiter& waiter : waiters) {
        // hasOwner tells a caller that passed no owner, who is still answered, from one whose
        // owner has been destroyed.
        if (!waiter.hasOwner || waiter.owner) {
            waiter.done(animation);
        }
    }
}

}  // namespace game
