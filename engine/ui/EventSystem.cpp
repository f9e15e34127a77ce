/*
 * Routes each pointer event of the frame to Down, Move or Up, which share one PointerState per
 * pointer id in pointers_. Down raycasts and fixes the targets for the whole press, Move turns the
 * press into a drag once it has gone far enough, and Up ends it and forgets the pointer. Targets
 * are held as Refs and copied into the event data by Refresh just before each Send, because a
 * handler may destroy objects between two calls. A handler may even destroy the event system, so
 * each step reports whether it survived and Process stops when it did not.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Enabled systems in the order they were enabled. The pointers are not owned: OnEnable adds one
// and OnDisable takes it out again.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A control in a group that is not interactable takes the event, so it goes no further up,
// but is not told of it.
bool Receives(const Component& component) {
    return component.isActiveAndEnabled() && (!dynamic_cast<const Selectable*>(&component) ||
                                              CanvasGroup::InteractableAt(component.gameObject()));
}

// Looks at the component alone and not at its canvas groups, so FindTarget still stops at a
// control that Receives later refuses. That is how such a control keeps the event from its
// ancestors.
template <class Handler>
bool Handles(const Component* component) {
    return dynamic_cast<const Handler*>(component) && component->isActiveAndEnabled();
}

// The object itself or its nearest ancestor with an active component of one of the kinds.
template <class... Handlers>
GameObject* FindTarget(GameObject* start) {
    for (GameObject* object = start; object; object = object->parent()) {
        for (Component* component : object->GetComponents<Component>()) {
            // One active component of any listed kind is enough. Down asks for two kinds at once,
            // so an object that handles just IDragHandler can still be dragged.
            if ((Handles<Handlers>(component) || ...)) {
                return object;
            }
        }
    }
    return nullptr;
}

// Every component of the object that handles the event hears it, in the order they were added.
// A handler may destroy the others, so each is checked before its call.
template <class Handler, class Call>
void Send(GameObject* target, Call call) {
    if (!target) {
        return;
    }
    // The list is taken before the first call, so components that a handler adds do not hear this
    // event.
    std::vector<Ref<Component>> components;
    for (Component* component : target->GetComponents<Component>()) {
        components.emplace_back(component);
    }
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        // A destroyed component comes back as null, and the cast of null is null, so the handler
        // test has to come before Receives dereferences the component.
        if (auto* handler = dynamic_cast<Handler*>(component); handler && Receives(*component)) {
            call(*handler);
        }
    }
}

// Compared with the squared threshold, which spares a square root on each move.
float DistanceSquared(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

EventSystem* EventSystem::current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

bool EventSystem::IsPointerOverUI() {
    if (EventSystem* system = current()) {
        // Pressed pointers are tested at the last position they reported. The mouse is tested
        // below even when no event system is enabled.
        for (const auto& [id, state] : system->pointers_) {
            if (RaycastAll(state.data.position)) {
                return true;
            }
        }
    }
    return Input::mousePresent() && RaycastAll(Input::mousePosition()) != nullptr;
}

GameObject* EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Canvas*> roots = Canvas::RootCanvases();
    std::vector<Canvas::DrawItem> items;
    // Both loops run backwards because what is drawn last lies on top, so the first hit is the
    // top-most and the search can end there.
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        items.clear();
        (*canvas)->CollectGraphics(items);
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (item->graphic->Raycast(screenPoint)) {
                return item->graphic->gameObject();
            }
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    Enabled().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
}

void EventSystem::Update() {
    // With several systems enabled, the latest one alone handles input, so an event is not
    // delivered twice. When it is disabled, the one enabled before it takes over.
    if (current() == this) {
        // Handlers may feed input or reset it; work on this frame's copy.
        Process(std::vector<InputEvent>(Input::frameEvents()));
    }
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        // The touch that made a mouse event arrives as a touch too; one of them is enough.
        if (!event.isPointer() || event.fromTouch) {
            continue;
        }
        bool alive = true;
        switch (event.type) {
            case InputEvent::Type::POINTER_DOWN:
                alive = Down(event.pointerId, event.position);
                break;
            case InputEvent::Type::POINTER_MOVE:
                alive = Move(event.pointerId, event.position);
                break;
            // A pointer event that is neither a down nor a move ends the press.
            default:
                alive = Up(event.pointerId, event.position);
                break;
        }
        // This object is gone, so no member may be touched and the remaining events are dropped.
        if (!alive) {
            return;
        }
    }
}

bool EventSystem::Down(int pointerId, Vector2 position) {
    // Watches this object through the handler calls; it turns false once the event system has been
    // destroyed.
    Ref<Component> self(this);
    GameObject* hit = RaycastAll(position);
    PointerState& state = pointers_[pointerId];
    // Clears whatever an earlier press with this id left behind, in case its up never arrived.
    state = PointerState{};
    state.data.pointerId = pointerId;
    state.data.position = position;
    state.data.pressPosition = position;
    state.current = hit;
    // The four targets are looked up separately and may be different objects. With a label inside
    // a button inside a scrolling list, the click can belong to the button and the drag to the
    // list.
    state.downTarget = FindTarget<IPointerDownHandler>(hit);
    state.upTarget = FindTarget<IPointerUpHandler>(hit);
    state.clickTarget = FindTarget<IPointerClickHandler>(hit);
    state.dragTarget = FindTarget<IBeginDragHandler, IDragHandler>(hit);
    Refresh(state);
    Send<IPointerDownHandler>(state.downTarget.Get(), [&](IPointerDownHandler& handler) {
        handler.OnPointerDown(state.data);
    });
    return static_cast<bool>(self);
}

bool EventSystem::Move(int pointerId, Vector2 position) {
    auto found = pointers_.find(pointerId);
    // No press is being tracked, as when the mouse moves with no button down.
    if (found == pointers_.end()) {
        return true;
    }
    Ref<Component> self(this);
    PointerState& state = found->second;
    // The delta needs the previous position, so it is taken before that is overwritten.
    state.data.delta = position - state.data.position;
    state.data.position = position;
    if (!state.data.dragging) {
        // A press stays a press up to and including the threshold: a move of (6, 8) gives 36 + 64
        // = 100 and is not yet a drag, while (8, 8) gives 128 and starts one.
        if (!state.dragTarget || DistanceSquared(position, state.data.pressPosition) <=
                                     kDragThreshold * kDragThreshold) {
            return true;
        }
        // Set before Refresh, which fills pointerDrag just while dragging is on.
        state.data.dragging = true;
        Refresh(state);
        Send<IBeginDragHandler>(state.dragTarget.Get(), [&](IBeginDragHandler& handler) {
            handler.OnBeginDrag(state.data);
        });
        if (!self) {
            return false;
        }
    }
    // The move that starts a drag goes on to send the first OnDrag as well. The data is refreshed
    // again because OnBeginDrag may have destroyed one of the objects.
    Refresh(state);
    Send<IDragHandler>(state.dragTarget.Get(),
                       [&](IDragHandler& handler) { handler.OnDrag(state.data); });
    return static_cast<bool>(self);
}

bool EventSystem::Up(int pointerId, Vector2 position) {
    auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return true;
    }
    Ref<Component> self(this);
    PointerState& state = found->second;
    state.data.delta = position - state.data.position;
    state.data.position = position;
    // The new hit decides the click and what the handlers see as current; the up itself goes to
    // the target found at the press, wherever the pointer is now.
    GameObject* hit = RaycastAll(position);
    state.current = hit;
    Refresh(state);
    Send<IPointerUpHandler>(state.upTarget.Get(),
                            [&](IPointerUpHandler& handler) { handler.OnPointerUp(state.data); });
    if (!self) {
        return false;
    }
    // A click needs the release to lead to the same click target as the press. Pressing a button's
    // label and releasing on its icon still counts, since both lead up to the button. The hit is
    // read back through its Ref because the up handler may have destroyed it.
    if (!state.data.dragging && state.clickTarget &&
        FindTarget<IPointerClickHandler>(state.current.Get()) == state.clickTarget.Get()) {
        Refresh(state);
        Send<IPointerClickHandler>(state.clickTarget.Get(), [&](IPointerClickHandler& handler) {
            handler.OnPointerClick(state.data);
        });
        if (!self) {
            return false;
        }
    }
    if (state.data.dragging) {
        Refresh(state);
        Send<IEndDragHandler>(state.dragTarget.Get(),
                              [&](IEndDragHandler& handler) { handler.OnEndDrag(state.data); });
        if (!self) {
            return false;
        }
    }
    // Removed last, as the handlers above read the state. From here on, moves of this pointer are
    // ignored until its next down.
    pointers_.erase(pointerId);
    return true;
}

void EventSystem::Refresh(PointerState& state) const {
    // An object that handles clicks but not downs is still reported as pressed, because the click
    // target stands in when there is no down target.
    state.data.pointerPress = state.downTarget ? state.downTarget.Get() : state.clickTarget.Get();
    state.data.pointerDrag = state.data.dragging ? state.dragTarget.Get() : nullptr;
    state.data.pointerCurrentRaycast = state.current.Get();
}

}  // namespace engine
