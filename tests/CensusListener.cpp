// Every game test program fails the test in which the game wrote a player's value outside a step
// (see core/db/WriteCensus.h), naming the table or key and the function that wrote it.
#include <gtest/gtest.h>

#include "core/db/WriteCensus.h"

namespace {

class CensusListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { db::WriteCensus::forgetReported(); }
};

void failTest(const db::WriteCensus::Write& write) {
    ADD_FAILURE() << db::WriteCensus::describe(write) << "\n" << write.stack;
}

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CensusListener);
    db::WriteCensus::setReporter(failTest);
    return true;
}();

}  // namespace
