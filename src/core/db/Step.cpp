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

}  // namespace

bool runStep(Transaction::Kind kind, const std::function<void()>& body,
             const std::function<void()>& putBack) {
    bool stored = false;
    ++openSteps.depth;
    {
        Transaction step(userDatabase(), kind);
        if (putBack) step.onLost(putBack);
        body();
        step.commit();
        stored = !step.lost();
    }
    if (--openSteps.depth > 0) return stored;
    std::vector<std::function<void()>> then;
    then.swap(openSteps.afterStored);
    if (stored)
        for (auto& call : then)
            call();
    return stored;
}

bool runStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return runStep(Transaction::Kind::AllOrNothing, body, putBack);
}

void afterStored(std::function<void()> then) {
    if (openSteps.depth == 0) {
        then();
        return;
    }
    openSteps.afterStored.push_back(std::move(then));
}

}  // namespace db
