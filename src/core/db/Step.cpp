#include "core/db/Step.h"

#include "core/db/RowAccess.h"

namespace db {

namespace {

bool run(Transaction::Kind kind, Transaction::Sync sync, const std::function<void()>& body,
         const std::function<void()>& putBack) {
    Transaction step(userDatabase(), kind, sync);
    if (putBack) step.onLost(putBack);
    body();
    step.commit();
    return !step.lost();
}

}  // namespace

bool runStep(Transaction::Kind kind, const std::function<void()>& body,
             const std::function<void()>& putBack) {
    return run(kind, Transaction::Sync::Normal, body, putBack);
}

bool runStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return runStep(Transaction::Kind::AllOrNothing, body, putBack);
}

bool runDurableStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return run(Transaction::Kind::AllOrNothing, Transaction::Sync::Full, body, putBack);
}

}  // namespace db
