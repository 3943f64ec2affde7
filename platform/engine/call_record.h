// Every call that leaves the game, in the order it was made: Java methods (through the bridge),
// audio and open-URL, one line of text each with the channel it went through. The host's
// `calls` prints it. Safe from any thread (the data load makes Java calls from its worker); a
// restart starts a new record, as each recorder's own does.
#pragma once

#include <string>
#include <vector>

namespace engine {

class CallRecord {
  public:
    struct Entry {
        std::string channel;  // a Java class's short name, "AudioEngine" or "Application"
        std::string text;
    };
    static void add(const std::string& channel, const std::string& text);
    static std::vector<Entry> entries();
    static std::vector<Entry> entriesOf(const std::string& channel);
    static void clear();
};

}  // namespace engine
