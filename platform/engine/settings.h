// The settings store: small typed values kept by key in one file of the writable folder.
//
// Like the phone's own store, every set survives a killed process at once: the whole store is
// written to a temporary file and renamed over "UserDefault.xml" before the set returns. The game
// sets many values without a flush and expects them back after the player kills the game. Only a
// flush waits for the disk itself (a sync), which a set need not pay for; it is also counted,
// which tests read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/plist.h"
#include "engine/registry.h"

namespace engine {

class UserDefault {
  public:
    static UserDefault* getInstance();

    // A missing key gives the default; a key stored as another kind is converted (an integer
    // read as a float, "12" read as an integer); text that holds no number gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInt64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    void deleteValueForKey(const std::string& key);
    void flush();

    // Told of every set and delete, changed value or not, before it is stored, on the thread that
    // makes it; null (the default) tells no one. The game's census of writes listens here to
    // learn which code writes a key outside a step. It is kept across restarts.
    using WriteObserver = void (*)(const std::string& key);
    static void setWriteObserver(WriteObserver observer);
    // Runs before each write of the file that waits for the disk (a flush, a synced batch), on the
    // thread that makes it, and not while writes are held; null (the default) runs nothing. The game
    // puts what the file must never be ahead of on the disk first: a power cut must not leave keys
    // in the file whose rows it took back. It must not use the settings store. Kept across restarts.
    using BeforeSync = void (*)();
    static void setBeforeSync(BeforeSync hook);

    // For tests and the host.
    std::vector<std::string> keys();
    int flushCount() const;
    // How many times the file was written, flushes included.
    int writeCount() const;
    // The stored value and its kind ("bool", "int", "int64", "float", "double", "string"), or
    // a null value and "" for a missing key.
    Value valueForKey(const std::string& key);
    std::string typeForKey(const std::string& key);
    // Forgets what is in memory and reads the file again.
    void reload();
    // Uses another file (read at once); by default "UserDefault.xml" in the writable folder.
    void setFilePath(const std::string& path);
    std::string getFilePath();

  private:
    enum class Kind { Bool, Int, Int64, Float, Double, String };
    struct Entry {
        Kind kind;
        Value value;
    };

  public:
    // Several keys changed as one: collected here, then stored by apply() with one write of the
    // file, so that a step that sets many keys costs one write instead of one each, and a killed
    // process keeps all of its keys or none. Later changes of a key win over earlier ones.
    class Batch {
      public:
        void setBool(const std::string& key, bool value);
        void setInteger(const std::string& key, int value);
        void setInt64(const std::string& key, int64_t value);
        void setFloat(const std::string& key, float value);
        void setDouble(const std::string& key, double value);
        void setString(const std::string& key, const std::string& value);
        void remove(const std::string& key);
        bool empty() const { return changes_.empty(); }

      private:
        friend class UserDefault;
        struct Change {
            std::string key;
            std::optional<Entry> entry;  // none: the key is removed
        };
        std::vector<Change> changes_;
    };
    // Stores every change of the batch with one write; with `flush` that write also waits for the
    // disk and counts as a flush. A key or text with a NUL byte is refused alone, as a single set
    // refuses it. False when the write did not reach the file (a full or failing disk): the
    // changes are then kept in memory only, until a later write succeeds.
    bool apply(const Batch& batch, bool flush = false);
    // The same, then tells `then` whether the changes reached the file: at once, or when held
    // writes are let go. A step's settings journal waits on it before it empties.
    void apply(const Batch& batch, bool flush, std::function<void(bool stored)> then);

    // Holds the file's writes back while a run of code that sets many keys goes on (the building
    // of the island at a start): every set, delete and batch changes the store in memory, and
    // readers see it at once, but the file is written once, when the last hold ends, with a sync
    // when any of the held writes asked for one. A killed process keeps the file as it was before
    // the hold; a step's keys stay in its journal until then, so the next start sets them again.
    class HeldWrites {
      public:
        HeldWrites();
        ~HeldWrites();
        HeldWrites(const HeldWrites&) = delete;
        HeldWrites& operator=(const HeldWrites&) = delete;
    };

  private:
    friend class Singleton<UserDefault>;
    UserDefault() = default;

    static const char* kindName(Kind kind);
    static bool kindFromName(const char* name, Kind& kind);
    static bool parseEntry(Kind kind, const std::string& text, Value& value);
    static std::string textOf(const Entry& entry);

    void ensureLoaded();
    void load();
    void setAsideCorruptFile();
    std::optional<Entry> lookup(const std::string& key);
    void set(const std::string& key, Kind kind, Value value);
    // Writes the store; a flush also waits for the disk.
    bool persist(bool toDisk = false);
    // The changes of a batch, in memory; whether any key changed.
    bool change(const Batch& batch);
    bool applyLocked(const Batch& batch, bool flush);
    void hold();
    void release();
    std::string serialize() const;

    mutable std::mutex mutex_;  // the data load may read settings from its worker thread
    std::map<std::string, Entry> entries_;
    std::string filePath_;
    bool loaded_ = false;
    // Set when a file we could not read could not be moved aside either: writing over it
    // would destroy whatever the player had, so the store stays in memory only.
    bool memoryOnly_ = false;
    bool lastWriteFailed_ = false;
    int flushCount_ = 0;
    int writeCount_ = 0;
    int holds_ = 0;
    bool heldWrite_ = false;  // a write was held back
    bool heldSync_ = false;   // and one of them asked for the disk
    std::vector<std::function<void(bool stored)>> afterHeld_;
};

}  // namespace engine
