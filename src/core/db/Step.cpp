/*
 * Runs a body inside a transaction on the player's database and answers whether its writes were
 * kept. The public wrappers differ in kind and sync level and meet in run(), which counts nesting
 * per thread; callbacks queued by afterStored wait until that count is back at zero.
 */
#include "core/db/Step.h"

#include "core/db/RowAccess.h"

#include <utility>
#include <vector>

namespace db {

namespace {

struct OpenSteps {
    int depth = 0;
    std::vector<std::function<void()>> afterStored;
};

thread_local OpenSteps openSteps;

// `openedBy` is the return address into the feature that called the step: the census names it
// when another thread's step is in the way.
bool run(Transaction::Kind kind, Transaction::Sync sync, const std::function<void()>& body,
         const std::function<void()>& putBack, const void* openedBy) {
    bool stored = false;
    ++openSteps.depth;
    {
        Transaction step(userDatabase(), kind, sync, openedBy);
        if (putBack) step.onLost(putBack);
        body();
        step.commit();
        // Read after commit(), since a failed COMMIT also marks the step lost. In a joined step
        // commit() stores nothing yet, so true means only that the outer action is not lost so
        // far.
        stored = !step.lost();
    }
    if (--openSteps.depth > 0) return stored;
    std::vector<std::function<void()>> then;
    // Emptied before the calls: a callback may run a step of its own, whose end must not find
    // these again.
    then.swap(openSteps.afterStored);
    if (stored)
        for (auto& call : then)
            call();
    return stored;
}

}  // namespace

bool runStep(Transaction::Kind kind, const std::function<void()>& body,
             const std::function<void()>& putBack) {
    return run(kind, Transaction::Sync::Normal, body, putBack, __builtin_return_address(0));
}

bool runStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return run(Transaction::Kind::AllOrNothing, Transaction::Sync::Normal, body, putBack,
               __builtin_return_address(0));
}

bool runDurableStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return run(Transaction::Kind::AllOrNothing, Transaction::Sync::Full, body, putBack,
               __builtin_return_address(0));
}

void afterStored(std::function<void()> then) {
    if (openSteps.depth == 0) {
        then();
        return;
    }
    openSteps.afterStored.push_back(std::move(then));
}

}  // namespace db
