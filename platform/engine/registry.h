// Process-wide singletons register here, so that a restart of the game in a test or in the
// host (a player closing and reopening the game) starts from nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Registry {
  public:
    // Runs `reset` at the next restart. Registered resets run in reverse order of registration.
    static void add(const std::string& name, std::function<void()> reset);
    static void resetAll();
    static size_t size();
};

// A singleton slot that clears itself at restart: `static Singleton<T> s; s.get()`.
template <class T>
class Singleton {
  public:
    explicit Singleton(const char* name) : name_(name) {}
    T* get() {
        if (!p_) {
            p_ = new T();
            Registry::add(name_, [this] {
                delete p_;
                p_ = nullptr;
            });
        }
        return p_;
    }
    T* peek() const { return p_; }

  private:
    const char* name_;
    T* p_ = nullptr;
};

}  // namespace engine
