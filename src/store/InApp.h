// The game's calls into the Java billing bridge.
#pragma once

class InApp {
  public:
    // Starts billing with the build's public key; once per process, from the start-up load.
    static void initInApp();
};
