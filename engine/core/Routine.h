#pragma once
// An asynchronous routine: a coroutine that the frame loop advances on the main thread.
// A routine does nothing until it is started on a host component (its first step then runs
// inside the start call) or awaited by another routine (it then runs nested, and the outer
// routine waits on whatever the inner one waits on).

#include <coroutine>
#include <exception>
#include <source_location>
#include <string_view>
#include <utility>

namespace engine {

struct RoutineTask;

#if defined(__cpp_lib_source_location)
using RoutineOrigin = std::source_location;
#else
// Compilers without std::source_location (clang 14, the fuzz build) give the bare name.
struct RoutineOrigin {
    static constexpr RoutineOrigin current(const char* function = __builtin_FUNCTION()) {
        return RoutineOrigin{function};
    }
    constexpr const char* function_name() const { return function; }
    const char* function;
};
#endif

class [[nodiscard]] Routine {
public:
    struct promise_type {
        // The kind is the producing function's name: routines made by one function share it.
        explicit promise_type(RoutineOrigin where = RoutineOrigin::current())
            : kind(where.function_name()) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> self) noexcept {
                    auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::string_view kind;
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    std::string_view kind() const { return handle_ ? handle_.promise().kind : std::string_view{}; }
    Handle handle() const { return handle_; }
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    // Awaiting a routine runs it nested; its errors reach the awaiting routine.
    auto operator co_await() && {
        struct NestedAwaiter {
            Handle inner;
            bool await_ready() { return !inner || inner.done(); }
            std::coroutine_handle<> await_suspend(Handle outer) {
                inner.promise().task = outer.promise().task;
                inner.promise().continuation = outer;
                return inner;
            }
            void await_resume() {
                if (inner && inner.promise().error) {
                    std::rethrow_exception(inner.promise().error);
                }
            }
        };
        return NestedAwaiter{handle_};
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace engine
