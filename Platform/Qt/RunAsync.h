#pragma once

#include "Platform/Qt/AsyncResult.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <utility>

namespace tessra {

namespace detail {

template <class Work>
auto runCapturing(Work& work) -> AsyncResult<std::invoke_result_t<Work&>>
{
    using Value = std::invoke_result_t<Work&>;
    try {
        if constexpr (std::is_void_v<Value>) {
            work();
            return AsyncResult<void>::success();
        } else {
            return AsyncResult<Value>::success(work());
        }
    } catch (...) {
        return AsyncResult<Value>::failure(std::current_exception());
    }
}

} // namespace detail

/// Runs `work` on `WorkerPool::global()`, then `continuation` with its `AsyncResult` (the
/// value, or whatever it threw) on the main queue. The continuation is dropped when
/// `context` has been destroyed by then. Call it on the main thread; the work and the
/// continuation may be move-only.
template <class Work, class Continuation>
void runAsync(QObject* context, Work work, Continuation continuation)
{
    using Value = std::invoke_result_t<Work&>;
    struct State {
        Work work;
        Continuation continuation;
        QPointer<QObject> context; // read on the main thread only
        std::optional<AsyncResult<Value>> result;
    };
    auto state = std::make_shared<State>(State {std::move(work), std::move(continuation), QPointer<QObject>(context), std::nullopt});
    WorkerPool::global().submit([state = std::move(state)]() mutable {
        state->result = detail::runCapturing(state->work);
        // The worker keeps no reference: the state ends on the main thread.
        MainQueue::current()->post([state = std::move(state)] {
            if (state->context.isNull())
                return;
            state->continuation(std::move(*state->result));
        });
    });
}

} // namespace tessra
