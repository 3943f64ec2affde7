// The slot of a process-wide manager: made on first use, its init() run once, and dropped at a
// restart so that the next run starts from nothing.
#pragma once

#include "engine/registry.h"

template <class T>
class SharedManager {
  public:
    explicit SharedManager(const char* name) : slot_(name) {}

    T* get() {
        const bool made = slot_.peek() == nullptr;
        T* manager = slot_.get();
        if (made) manager->init();
        return manager;
    }
    // The manager when it exists; never makes one.
    T* peek() const { return slot_.peek(); }

  private:
    engine::Singleton<T> slot_;
};

// A further instance made the same way; the caller owns it.
template <class T>
T* createManager() {
    auto* manager = new T();
    manager->init();
    return manager;
}
