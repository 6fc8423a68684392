#pragma once

#include "Platform/Qt/RunAsync.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessra {

/// Runs every item of `works` through `runAsync`, at most `limit` at once (at least one),
/// started in the order given: each time one ends, the next starts. `continuation` gets
/// the item's index and its `AsyncResult` on the main queue as each one ends, in the order
/// they end; `finished`, when given, runs on the main queue after the last. Once `context`
/// has been destroyed, no result is delivered and nothing more starts. Call it on the main
/// thread.
template <class Work, class Continuation>
void runBounded(QObject* context, std::size_t limit, std::vector<Work> works, Continuation continuation,
                std::function<void()> finished = {})
{
    using Value = std::invoke_result_t<Work&>;
    struct State {
        std::vector<Work> works;
        Continuation continuation;
        std::function<void()> finished;
        QPointer<QObject> context;
        std::size_t next = 0;
        std::size_t running = 0;
    };
    auto state = std::make_shared<State>(
        State {std::move(works), std::move(continuation), std::move(finished), QPointer<QObject>(context), 0, 0});
    // Starts items until `limit` run; each one's end starts the next. Main thread only.
    auto startMore = std::make_shared<std::function<void()>>();
    *startMore = [state, limit = std::max<std::size_t>(1, limit), weakStart = std::weak_ptr(startMore)] {
        while (state->running < limit && state->next < state->works.size() && !state->context.isNull()) {
            const std::size_t index = state->next++;
            ++state->running;
            runAsync(state->context.data(), std::move(state->works[index]),
                     [state, index, start = weakStart.lock()](AsyncResult<Value> result) {
                         --state->running;
                         state->continuation(index, std::move(result));
                         (*start)();
                     });
        }
        if (state->running == 0 && state->next == state->works.size() && state->finished) {
            auto last = std::exchange(state->finished, {});
            last();
        }
    };
    (*startMore)();
}

} // namespace tessra
