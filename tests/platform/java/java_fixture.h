// Every Java test starts from a clean Java side: no record, no script, no handlers, an empty
// log, and the test's thread as the engine thread.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/threading.h"
#include "java/bridge.h"
#include "java/fake_java.h"
#include "java/natives.h"

namespace java {
inline void PrintTo(const Arg& a, std::ostream* os) {
    *os << a.typeDescriptor() << " " << a.toText();
}
}  // namespace java

class JavaTest : public ::testing::Test {
  protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        engine::setEngineThread();
        // Restart first: natives a test left posted must not reach its handlers, now gone.
        engine::Registry::resetAll();
        engine::drainEngineThreadQueue();
        java::FakeJava::uninstall();
        java::FakeJava::resetAll();
        java::Natives::clearHandlers();
        java::Bridge::setListener(nullptr);
        engine::Log::clear();
    }
};
