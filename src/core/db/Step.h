// One call for a step that pays, charges, hands over or records a claim:
//
//     const bool stored = db::runStep([&] {
//         DBResources::addResource(1, -price);
//         row.insertIntoDatabase();
//         db::StepSettings::setBoolForKey("paidKey", true);
//     });
//
// It opens the step on the player's database (joining the caller's step when one is open on this
// thread), runs the body, commits, and answers whether the step was stored. When it is lost (a
// write refused, a commit that fails, a database that would not begin it, another thread's step),
// nothing of it is kept: `putBack` restores what the body changed in memory that the database cannot
// tell (a status kept in a panel, a row copied before the step), then the lists and the score bar are
// read back from what is stored. A body that finds it has nothing to do simply writes nothing.
#pragma once

#include <functional>

#include "core/db/Transaction.h"

namespace db {

bool runStep(Transaction::Kind kind, const std::function<void()>& body,
             const std::function<void()>& putBack = {});
// The same as all or nothing: the kind of every step that moves a player's value.
bool runStep(const std::function<void()>& body, const std::function<void()>& putBack = {});
// An all-or-nothing step that is on the disk when it returns true (Transaction::Sync::Full): a
// purchase's credit, before the store hears that the purchase is done.
bool runDurableStep(const std::function<void()>& body, const std::function<void()>& putBack = {});

// Runs `then` once the outermost step of this thread's runStep calls is stored, or at once when
// none is open; dropped when that step is lost. What a step shows the player of itself (a panel, a
// rebuilt list) must not run at the commit of an inner step that the outer one may still lose.
void afterStored(std::function<void()> then);

}  // namespace db
