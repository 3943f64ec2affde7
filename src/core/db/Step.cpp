#include "core/db/Step.h"

#include "core/db/RowAccess.h"

namespace db {

bool runStep(Transaction::Kind kind, const std::function<void()>& body,
             const std::function<void()>& putBack) {
    Transaction step(userDatabase(), kind);
    if (putBack) step.onLost(putBack);
    body();
    step.commit();
    return !step.lost();
}

bool runStep(const std::function<void()>& body, const std::function<void()>& putBack) {
    return runStep(Transaction::Kind::AllOrNothing, body, putBack);
}

}  // namespace db
