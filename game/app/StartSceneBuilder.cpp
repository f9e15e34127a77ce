#include "game/app/StartSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"
#include "game/core/QueueCoroutineManager.h"

void StartSceneBuilder::Build(engine::Scene&) {
    // Assembled inactive: the manager looks for its hosts when it wakes.
    auto* queues = engine::GameObject::Create("QueueCoroutineManager");
    queues->SetActive(false);
    queues->AddComponent<CoroutineRunner>();
    queues->AddComponent<GameCoroutineRunner>();
    queues->AddComponent<QueueCoroutineManager>();
    queues->SetActive(true);
}
