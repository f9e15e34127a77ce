/*
 * Drives the frame loop over a list of raw component pointers that Component fills and empties as
 * it delivers enable and disable. Unregistering merely nulls a slot, so indexes hold while a frame
 * walks the list, and Step compacts it once the frame is over. Destroys are queued as weak
 * references and carried out late in the frame. Applications nest: the newest is the current one
 * and its destructor hands the role back, so they must be destroyed in reverse order of creation.
 */
#include "engine/core/Application.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

Application* instance = nullptr;

}  // namespace

Application::Application() : previous_(instance) {
    instance = this;
    Time::Reset();
    Log::MarkMainThread();
}

Application::~Application() {
    // Instance() must still name this application here, because component destructors use it to
    // leave the live list and stop their routines.
    scenes_.UnloadAll();
    ProcessDestroys();
    instance = previous_;
}

Application* Application::Instance() {
    return instance;
}

void Application::SetFrameHooks(std::function<void()> pollInput, std::function<void()> render) {
    pollInput_ = std::move(pollInput);
    render_ = std::move(render);
}

void Application::Step() {
    if (fixedFrameTime_) {
        Step(*fixedFrameTime_);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    // The first frame counts as 1/60 s. A gap of 5 s becomes 1/3 s below and the rest is lost,
    // since lastFrame_ has moved on.
    double seconds = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count()
                                : 1.0 / kFramesPerSecond;
    lastFrame_ = now;
    // A long stall (a debugger, a suspended laptop) must not turn into one giant step.
    Step(std::min(seconds, 1.0 / 3));
}

void Application::Step(double frameSeconds) {
    Time::BeginFrame(frameSeconds);
    scenes_.ApplyPendingLoad();
    Log::DeliverPending();
    MainThreadQueue::RunPending();
    if (pollInput_) {
        pollInput_();
    }

    while (Time::NextFixedStep()) {
        routines_.RunPhase(RoutinePhase::FIXED_STEP);
    }

    // Components enabled during this frame's calls wait for the next frame.
    size_t count = live_.size();
    // Indexes and a fixed count cope with live_ growing during the calls. With 5 entries, a
    // component enabled by a Start call lands at index 5 and is first visited next frame.
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = live_[i]; c && !c->started_) {
            c->DeliverStart();
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = live_[i]; c && c->started_) {
            c->DeliverUpdate();
        }
    }
    routines_.RunPhase(RoutinePhase::UPDATE);
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = live_[i]; c && c->started_) {
            c->DeliverLateUpdate();
        }
    }
    routines_.RunPhase(RoutinePhase::END_OF_FRAME);
    ProcessDestroys();
    if (render_) {
        render_();
    }

    // Unregister finds its slot by liveIndex_, so the indexes are rewritten once the nulls go: [A,
    // null, B] becomes [A, B] and B moves from 2 to 1.
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) {
        live_[i]->liveIndex_ = static_cast<int>(i);
    }
}

void Application::Run(int frames, bool paced) {
    auto frameLength = std::chrono::duration<double>(1.0 / kFramesPerSecond);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; !quitRequested_ && (frames <= 0 || frame < frames); ++frame) {
        Step();
        if (paced) {
            // Deadlines advance from the schedule, not from the current time: after a 25 ms frame
            // the next one has about 8 ms left, which makes up the delay.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(next);
        }
    }
    DeliverQuit();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    // A handler may enable or disable others: visit the ones live now, by weak reference.
    std::vector<Ref<Component>> live(live_.begin(), live_.end());
    for (auto& component : live) {
        if (component) {
            component->OnApplicationPause(paused);
        }
    }
}

void Application::DeliverQuit() {
    if (quitDelivered_) {
        return;
    }
    quitDelivered_ = true;
    std::vector<Ref<Component>> live(live_.begin(), live_.end());
    for (auto& component : live) {
        if (component) {
            component->OnApplicationQuit();
        }
    }
}

void Application::Register(Component* component) {
    if (component->liveIndex_ < 0) {
        component->liveIndex_ = static_cast<int>(live_.size());
        live_.push_back(component);
    }
}

void Application::Unregister(Component* component) {
    if (component->liveIndex_ >= 0) {
        live_[static_cast<size_t>(component->liveIndex_)] = nullptr;
        component->liveIndex_ = -1;
    }
}

void Application::QueueDestroy(Object* object) {
    pendingDestroy_.emplace_back(object);
}

void Application::ProcessDestroys() {
    // Destroy handlers may queue more destroys; they run in the same pass.
    while (!pendingDestroy_.empty()) {
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : pending) {
            // Null when an earlier entry deleted it, as when a parent and its child are both
            // queued; both casts then fail and nothing happens.
            Object* object = ref.Get();
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                go->DestroyNow();
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                component->gameObject()->DestroyComponentNow(component);
            }
        }
    }
}

}  // namespace engine
