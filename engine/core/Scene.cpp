#include "engine/core/Scene.h"

#include "engine/core/Ref.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    Unload();
}

void Scene::Unload() {
    // OnDestroy handlers may destroy or create more roots; go on until none is left.
    while (!roots_.empty()) {
        std::vector<Ref<GameObject>> roots;
        for (auto& root : roots_) {
            roots.emplace_back(root.get());
        }
        for (auto& root : roots) {
            if (root) {
                root->DestroyNow();
            }
        }
    }
}

}  // namespace engine
