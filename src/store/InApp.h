// The game's calls into the Java billing bridge. No state of its own.
#pragma once

#include <string>

class InApp {
  public:
    // Starts billing with the build's public key; once per process, from the start-up load's
    // worker thread, which the Java bridge attaches.
    static void initInApp();
    static void purchase(const std::string& productId);
    static bool isInappServiceAvailable();
    static void loadInappProducts(const std::string& ids, const std::string& separator);
};
