#pragma once
// A handler for the event bus: a callable that also knows its identity, the target it calls and
// the operation it invokes, so that a registration can be found again and removed.

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace game {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    // An absent handler: it has a signature but nothing to call.
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    Delegate(const Delegate&) = default;
    // A moved-from handler is absent, as a moved-from std::function is empty.
    Delegate(Delegate&& other) noexcept { Swap(other); }
    Delegate& operator=(Delegate other) noexcept {
        Swap(other);
        return *this;
    }

    template <class T, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, T*, A...>
    static Delegate Bind(T* target, M member) {
        static_assert(sizeof(M) <= kOperationSize, "member pointer too large to keep");
        Delegate d;
        d.kind_ = Kind::MEMBER;
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        std::memcpy(d.operation_.data(), &member, sizeof(M));
        d.invoke_ = [](const Delegate& self, A... args) -> R {
            M bound;
            std::memcpy(&bound, self.operation_.data(), sizeof(M));
            return std::invoke(bound, static_cast<T*>(self.target_), std::forward<A>(args)...);
        };
        return d;
    }

    template <class FR, class... FA>
    requires std::is_invocable_r_v<R, FR (*)(FA...), A...> Delegate(FR (*function)(FA...)) {
        using Function = FR (*)(FA...);
        if (!function) {
            return;
        }
        kind_ = Kind::FUNCTION;
        std::memcpy(operation_.data(), &function, sizeof(Function));
        invoke_ = [](const Delegate& self, A... args) -> R {
            Function bound;
            std::memcpy(&bound, self.operation_.data(), sizeof(Function));
            return std::invoke(bound, std::forward<A>(args)...);
        };
    }

    // Every construction from a callable is a new identity; copies of the result share it.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             !std::is_pointer_v<std::decay_t<F>> && !std::is_null_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) Delegate(F&& callable) {
        using Callable = std::decay_t<F>;
        kind_ = Kind::CALLABLE;
        const uint64_t id = nextCallableId_.fetch_add(1, std::memory_order_relaxed);
        std::memcpy(operation_.data(), &id, sizeof(id));
        // Small plain captures (a `this`, a reference) live in the handler itself, which saves
        // a jump through the heap on every call.
        if constexpr (std::is_trivially_copyable_v<Callable> &&
                      std::is_trivially_destructible_v<Callable> &&
                      sizeof(Callable) <= kLocalSize && alignof(Callable) <= alignof(void*)) {
            ::new (local_.data()) Callable(std::forward<F>(callable));
            invoke_ = [](const Delegate& self, A... args) -> R {
                return std::invoke(*std::launder(reinterpret_cast<Callable*>(self.local_.data())),
                                   std::forward<A>(args)...);
            };
        } else {
            heap_ = std::make_shared<Callable>(std::forward<F>(callable));
            invoke_ = [](const Delegate& self, A... args) -> R {
                return std::invoke(*static_cast<Callable*>(self.heap_.get()),
                                   std::forward<A>(args)...);
            };
        }
    }

    R operator()(A... args) const {
        if (!invoke_) {
            throw std::bad_function_call();
        }
        return invoke_(*this, std::forward<A>(args)...);
    }

    explicit operator bool() const { return kind_ != Kind::EMPTY; }

    bool operator==(const Delegate& other) const {
        return kind_ == other.kind_ && target_ == other.target_ && operation_ == other.operation_;
    }

private:
    enum class Kind : uint8_t { EMPTY, MEMBER, FUNCTION, CALLABLE };
    static constexpr size_t kOperationSize = 2 * sizeof(void*);
    static constexpr size_t kLocalSize = 2 * sizeof(void*);

    using Invoker = R (*)(const Delegate&, A...);

    void Swap(Delegate& other) noexcept {
        std::swap(invoke_, other.invoke_);
        std::swap(target_, other.target_);
        std::swap(operation_, other.operation_);
        std::swap(local_, other.local_);
        std::swap(heap_, other.heap_);
        std::swap(kind_, other.kind_);
    }

    static inline std::atomic<uint64_t> nextCallableId_{1};

    Invoker invoke_ = nullptr;
    void* target_ = nullptr;
    std::array<unsigned char, kOperationSize> operation_{};
    // The callable of a handler made from one; called through a const handler like any other.
    alignas(void*) mutable std::array<unsigned char, kLocalSize> local_{};
    std::shared_ptr<void> heap_;
    Kind kind_ = Kind::EMPTY;
};

}  // namespace game
