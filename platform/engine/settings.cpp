/*
 * Keeps typed settings in memory and mirrors them to one XML file, which is read on first use.
 * Lookups and changes take the mutex, call ensureLoaded and then work on entries_; a change ends
 * in persist, which rewrites the whole file. While a hold is open, persist just notes that a write
 * is owed, and the last release does it once for the changes made meanwhile. Write observers and
 * completion callbacks run outside the mutex, so they can use the settings themselves.
 */
#include "engine/settings.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kRootName = "userDefault";
constexpr const char* kFileName = "UserDefault.xml";
// Bounds the search for a free name: the copies are ".corrupt", then ".corrupt.2" up to
// ".corrupt.100".
constexpr int kMaxCorruptCopies = 100;

// Reads a text entry as a bool: "true" and "false" exactly, otherwise a number, so "0" is false
// and "2.5" is true. On failure `out` is left unset, so the result must be checked first.
bool textToBool(const std::string& text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    double number;
    if (!parseDouble(text, number)) return false;
    out = number != 0;
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static Singleton<UserDefault> instance("UserDefault");
    return instance.get();
}

const char* UserDefault::kindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Int64:
            return "int64";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::String:
            return "string";
    }
    return "";
}

// Compares against kindName, so the names read match the names written. A new kind has to join
// this list too, or its stored entries would be dropped as damage.
bool UserDefault::kindFromName(const char* name, Kind& kind) {
    for (Kind k : {Kind::Bool, Kind::Int, Kind::Int64, Kind::Float, Kind::Double, Kind::String}) {
        if (std::string_view(name) == kindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// The file is ours, so it is read strictly: an entry that is not exactly what we write is damage.
bool UserDefault::parseEntry(Kind kind, const std::string& text, Value& value) {
    int64_t integer;
    double real;
    switch (kind) {
        case Kind::Bool:
            if (text != "true" && text != "false") return false;
            value = Value(text == "true");
            return true;
        case Kind::Int:
            // An int element must fit 32 bits: 2147483648 is refused here but accepted in an int64
            // element.
            if (!parseInt64(text, integer) || integer < std::numeric_limits<int32_t>::min() ||
                integer > std::numeric_limits<int32_t>::max())
                return false;
            value = Value(integer);
            return true;
        case Kind::Int64:
            if (!parseInt64(text, integer)) return false;
            value = Value(integer);
            return true;
        case Kind::Float:
            if (!parseDouble(text, real)) return false;
            // Going through float gives the same double that setFloatForKey stores, so a float
            // read back from the file compares equal to the one first set.
            value = Value(static_cast<double>(static_cast<float>(real)));
            return true;
        case Kind::Double:
            if (!parseDouble(text, real)) return false;
            value = Value(real);
            return true;
        case Kind::String:
            value = Value(text);
            return true;
    }
    return false;
}

// A float kept as a double would print as 0.10000000149011612; as a float it is 0.1 again.
std::string UserDefault::textOf(const Entry& entry) {
    return entry.kind == Kind::Float ? formatFloat(entry.value.asFloat()) : entry.value.asString();
}

// The caller holds mutex_. A load that fails also counts as loaded, so it is not repeated on each
// access; reload and setFilePath clear the flag.
void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

// Starts from nothing, so changes that had not reached the file are lost on a reload. The two
// failure flags are reset as well, which gives the file another chance.
void UserDefault::load() {
    entries_.clear();
    memoryOnly_ = false;
    lastWriteFailed_ = false;
    // The default path is worked out once and then kept. Without a writable folder it stays empty,
    // so the next reload asks again.
    if (filePath_.empty()) {
        auto writable = FileUtils::getInstance()->getWritablePath();
        if (writable.empty()) {
            log("UserDefault: no writable folder; settings are kept in memory only");
            memoryOnly_ = true;
            return;
        }
        filePath_ = writable + kFileName;
    }
    std::error_code ec;
    if (!fs::exists(filePath_, ec)) return;  // a new player

    std::string text;
    // Something other than a regular file at this path leaves the text empty. That fails to parse
    // and is set aside like a broken file.
    if (fs::is_regular_file(filePath_, ec)) text = FileUtils::getInstance()->getStringFromFile(filePath_);
    pugi::xml_document doc;
    // Blanks and carriage returns in a stored text are the player's, so none are normalised.
    auto flags = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    auto result = doc.load_buffer(text.data(), text.size(), flags);
    if (!result || std::string_view(doc.document_element().name()) != kRootName) {
        log("UserDefault: %s is unreadable (%s); starting with no settings", filePath_.c_str(),
            result ? "not a settings file" : result.description());
        setAsideCorruptFile();
        return;
    }
    bool damaged = false;
    for (auto node : doc.document_element().children()) {
        // Keeping blank text also turns the indentation between entries into nodes; they are
        // skipped here and not counted as damage.
        if (node.type() != pugi::node_element) continue;
        Kind kind;
        Value value;
        auto key = node.attribute("key");
        // The order matters: parseEntry needs the kind, which kindFromName sets only when it
        // succeeds.
        if (!kindFromName(node.name(), kind) || !key || !parseEntry(kind, node.text().get(), value)) {
            log("UserDefault: %s: dropped an unreadable entry <%s key=\"%s\"> at offset %td",
                filePath_.c_str(), node.name(), key.value(), node.offset_debug());
            damaged = true;
            continue;
        }
        // If a key occurs twice, the later entry wins.
        entries_[key.value()] = Entry{kind, std::move(value)};
    }
    if (damaged) {
        // Keep the damaged original for whoever looks into it, and store what could be read.
        setAsideCorruptFile();
        // The rename must come before this write, which would otherwise replace the damaged file.
        // If the rename failed, memoryOnly_ makes persist return without writing.
        if (!entries_.empty()) persist();
    }
}

// Takes the first free name: with ".corrupt" present and ".corrupt.2" not, n stops at 2. One
// failed rename ends the search. Like running out of names, it switches to memory only, so the
// unreadable file is not overwritten.
void UserDefault::setAsideCorruptFile() {
    std::error_code ec;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        std::string aside = filePath_ + ".corrupt" + (n > 1 ? "." + std::to_string(n) : "");
        if (fs::exists(aside, ec)) continue;
        if (FileUtils::getInstance()->renameFile(filePath_, aside)) {
            log("UserDefault: kept the unreadable settings file as %s", aside.c_str());
            return;
        }
        break;
    }
    log("UserDefault: cannot move %s aside; settings are kept in memory only", filePath_.c_str());
    memoryOnly_ = true;
}

// Returns a copy, so the caller can convert the entry after the mutex is released.
std::optional<UserDefault::Entry> UserDefault::lookup(const std::string& key) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

// Each entry becomes an element named after its kind, with the key as an attribute and the value
// as its text, which is the form load expects.
std::string UserDefault::serialize() const {
    pugi::xml_document doc;
    auto root = doc.append_child(kRootName);
    for (const auto& [key, entry] : entries_) {
        auto node = root.append_child(kindName(entry.kind));
        node.append_attribute("key").set_value(key.c_str());
        node.text().set(textOf(entry).c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

namespace {
std::atomic<UserDefault::BeforeSync> gBeforeSync{nullptr};

void runBeforeSync() {
    // The pointer is read once into a local, so clearing the hook on another thread cannot come
    // between the test and the call.
    if (const UserDefault::BeforeSync hook = gBeforeSync.load(std::memory_order_acquire)) hook();
}
}  // namespace

// Takes no mutex. A hook that has just been replaced may still be running on another thread when
// this returns.
void UserDefault::setBeforeSync(BeforeSync hook) {
    gBeforeSync.store(hook, std::memory_order_release);
}

// The caller holds mutex_. The result is false in memory-only mode or when the write fails; during
// a hold, true means only that a write is owed.
bool UserDefault::persist(bool toDisk) {
    if (memoryOnly_) return false;
    if (holds_ > 0) {
        heldWrite_ = true;
        // Once one held write asks for a sync, the single write at the end is a synced one.
        heldSync_ = heldSync_ || toDisk;
        return true;
    }
    ++writeCount_;
    // The hook runs with mutex_ held, so it must not wait for a thread that uses the settings.
    if (toDisk) runBeforeSync();
    auto* fu = FileUtils::getInstance();
    bool ok = toDisk ? fu->writeStringToFile(serialize(), filePath_)
                     : fu->writeStringToFileUnsynced(serialize(), filePath_);
    // Remembered so that the next set or batch writes again, even if it changes nothing.
    lastWriteFailed_ = !ok;
    return ok;
}

namespace {
std::atomic<UserDefault::WriteObserver> gWriteObserver{nullptr};

// Called before the change is made, so the observer also hears of keys that are then refused or
// turn out unchanged.
void tellObserver(const std::string& key) {
    if (const UserDefault::WriteObserver observer = gWriteObserver.load(std::memory_order_acquire))
        observer(key);
}
}  // namespace

void UserDefault::setWriteObserver(WriteObserver observer) {
    gWriteObserver.store(observer, std::memory_order_release);
}

void UserDefault::set(const std::string& key, Kind kind, Value value) {
    tellObserver(key);
    // The stored file cannot hold a NUL byte: it would come back as a different key or text.
    if (key.find('\0') != std::string::npos ||
        (kind == Kind::String && value.asString().find('\0') != std::string::npos)) {
        log("UserDefault: refused to store \"%s\": a key or text with a NUL byte cannot be kept",
            key.c_str());
        return;
    }
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    // The kind is part of the comparison: an int 1 set over a double 1 is a change, as the element
    // name differs. After a failed write an equal value goes through too, to retry it.
    if (it != entries_.end() && it->second.kind == kind && it->second.value == value && !lastWriteFailed_)
        return;
    entries_[key] = Entry{kind, std::move(value)};
    persist();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    if (e->kind != Kind::String) return e->value.asBool();
    bool v;
    return textToBool(e->value.asString(), v) ? v : defaultValue;
}

int64_t UserDefault::getInt64ForKey(const std::string& key, int64_t defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    if (e->kind != Kind::String) return e->value.asInt64();
    int64_t integer;
    // Integers are tried first because a double loses digits above 2^53: "9007199254740993" would
    // come back as 9007199254740992.
    if (parseInt64(e->value.asString(), integer)) return integer;
    double real;
    return parseDouble(e->value.asString(), real) ? Value(real).asInt64() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return Value(getInt64ForKey(key, defaultValue)).asInt();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    if (e->kind != Kind::String) return e->value.asDouble();
    double v;
    return parseDouble(e->value.asString(), v) ? v : defaultValue;
}

// A double holds every float exactly, so neither a stored float nor the default changes on the way
// through.
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

// An entry of another kind comes back as the text it has in the file, so a float 0.1 gives "0.1".
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    return textOf(*e);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Kind::Bool, Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Kind::Int, Value(value));
}
void UserDefault::setInt64ForKey(const std::string& key, int64_t value) {
    set(key, Kind::Int64, Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Kind::Float, Value(static_cast<double>(value)));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Kind::Double, Value(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Kind::String, Value(value));
}

// The batch setters only queue changes; the checks and the storing happen in apply. Changes run in
// the order queued, so the last one for a key wins.
void UserDefault::Batch::setBool(const std::string& key, bool value) {
    changes_.push_back({key, Entry{Kind::Bool, Value(value)}});
}
void UserDefault::Batch::setInteger(const std::string& key, int value) {
    changes_.push_back({key, Entry{Kind::Int, Value(value)}});
}
void UserDefault::Batch::setInt64(const std::string& key, int64_t value) {
    changes_.push_back({key, Entry{Kind::Int64, Value(value)}});
}
void UserDefault::Batch::setFloat(const std::string& key, float value) {
    changes_.push_back({key, Entry{Kind::Float, Value(static_cast<double>(value))}});
}
void UserDefault::Batch::setDouble(const std::string& key, double value) {
    changes_.push_back({key, Entry{Kind::Double, Value(value)}});
}
void UserDefault::Batch::setString(const std::string& key, const std::string& value) {
    changes_.push_back({key, Entry{Kind::String, Value(value)}});
}
void UserDefault::Batch::remove(const std::string& key) {
    // An empty entry is what change() takes as a removal.
    changes_.push_back({key, std::nullopt});
}

// Updates entries_ without writing; the caller holds mutex_ and has loaded. A refused change is
// skipped and the rest still apply. The result tells whether any step changed something: setting 1
// to 2 and back to 1 in one batch still gives true.
bool UserDefault::change(const Batch& batch) {
    bool changed = false;
    for (const Batch::Change& change : batch.changes_) {
        if (change.key.find('\0') != std::string::npos ||
            (change.entry && change.entry->kind == Kind::String &&
             change.entry->value.asString().find('\0') != std::string::npos)) {
            log("UserDefault: refused to store \"%s\": a key or text with a NUL byte cannot be kept",
                change.key.c_str());
            continue;
        }
        if (!change.entry) {
            // The erase stands first because `changed || erase` would skip it once something had
            // changed.
            changed = entries_.erase(change.key) > 0 || changed;
            continue;
        }
        auto it = entries_.find(change.key);
        if (it != entries_.end() && it->second.kind == change.entry->kind &&
            it->second.value == change.entry->value)
            continue;
        entries_[change.key] = *change.entry;
        changed = true;
    }
    return changed;
}

bool UserDefault::applyLocked(const Batch& batch, bool flush) {
    ensureLoaded();
    const bool changed = change(batch) || lastWriteFailed_;
    // A flush writes even if nothing changed, since earlier unsynced writes may not be on the disk
    // yet.
    if (flush) {
        // A held flush is counted once, when the held writes reach the disk.
        if (holds_ == 0) ++flushCount_;
        return persist(true);
    }
    // A batch that changes nothing counts as stored, without a write. In memory-only mode a real
    // change gives false, though the new value can be read.
    return !changed || persist();
}

bool UserDefault::apply(const Batch& batch, bool flush) {
    // The observer hears of each key of a batch as of a single set.
    for (const Batch::Change& change : batch.changes_)
        tellObserver(change.key);
    std::lock_guard lock(mutex_);
    return applyLocked(batch, flush);
}

// `then` is called without a check, so it must hold a function. It runs before this returns, or
// during a hold later, on the thread that makes the last release.
void UserDefault::apply(const Batch& batch, bool flush, std::function<void(bool stored)> then) {
    for (const Batch::Change& change : batch.changes_)
        tellObserver(change.key);
    bool stored = false;
    {
        std::lock_guard lock(mutex_);
        stored = applyLocked(batch, flush);
        // During a hold `stored` does not yet tell how the write went, so the callback waits for
        // the real result.
        if (holds_ > 0) {
            afterHeld_.push_back(std::move(then));
            return;
        }
    }
    then(stored);
}

void UserDefault::hold() {
    std::lock_guard lock(mutex_);
    ++holds_;
}

// Holds nest: after two holds the first release goes from 2 to 1 and returns, and the second
// reaches 0 and writes. A release without a hold does nothing.
void UserDefault::release() {
    std::vector<std::function<void(bool stored)>> waiting;
    bool stored = true;
    {
        std::lock_guard lock(mutex_);
        if (holds_ == 0 || --holds_ > 0) return;
        // In memory-only mode persist returns before it marks a held write, so that case is tested
        // as well; its false then reaches the waiting callbacks. With nothing owed, `stored` stays
        // true.
        if (heldWrite_ || memoryOnly_) {
            // However many flushes were asked for during the hold, they count as one.
            if (heldSync_) ++flushCount_;
            stored = persist(heldSync_);
        }
        heldWrite_ = false;
        heldSync_ = false;
        // Moved out so the callbacks run after the mutex is released; one that opens a new hold
        // queues into a fresh list.
        waiting.swap(afterHeld_);
    }
    for (auto& then : waiting)
        then(stored);
}

UserDefault::HeldWrites::HeldWrites() {
    UserDefault::getInstance()->hold();
}

// Ending the outermost scope does the owed write and runs the waiting callbacks right here, on
// this thread.
UserDefault::HeldWrites::~HeldWrites() {
    UserDefault::getInstance()->release();
}

void UserDefault::deleteValueForKey(const std::string& key) {
    tellObserver(key);
    std::lock_guard lock(mutex_);
    ensureLoaded();
    if (entries_.erase(key) > 0) persist();
}

void UserDefault::flush() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    // During a hold the count is left to release, which also does the write.
    if (holds_ == 0) ++flushCount_;
    persist(true);
}

std::vector<std::string> UserDefault::keys() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        out.push_back(key);
    return out;
}

int UserDefault::flushCount() const {
    std::lock_guard lock(mutex_);
    return flushCount_;
}

int UserDefault::writeCount() const {
    std::lock_guard lock(mutex_);
    return writeCount_;
}

Value UserDefault::valueForKey(const std::string& key) {
    auto e = lookup(key);
    return e ? e->value : Value();
}

// The name is the one used in the file, such as "int64"; a missing key gives an empty text.
std::string UserDefault::typeForKey(const std::string& key) {
    auto e = lookup(key);
    return e ? kindName(e->kind) : "";
}

void UserDefault::reload() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    ensureLoaded();
}

void UserDefault::setFilePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // Made absolute so that a later change of the working folder does not move the file. If that
    // fails the path is used as given, and an empty one makes load pick the default.
    auto absolute = path.empty() ? fs::path() : fs::absolute(path, ec);
    filePath_ = ec ? path : absolute.string();
    loaded_ = false;
    ensureLoaded();
}

std::string UserDefault::getFilePath() {
    std::lock_guard lock(mutex_);
    // Loading comes first because the default path is only worked out there.
    ensureLoaded();
    return filePath_;
}

}  // namespace engine
