/*
 * Keeps the process-wide table from key text to handler list and the checks that need no handler
 * type; the templates in the header call these around their typed work. Adding goes through
 * CheckAdding before a handler is stored, and removing through CheckRemoving before and
 * OnListenerRemoved after the handler is taken out. The table and generation_ are shared state:
 * whatever erases entries must also raise generation_, or FindCached would hand out pointers to
 * erased entries.
 */
#include "game/core/MessengerInternal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/MessengerDestroyListener.h"

namespace game {

namespace {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size() + 64);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // In "type {0}." the brace is followed by a digit and a closing brace, so value 0 is
        // inserted; i += 2 and the loop's own step pass all three characters. A character below
        // '0' wraps to a huge index, fails the range test and the brace is copied as it stands.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '0');
            if (index < values.size()) {
                text += values.begin()[index];
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace

const MessengerInternal::EventTable& MessengerInternal::eventTable() {
    return Table();
}

MessengerInternal::EventTable& MessengerInternal::Table() {
    // Built on first use, so the table exists even for a call made during static initialisation.
    static EventTable table;
    return table;
}

void MessengerInternal::OnListenerRemoved(std::string_view key) {
    EventTable& table = Table();
    if (auto found = table.find(key);
        found != table.end() && found->second.list && found->second.list->Size() == 0) {
        // A broadcast under way holds its own reference to the list, so erasing the entry does not
        // end the list it walks.
        table.erase(found);
        ++generation_;
    }
}

MessengerInternal::Entry* MessengerInternal::OnBroadcasting(std::string_view key,
                                                            MessengerMode mode) {
    Entry* entry = Find(key);
    if (!entry && mode == MessengerMode::REQUIRE_LISTENER) {
        engine::Log::Warning(Format("Broadcasting message {0} but no listener found.", {key}));
    }
    return entry;
}

// Only logs, after which GetInvocationList returns an empty list. It is reached for an entry
// without a list; a list of another signature ends in std::bad_cast from ListOf.
void MessengerInternal::CreateBroadcastSignatureException(std::string_view key) {
    engine::Log::Warning(Format(
        "Broadcasting message {0} but listeners have a different signature than the broadcaster.",
        {key}));
}

MessengerDestroyListener* MessengerInternal::AddOnDestroyListener(engine::GameObject* owner) {
    if (auto* listener = owner->GetComponent<MessengerDestroyListener>()) {
        return listener;
    }
    return owner->AddComponent<MessengerDestroyListener>();
}

// Removals already scheduled on owners stay there; when such an owner is destroyed and its key is
// still absent, the removal only logs the unknown-key warning.
void MessengerInternal::Reset() {
    Table().clear();
    ++generation_;
    DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;
}

MessengerInternal::Entry* MessengerInternal::Find(std::string_view key) {
    EventTable& table = Table();
    auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

MessengerInternal::Entry& MessengerInternal::FindOrAdd(std::string_view key) {
    EventTable& table = Table();
    if (auto found = table.find(key); found != table.end()) {
        return found->second;
    }
    return table.emplace(std::string(key), Entry{}).first->second;
}

void MessengerInternal::CheckAdding(std::string_view key, const HandlerSignature& adding) {
    // The entry is made even when the handler turns out to be empty, which leaves a key without a
    // list.
    const Entry& entry = FindOrAdd(key);
    // Signatures are compared by address, which works because there is one HandlerSignature object
    // per type.
    if (entry.list && &entry.list->signature() != &adding) {
        throw ListenerException(Format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current "
            "listeners have type {1} and listener being added has type {2}",
            {key, entry.list->signature().Name(), adding.Name()}));
    }
}

bool MessengerInternal::CheckRemoving(std::string_view key, const HandlerSignature& removing) {
    const Entry* entry = Find(key);
    if (!entry) {
        engine::Log::Warning(
            Format("Attempting to remove listener for type {0} but Messenger "
                   "doesn't know about this event type.",
                   {key}));
        return false;
    }
    if (!entry->list) {
        throw ListenerException(Format(
            "Attempting to remove listener with for event type {0} but current listener is null.",
            {key}));
    }
    if (&entry->list->signature() != &removing) {
        throw ListenerException(Format(
            "Attempting to remove listener with inconsistent signature for event type {0}. Current "
            "listeners have type {1} and listener being removed has type {2}",
            {key, entry->list->signature().Name(), removing.Name()}));
    }
    // From here the caller may dereference the entry and cast its list to the handler's type
    // without checking again.
    return true;
}

bool MessengerInternal::RefuseOwner(std::string_view key, engine::GameObject* owner) {
    // A destroy listener that is still to come will run the removal; a new one would not,
    // because the engine is past telling this object's components that they go away.
    if (!owner->destroyPending() || owner->GetComponent<MessengerDestroyListener>()) {
        return false;
    }
    engine::Log::Warning(
        Format("Not adding listener for event type {0}: its owner {1} is already being destroyed.",
               {key, owner->name()}));
    return true;
}

void MessengerInternal::ScheduleRemoval(engine::GameObject* owner, std::function<void()> removal) {
    AddOnDestroyListener(owner)->AddOnDestroyAction(std::move(removal));
}

}  // namespace game
