// Every call that leaves the game, in the order it was made: Java methods (through the bridge),
// audio and open-URL, one line of text each with the channel it went through. The host's
// `calls` prints it. Safe from any thread (the data load makes Java calls from its worker); a
// restart starts a new record, as each recorder's own does.
//
// It keeps the last kKeptPerKind entries of each kind of call (a Java class and method, or the
// channel's call: the text up to its first space), so that a poll made all the while the game runs
// does not grow it without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class CallRecord {
  public:
    struct Entry {
        std::string channel;  // a Java class's short name, "AudioEngine" or "Application"
        std::string text;
    };
    static constexpr size_t kKeptPerKind = 256;

    // `kind` empty: the text up to its first space ("AudioEngine.playEffect").
    static void add(const std::string& channel, const std::string& text, const std::string& kind = "");
    static std::vector<Entry> entries();
    static std::vector<Entry> entriesOf(const std::string& channel);
    static void clear();
};

}  // namespace engine
