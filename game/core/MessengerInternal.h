#pragma once
// The state of the event bus and the rules of registering, unregistering and broadcasting that
// the typed Messenger facades share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "game/core/Delegate.h"
#include "game/core/EventKey.h"
#include "game/core/HandlerList.h"
#include "game/core/MessengerMode.h"

namespace engine {
class GameObject;
}

namespace game {

class MessengerDestroyListener;

class MessengerInternal {
public:
    // Misuse of registration: a handler of another signature than the key's.
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A key's registrations; no list at all is the entry an absent handler leaves behind.
    struct Entry {
        HandlerListRef list;
    };

    // Keys are looked up as views, without building a text.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    using EventTable = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    static inline MessengerMode DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;

    static const EventTable& eventTable();

    template <class Sig>
    static void AddListener(std::string_view key, const Delegate<Sig>& handler,
                            engine::GameObject* owner);
    template <class Sig>
    static void RemoveListener(std::string_view key, const Delegate<Sig>& handler);

    template <class Sig>
    static void OnListenerAdding(std::string_view key, const Delegate<Sig>& handler);
    template <class Sig>
    static bool OnListenerRemoving(std::string_view key, const Delegate<Sig>& handler);
    static void OnListenerRemoved(std::string_view key);
    // The key's entry, or null after the warning the mode asks for.
    static Entry* OnBroadcasting(std::string_view key, MessengerMode mode);

    // The handlers to call, empty when there are none; std::bad_cast when they have another
    // signature than Sig.
    template <class Sig>
    static InvocationList<Sig> GetInvocationList(std::string_view key,
                                                 MessengerMode mode = DEFAULT_MODE);
    // The same for an enumeration key with DEFAULT_MODE; a key seen before is found again
    // without making its text.
    template <class Sig>
    static InvocationList<Sig> GetInvocationList(const EnumKey& key);
    static void CreateBroadcastSignatureException(std::string_view key);

    // The owner's destroy listener, attached when it has none.
    static MessengerDestroyListener* AddOnDestroyListener(engine::GameObject* owner);

    // Forgets every registration; the bus otherwise lives for the whole process.
    static void Reset();

private:
    // Enumeration keys recently broadcast. A slot holds while the table has erased no entry
    // since it was filled: entries never move, and only erasing invalidates one.
    struct CachedKey {
        const void* type;
        int32_t value;
        uint64_t generation;
        Entry* entry;
    };
    static constexpr size_t kCachedKeyBits = 6;

    static inline std::array<CachedKey, size_t{1} << kCachedKeyBits> cachedKeys_{};
    static inline uint64_t generation_ = 1;

    static Entry* FindCached(const EnumKey& key);
    template <class Sig>
    static InvocationList<Sig> ListOf(const Entry& entry);
    static EventTable& Table();
    static Entry* Find(std::string_view key);
    static Entry& FindOrAdd(std::string_view key);
    static void CheckAdding(std::string_view key, const HandlerSignature& adding);
    static bool CheckRemoving(std::string_view key, const HandlerSignature& removing);
    // An owner whose components have already heard of its destruction cannot end a new
    // registration; such a registration is refused with a warning.
    static bool RefuseOwner(std::string_view key, engine::GameObject* owner);
    static void ScheduleRemoval(engine::GameObject* owner, std::function<void()> removal);
    template <class Sig>
    static TypedHandlerList<Sig>& Writable(Entry& entry);
};

template <class Sig>
void MessengerInternal::AddListener(std::string_view key, const Delegate<Sig>& handler,
                                    engine::GameObject* owner) {
    if (owner && RefuseOwner(key, owner)) {
        return;
    }
    OnListenerAdding(key, handler);
    if (!handler) {
        return;
    }
    Writable<Sig>(FindOrAdd(key)).handlers.push_back(handler);
    if (owner) {
        ScheduleRemoval(owner, [key = std::string(key), handler] { RemoveListener(key, handler); });
    }
}

template <class Sig>
void MessengerInternal::RemoveListener(std::string_view key, const Delegate<Sig>& handler) {
    if (!OnListenerRemoving(key, handler)) {
        return;
    }
    Entry& entry = *Find(key);
    const auto& current = static_cast<const TypedHandlerList<Sig>&>(*entry.list.Get()).handlers;
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i] == handler) {
            auto& handlers = Writable<Sig>(entry).handlers;
            handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    OnListenerRemoved(key);
}

template <class Sig>
void MessengerInternal::OnListenerAdding(std::string_view key, const Delegate<Sig>&) {
    CheckAdding(key, HandlerSignature::Of<Sig>());
}

template <class Sig>
bool MessengerInternal::OnListenerRemoving(std::string_view key, const Delegate<Sig>&) {
    return CheckRemoving(key, HandlerSignature::Of<Sig>());
}

template <class Sig>
InvocationList<Sig> MessengerInternal::GetInvocationList(std::string_view key, MessengerMode mode) {
    Entry* entry = OnBroadcasting(key, mode);
    if (!entry) {
        return {};
    }
    if (!entry->list) {
        CreateBroadcastSignatureException(key);
        return {};
    }
    return ListOf<Sig>(*entry);
}

template <class Sig>
InvocationList<Sig> MessengerInternal::GetInvocationList(const EnumKey& key) {
    if (const Entry* entry = FindCached(key); entry && entry->list) {
        return ListOf<Sig>(*entry);
    }
    // The warnings need the text.
    return GetInvocationList<Sig>(key.Text(), DEFAULT_MODE);
}

inline MessengerInternal::Entry* MessengerInternal::FindCached(const EnumKey& key) {
    const uint64_t mixed =
        (reinterpret_cast<uintptr_t>(key.type) ^ static_cast<uint32_t>(key.value)) *
        0x9E3779B97F4A7C15ull;
    CachedKey& slot = cachedKeys_[mixed >> (64 - kCachedKeyBits)];
    if (slot.type == key.type && slot.value == key.value && slot.generation == generation_) {
        return slot.entry;
    }
    Entry* entry = Find(key.Text());
    if (entry) {
        slot = {key.type, key.value, generation_, entry};
    }
    return entry;
}

template <class Sig>
InvocationList<Sig> MessengerInternal::ListOf(const Entry& entry) {
    if (&entry.list->signature() != &HandlerSignature::Of<Sig>()) {
        throw std::bad_cast();
    }
    return InvocationList<Sig>(entry.list);
}

template <class Sig>
TypedHandlerList<Sig>& MessengerInternal::Writable(Entry& entry) {
    if (!entry.list) {
        entry.list = HandlerListRef(new TypedHandlerList<Sig>());
    } else if (entry.list.IsShared()) {
        entry.list = HandlerListRef(entry.list->Clone());
    }
    return static_cast<TypedHandlerList<Sig>&>(*entry.list.Get());
}

}  // namespace game
