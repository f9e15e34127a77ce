#pragma once
// The base of the controls a child can use: a flag saying whether it responds, which counts
// only where the canvas groups above allow it, and a dimmed look for the graphic on its object
// while it does not respond.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Graphic;

// Listeners of a control's event, called in the order they were added. A listener may add or
// remove listeners, itself included, while it runs: the call goes to the ones there when it
// began and still there when their turn comes.
template <class... Args>
class ListenerList {
public:
    int Add(std::function<void(Args...)> listener) {
        entries_.push_back(
            {++lastId_, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

    // Stops when keepGoing turns false, for a listener may destroy the control that owns the list.
    template <class KeepGoing>
    void Invoke(KeepGoing keepGoing, Args... args) {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (!keepGoing()) {
                return;
            }
            bool present = std::any_of(entries_.begin(), entries_.end(),
                                       [&](const Entry& e) { return e.id == entry.id; });
            if (present && *entry.listener) {
                (*entry.listener)(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<std::function<void(Args...)>> listener;
    };

    std::vector<Entry> entries_;
    int lastId_ = 0;
};

class Selectable : public Component {
public:
    // Multiplies the graphic's colour while the control does not respond.
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    // Whether a tap now reaches the control's action. Most controls go by IsInteractable;
    // one that takes a tap while it looks inactive says so here.
    virtual bool TakesTaps() const { return IsInteractable() && isActiveAndEnabled(); }

protected:
    void OnEnable() override;
    // Canvas groups do not announce changes; the look follows them once a frame.
    void LateUpdate() override;
    void RefreshLook();

private:
    bool interactable_ = true;
    // The colour the graphic had before it was dimmed, and the colour it was dimmed to, so that
    // a colour set by someone else meanwhile becomes the new normal one.
    bool tinted_ = false;
    Color normalColor_;
    Color tintedColor_;
};

}  // namespace engine
