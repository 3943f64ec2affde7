// The registry forgets its entries at each restart, so a part of the Java side that has
// something to clear signs up again at its next use after one.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "engine/registry.h"

namespace java {

class RestartHook {
  public:
    RestartHook(const char* name, std::function<void()> reset) : name_(name), reset_(std::move(reset)) {}
    // Cheap enough for every call; only the first after a restart signs up.
    void arm() {
        if (armed_.exchange(true)) return;
        engine::Registry::add(name_, [this] {
            armed_ = false;
            reset_();
        });
    }

  private:
    const char* name_;
    std::function<void()> reset_;
    std::atomic<bool> armed_{false};
};

}  // namespace java
