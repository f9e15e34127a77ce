#pragma once
// The handlers registered under one bus key. A list is shared between the table and the
// broadcasts running over it; a change while it is shared goes to a fresh copy, so a broadcast
// keeps calling exactly the handlers it began with.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Delegate.h"
#include "game/core/TypeName.h"

namespace game {

// One object per handler signature: its address is the tag, its name goes into messages. The
// objects are constants, so checking a tag costs no initialisation guard.
struct HandlerSignature {
    std::string (*nameOf)();

    std::string Name() const { return nameOf(); }

    template <class Sig>
    static const HandlerSignature& Of();
};

template <class Sig>
inline constexpr HandlerSignature handlerSignatureOf{&SignatureName<Sig>::Get};

template <class Sig>
const HandlerSignature& HandlerSignature::Of() {
    return handlerSignatureOf<Sig>;
}

class HandlerList {
public:
    explicit HandlerList(const HandlerSignature& signature) : signature_(&signature) {}
    virtual ~HandlerList() = default;
    // A copy starts unreferenced; the references belong to the original.
    HandlerList(const HandlerList& other) : signature_(other.signature_) {}
    HandlerList& operator=(const HandlerList&) = delete;

    const HandlerSignature& signature() const { return *signature_; }
    virtual size_t Size() const = 0;
    virtual HandlerList* Clone() const = 0;

private:
    friend class HandlerListRef;

    const HandlerSignature* signature_;
    // Not atomic: the bus belongs to the main thread.
    int references_ = 0;
};

template <class Sig>
class TypedHandlerList final : public HandlerList {
public:
    TypedHandlerList() : HandlerList(HandlerSignature::Of<Sig>()) {}

    size_t Size() const override { return handlers.size(); }
    HandlerList* Clone() const override { return new TypedHandlerList(*this); }

    std::vector<Delegate<Sig>> handlers;
};

// A counted reference to a list.
class HandlerListRef {
public:
    HandlerListRef() = default;
    explicit HandlerListRef(HandlerList* list) : list_(list) { Retain(); }
    HandlerListRef(const HandlerListRef& other) : list_(other.list_) { Retain(); }
    HandlerListRef(HandlerListRef&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    HandlerListRef& operator=(HandlerListRef other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }
    ~HandlerListRef() { Release(); }

    HandlerList* Get() const { return list_; }
    HandlerList* operator->() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }
    // Whether anyone but this reference holds the list.
    bool IsShared() const { return list_ && list_->references_ > 1; }

private:
    void Retain() {
        if (list_) {
            ++list_->references_;
        }
    }
    void Release() {
        if (list_ && --list_->references_ == 0) {
            delete list_;
        }
    }

    HandlerList* list_ = nullptr;
};

// The handlers a broadcast calls: a reference to the list as it was when the broadcast began.
template <class Sig>
class InvocationList {
public:
    InvocationList() = default;
    explicit InvocationList(HandlerListRef list) : list_(std::move(list)) {}

    explicit operator bool() const { return static_cast<bool>(list_); }
    size_t size() const { return list_ ? Typed().handlers.size() : 0; }
    const Delegate<Sig>* begin() const { return list_ ? Typed().handlers.data() : nullptr; }
    const Delegate<Sig>* end() const { return begin() + size(); }

private:
    const TypedHandlerList<Sig>& Typed() const {
        return static_cast<const TypedHandlerList<Sig>&>(*list_.Get());
    }

    HandlerListRef list_;
};

}  // namespace game
