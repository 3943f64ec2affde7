// The application velk-host launches: the game's own.
#include <memory>

#include "core/GameApplication.h"
#include "host/host.h"

namespace host {

void registerApplication() {
    harness::Harness::setDefaultAppFactory([] { return std::make_unique<GameApplication>(); });
}

}  // namespace host
