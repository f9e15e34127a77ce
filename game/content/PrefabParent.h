/*
 * Moves between three states held in obj and prefabUrl: free when both are empty, waiting when
 * only the address is set, and filled when both are. SetUrl goes through the waiting state and is
 * answered in SetAsset, while SetPrefabFromObject and SetResourcesUri instantiate within the call.
 * These paths meet in SetPrefabFromUrl, which checks the address, and then in SetPrefab, which
 * finds the component and runs the stored action.
 */
#pragma once
// Keeps one instance of an object template as its child, chosen by the template's address,
// and hands out the instance's T component; an answer for an address no longer wanted is
// thrown away.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetContainer.h"
#include "game/content/ContainerRef.h"
#include "game/content/PrefabsManager.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class PrefabParent : public engine::Component, public AssetContainer<engine::Template> {
public:
    void SetUrl(const std::string& url) {
        if (obj && url != prefabUrl) {
            DestroyPrefab();
        }
        // Loading starts only from the free state. While an answer is pending, obj is null and
        // prefabUrl is set, so neither branch runs and the first address stays wanted until it is
        // answered or DestroyPrefab clears it.
        if (!obj && prefabUrl.empty()) {
            // Set before the request, since SetPrefabFromUrl drops an answer whose address differs
            // from prefabUrl, even one delivered inside the GetAsset call.
            prefabUrl = url;
            if (!PrefabsManager::Instance) {
                engine::Log::Error("Can`t load prefab " + url +
                                   ": PrefabsManager.Instance == null");
                prefabUrl.clear();
                return;
            }
            PrefabsManager::Instance->GetAsset(
                url, ContainerRef<AssetContainer<engine::Template>>::Of(this));
        } else if (obj) {
            RunOnLoad();
        }
    }

    // Call it before SetUrl: when the instance is already present, SetUrl runs the action
    // immediately instead of loading.
    void SetAction(std::function<void()> action) { onLoad = std::move(action); }

    void SetAsset(std::shared_ptr<engine::Template> templ, const std::string& url) override {
        if (!templ) {
            engine::Log::Error("Prefab is null - " + url);
            // Passed on as null so that the address check still applies: a failure for an old
            // address does not reset the holder.
            SetPrefabFromUrl(nullptr, url);
            return;
        }
        SetPrefabFromUrl(engine::Templates::Instantiate(*templ, gameObject()), url);
    }

    void SetPrefabFromUrl(engine::GameObject* instance, const std::string& url) {
        // The instance was made before this check, so a stale one has to be destroyed here.
        if (url != prefabUrl) {
            if (instance) {
                engine::Object::Destroy(instance);
            }
            return;
        }
        if (instance) {
            SetPrefab(instance);
        } else {
            // Nothing came for the address in use: free the holder for the next request.
            script = nullptr;
            prefabUrl.clear();
            onLoad = nullptr;
        }
    }

    // The uri defaults to the template's name.
    void SetPrefabFromObject(const engine::Template& templ, std::string uri = {}) {
        if (uri.empty()) {
            uri = templ.name;
        }
        if (obj && uri != prefabUrl) {
            DestroyPrefab();
        }
        if (!obj && prefabUrl.empty()) {
            prefabUrl = uri;
            SetPrefabFromUrl(engine::Templates::Instantiate(templ, gameObject()), uri);
        } else if (obj) {
            RunOnLoad();
        }
    }

    void SetResourcesUri(const std::string& uri) {
        std::shared_ptr<const engine::Template> templ = engine::Resources::Load(uri);
        if (!templ) {
            engine::Log::Error("Prefab is null - " + uri);
            return;
        }
        SetPrefabFromObject(*templ, uri);
    }

    void SetPrefab(engine::GameObject* instance) {
        obj = instance;
        T* found = instance->GetComponent<T>();
        if (!found) {
            found = instance->GetComponentInChildren<T>(true);
        }
        script = found;
        if (!found) {
            engine::Log::Error("Prefab " + instance->name() + " does not contain " + TypeName<T>());
            return;
        }
        RunOnLoad();
    }

    // Leaves onLoad in place, so an action set just before SetUrl changes the address survives for
    // the new instance.
    void DestroyPrefab() {
        if (engine::GameObject* instance = obj.Get()) {
            engine::Object::Destroy(instance);
        }
        script = nullptr;
        obj = nullptr;
        prefabUrl.clear();
    }

    T* GetScript() const { return script.Get(); }
    engine::GameObject* GetObject() const { return obj.Get(); }
    const std::string& GetPrefabUrl() const { return prefabUrl; }

private:
    void RunOnLoad() {
        if (onLoad) {
            // Moved out first, so the action runs once and may itself call SetAction without its
            // new action being cleared afterwards.
            auto run = std::move(onLoad);
            onLoad = nullptr;
            run();
        }
    }

    engine::Ref<T> script;
    engine::Ref<engine::GameObject> obj;
    std::string prefabUrl;
    std::function<void()> onLoad;
};

// Holds a template whose root is an interface element.
class RectTransformParent : public PrefabParent<engine::RectTransform> {};

}  // namespace game
