#pragma once
// The animations of the package's `animations` bundle: for each name, the armature or animator
// controller data and the sprites of its sheet. Each is read once, on the workers, and kept for
// the run, as bundles are.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace game {

struct Animation {
    std::string name;
    // The armature or animator controller file's text.
    std::string data;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    // The sheet's sprite of that name; none when the sheet has no such sprite.
    std::shared_ptr<engine::Sprite> Sprite(const std::string& spriteName) const;
    // For the armature and the animator: sprite names to sprites.
    std::function<std::shared_ptr<engine::Sprite>(const std::string&)> Resolver() const;
};

class AnimationStorage : public engine::Component {
public:
    static inline AnimationStorage* Instance = nullptr;
    static constexpr char kBundleName[] = "animations";

    using Done = std::function<void(std::shared_ptr<const Animation>)>;

    // Calls done on the main thread, at once when the animation was read before, else in a
    // later frame; with none when the animation is missing (logged). Nothing is called once
    // owner is destroyed.
    void Get(const std::string& name, Done done, engine::GameObject* owner);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Waiter {
        Done done;
        engine::Ref<engine::GameObject> owner;
        bool hasOwner;
    };
    bool OpenBundle();
    void Deliver(const std::string& name, std::shared_ptr<const Animation> animation);

    std::shared_ptr<engine::Bundle> bundle_;
    bool openFailed_ = false;
    std::map<std::string, std::shared_ptr<const Animation>> loaded_;
    std::map<std::string, std::vector<Waiter>> waiting_;
    // Outlives this component in the callbacks the bundle still holds.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
