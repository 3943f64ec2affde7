#include "host/sql.h"

#include <sqlite3.h>

#include <cctype>

namespace host {
namespace {

constexpr char kPlayerDatabase[] = "/database.sqlite";
constexpr char kShippedCopy[] = "/BinaryDatabase/database.sqlite";
// The game may be writing on its own connection; a read waits this long for it.
constexpr int kBusyMilliseconds = 2000;

bool onlyBlanks(const char* text) {
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    return true;
}

bool startsWithSelect(const std::string& sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    const std::string keyword = "select";
    if (sql.size() < i + keyword.size()) return false;
    for (size_t k = 0; k < keyword.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(sql[i + k])) != keyword[k]) return false;
    return sql.size() == i + keyword.size() ||
           !std::isalnum(static_cast<unsigned char>(sql[i + keyword.size()]));
}

class Connection {
  public:
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
        } else {
            sqlite3_busy_timeout(db_, kBusyMilliseconds);
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }
    const std::string& error() const { return error_; }

  private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

class Query {
  public:
    Query(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail_) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    const char* tail() const { return tail_ ? tail_ : ""; }
    const std::string& error() const { return error_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    const char* tail_ = nullptr;
    std::string error_;
};

}  // namespace

std::string runSelect(const std::string& dataDir, const std::vector<std::string>& words,
                      const std::function<void(const std::string&)>& row) {
    size_t first = 0;
    bool shipped = false;
    if (!words.empty() && words[0] == "ref") {
        shipped = true;
        first = 1;
    }
    std::string sql;
    for (size_t i = first; i < words.size(); ++i)
        sql += (i > first ? " " : "") + words[i];
    if (!startsWithSelect(sql)) return "only a SELECT is run (sql write changes the player's database)";

    const std::string path = dataDir + (shipped ? kShippedCopy : kPlayerDatabase);
    Connection connection(path);
    if (!connection.get()) return "cannot open " + path + ": " + connection.error();
    Query query(connection.get(), sql);
    if (!query.get()) return query.error().empty() ? "no statement" : query.error();
    if (!onlyBlanks(query.tail())) return "only one statement is run";
    if (!sqlite3_stmt_readonly(query.get()) || sqlite3_column_count(query.get()) == 0)
        return "only a SELECT is run";

    const int columns = sqlite3_column_count(query.get());
    int step;
    while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(query.get(), c);
            line += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        row(line);
    }
    if (step != SQLITE_DONE) return sqlite3_errmsg(connection.get());
    return "";
}

std::string runWrite(const std::string& dataDir, const std::vector<std::string>& words, int& changed) {
    changed = 0;
    std::string sql;
    for (size_t i = 0; i < words.size(); ++i)
        sql += (i ? " " : "") + words[i];
    if (onlyBlanks(sql.c_str())) return "no statement";
    const std::string path = dataDir + kPlayerDatabase;
    sqlite3* db = nullptr;
    // Never a new file: a player is prepared on the database the game made.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string why = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return why;
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // All of it or nothing: a statement that fails leaves the player as they were.
    std::string why;
    char* message = nullptr;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK) {
        why = message ? message : "cannot begin";
    } else {
        const int before = sqlite3_total_changes(db);
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            why = message ? message : "failed";
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
            why = message ? message : "cannot commit";
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            changed = sqlite3_total_changes(db) - before;
        }
    }
    sqlite3_free(message);
    sqlite3_close(db);
    return why;
}

}  // namespace host
