// Writes that belong together (a purchase that charges and grants, a new player's island) run in
// one transaction, so that a crash leaves all of them or none.
//
// The outermost transaction on a connection begins with BEGIN IMMEDIATE and commits when it ends;
// one opened inside it on the same thread joins it, so helpers that use a transaction can be called
// from a caller that already holds one. A statement that fails inside still prints and the work goes
// on, as every row operation does.
//
// One thread owns a step: a transaction opened on another thread while one is open on the
// connection never joins it (its writes would land in a step it does not own, and race with it). It
// is refused as lost: none of its writes run, none of its keys are kept. In the test builds the
// census names both callers and fails the test.
//
// A step the database will not begin (a locked or full database, a journal it cannot roll back) is
// lost from the start: none of its writes run, rows or keys, and the screen shows what is stored.
//
// SQLite itself may end the transaction when a statement fails (a full disk, an I/O error): what
// was written before is then gone. The rest of the action must not be stored bit by bit, so
// from there on its writes go into a new transaction of their own (the row layer asks for it
// before each write) and that one is rolled back at the end instead of committed, with one log
// line: such an action leaves none of itself. A write that bypasses the row layer meanwhile is
// refused rather than committed on its own. A COMMIT that SQLite refuses (a locked or full
// database) loses the action the same way.
//
// Settings keys of a step (see core/db/StepSettings.h) are kept with its rows: each is written to
// the "settings_journal" table inside the same transaction, and only once the commit holds is it
// set in the settings store, together with the number of the step's last journal row
// ("settingsJournalApplied"), in one write of the settings file. That write does not wait for the
// disk: a kill between the two, or a power cut that takes the file back to its last synced state,
// leaves journal rows past the number the file holds, which the next start applies before anything
// reads the settings store (`applySettingsJournal`) and then syncs the file. Only rows a synced file
// holds are emptied, by the next step, inside its own transaction: nothing runs on its own between
// two steps, so nothing there can leave the next step unable to begin. A rolled-back action leaves both
// stores as they were, and on the engine thread the memory it changed is read back from the database
// (core/db/LostStep.h), so that the screen shows what is stored.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace db {

struct ShownBeforeStep;

// One settings key written by a step: its kind as the settings store names it ("bool", "int",
// "int64", "float", "double", "string") or "delete", and its value.
struct SettingWrite {
    std::string key;
    std::string kind;
    std::variant<std::monostate, int64_t, double, std::string> value;
};

class Transaction {
  public:
    // A step that pays, charges or records a claim is all or nothing: a write of it that fails
    // (a refused row, a full disk) loses the whole action, where an ordinary action stores the
    // rest. One that writes settings keys is always so: a claim must not be recorded without
    // what it pays.
    enum class Kind { Ordinary, AllOrNothing };
    // How a commit reaches the disk. An ordinary step is committed to the player's write-ahead log
    // without a sync: a kill keeps it, a power cut may take it back whole. A purchase's credit is on
    // the disk when its commit returns (the log synced, and every step before it with it), so that
    // the store is never told of a purchase that a power cut could leave unpaid. Inside an outer
    // step the whole action is synced when it commits.
    enum class Sync { Normal, Full };

    // `openedBy` is the code address the census names as the step's opener when another thread's
    // step is in the way: by default the caller of this constructor; db::runStep passes its own
    // caller's, so that the feature is named and not the step call.
    explicit Transaction(sqlite3* database, Kind kind = Kind::Ordinary, Sync sync = Sync::Normal,
                         const void* openedBy = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits now instead of at the end of the scope (rolls back when SQLite ended the
    // transaction on the way, or refused the commit); later calls do nothing.
    void commit();
    // Whether this object began the transaction (false when it joined an outer one, when the
    // database would not begin one, or when another thread's step was open).
    bool owns() const { return owns_; }
    // Whether this transaction, or the action it joined, leaves nothing: SQLite ended it before
    // its end, or its commit failed.
    bool lost() const;
    // Runs when the step is lost, before the memory the row layer keeps is read back: what the
    // step changed in memory of its own goes back first. Inside an outer action it waits for the
    // outer action's end.
    void onLost(std::function<void()> putBack);

    // Whether a step of this thread is under way on `database`: a transaction is open there, or
    // one was asked for and lost before it began (its writes are refused). A step of another thread
    // does not count. The census of writes asks this of each write.
    static bool stepOpenOn(sqlite3* database);

    // Called before each write of the row layer. When an action's transaction on the database was
    // ended by SQLite, opens the new one that keeps the rest of the action from being stored. False
    // when the write must not run at all: the step is refused (another thread's step was open, or
    // the database would not begin it).
    [[nodiscard]] static bool beforeWrite(sqlite3* database);
    // Called by the row layer when a write on the database fails.
    static void noteFailedWrite(sqlite3* database);

    // Keeps a settings key with the action open on `database`: journalled now, set in the store
    // when the outermost transaction commits (dropped when it is lost). False when no action of
    // this thread is open there (the caller then writes the store itself).
    static bool journalSetting(sqlite3* database, SettingWrite write);
    // The value a key will have once the action open on `database` commits, when the action wrote
    // it (the last write wins; "delete" gives an empty SettingWrite value of kind "delete").
    static std::optional<SettingWrite> pendingSetting(sqlite3* database, const std::string& key);

    // Forgets what is known of a connection about to close (or just opened at the same address).
    static void forgetConnection(sqlite3* database);

  private:
    static int refuseStrayCommit(void* transaction);
    static Transaction* openOn(sqlite3* database);
    void applySettings();
    void putBackMemory();
    void showWhatIsStored();

    sqlite3* database_;
    Transaction* outer_ = nullptr;  // the action this one joined
    bool owns_ = false;
    bool registered_ = false;  // the connection's open step, begun or lost before it began
    bool refused_ = false;     // opened while another thread's step was open: writes nothing
    bool lost_ = false;
    bool allOrNothing_ = false;
    bool fullSync_ = false;  // of the outermost step: its commit waits for the disk
    // The connection's own level, to set back after a step that began with the full sync; empty when
    // the step began at that level.
    std::string syncLevel_;
    int failedWrites_ = 0;
    int64_t lastJournalRow_ = 0;  // of the outermost step
    int64_t emptiesTo_ = 0;       // journal rows up to this one are emptied by this step
    const void* caller_ = nullptr;
    std::vector<SettingWrite> settings_;
    std::vector<std::function<void()>> putBack_;
    std::unique_ptr<ShownBeforeStep> shownBefore_;  // what the screen showed as the step began
};

// Creates the journal table when the player's database has none.
bool ensureSettingsJournal(sqlite3* database);
// Sets what a killed process or a power cut left in the journal (rows past the settings file's
// "settingsJournalApplied") into the settings store, and has the settings file on the disk: from
// then on the next step may empty the rows it holds. Run at the start, after the player's log has
// been written back, so that the synced file never holds keys the database lost. Returns how many
// keys it applied.
int applySettingsJournal(sqlite3* database);

}  // namespace db
