#pragma once
// Awaiting on behalf of a QObject that may be destroyed meanwhile.
//
// A coroutine member function resumes after its object may be gone (a page closed, a service torn
// down): whatever it touches through `this` after a co_await is then freed memory. Await through
// guarded() instead of checking a QPointer by hand:
//
//     auto gettingPassword = kx::async::guarded(this, _cashGuard.getPassword());
//     const std::optional<QString> password = co_await gettingPassword;
//     if (!password)
//         co_return; // the owner is gone: touch nothing of it
//
// guarded(owner, awaitable) awaits a QCoro::Task<T>, a QFuture<T> or a signal wait (qCoro(obj, &C::sig))
// and gives std::optional<T>, empty when the owner is gone; for a void result it gives a bool, false
// when the owner is gone. An exception from the awaited operation reaches the caller only while the
// owner lives. The helper finishes when the awaited operation does, whether the owner lives or not, so
// neither its frame nor the operation is left behind; an operation that never finishes (a signal of a
// destroyed sender) keeps the caller waiting, as awaiting it directly would.
//
// Two rules hold for every coroutine here, and the shape above follows them:
// - Await a named local task, never a temporary: GCC 12 corrupted the heap with a temporary inside a
//   co_await expression (`co_await QtConcurrent::run(…)`, `co_await qCoro(obj, &C::sig)`). Hence the
//   two lines: the task is a local, and only it is awaited. Handing a temporary task to guarded() is
//   fine: it is moved into guarded()'s frame before anything is suspended.
// - A function that returns a task takes its parameters by value (C++ Core Guidelines CP.53): a
//   coroutine, or a function that hands its arguments on to one, interfaces (SecureStore, KeyValueStore)
//   and task-returning std::function types included. A coroutine keeps references, not copies, and a
//   temporary argument is gone before it resumes (a `const QString&` read after a co_await crashed the
//   application at start). guarded() takes the owner and the operation by value for that reason; a
//   long-lived object that is not meant to be copied comes as a pointer and is not touched after a
//   resumption unless it is the guarded owner. The README's "Coroutines (QCoro)" has a grep for it.
// The owner is taken when guarded() is called, so call it while the owner surely lives: before the
// coroutine's first wait or after a guarded one. A coroutine that must go on after an unguarded wait
// (file work that finishes regardless) takes a QPointer before its first wait and hands that in.
// QCoro 0.8 moves from a member or reference given to `co_return`: return a local copy.

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <optional>
#include <type_traits>
#include <utility>

namespace kx::async {

namespace detail {

// What co_await gives for an awaitable: a signal wait's awaiter tells it by its await_resume().
template <typename Awaitable> struct AwaitResult
{
    using type = std::remove_cvref_t<decltype(std::declval<Awaitable&>().await_resume())>;
};

template <typename T> struct AwaitResult<QCoro::Task<T>>
{
    using type = T;
};

template <typename T> struct AwaitResult<QFuture<T>>
{
    using type = T;
};

} // namespace detail

// std::optional<T>, empty when the owner is gone; for void, whether the owner is still there.
template <typename T> using Guarded = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

template <typename Awaitable, typename T = typename detail::AwaitResult<Awaitable>::type>
QCoro::Task<Guarded<T>> guarded(QPointer<const QObject> owner, Awaitable awaited)
{
    if constexpr (std::is_void_v<T>) {
        try {
            co_await awaited;
        } catch (...) {
            if (!owner)
                co_return false;
            throw;
        }
        co_return !owner.isNull();
    } else {
        std::optional<T> result;
        try {
            T value = co_await awaited;
            result.emplace(std::move(value));
        } catch (...) {
            if (!owner)
                co_return std::nullopt;
            throw;
        }
        if (!owner)
            co_return std::nullopt;
        co_return result;
    }
}

} // namespace kx::async
