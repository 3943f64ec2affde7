#include "core/db/Statement.h"

#include "core/db/Transaction.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/ConnectionOwner.h"
#include "engine/log.h"

namespace db {

namespace {
// The check of who runs a statement, in the builds that run the tests only: the others pay nothing
// for it on the hundred thousand steps of a big account's start.
#ifdef VELK_CONNECTION_OWNER
void checkOwner(sqlite3* database) {
    checkConnectionOwner(database);
}
#else
void checkOwner(sqlite3*) {}
#endif

const char* messageOf(sqlite3* database) {
    return database ? sqlite3_errmsg(database) : "no database is open";
}

// A damaged file can hold a number no 32-bit member takes (a huge amount, a real far out of
// range): read as the nearest end of the range, never as the low bits of it, and told once a
// row and column.
void logClampOnce(sqlite3_stmt* stmt, int column, const char* value, int clamped) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    constexpr size_t kMostRemembered = 256;
    char* expanded = sqlite3_expanded_sql(stmt);
    const std::string row = expanded ? expanded : (sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "");
    sqlite3_free(expanded);
    const char* name = sqlite3_column_name(stmt, column);
    const std::string columnName = name ? name : std::to_string(column);
    {
        std::lock_guard lock(mutex);
        if (logged.size() >= kMostRemembered || !logged.insert(row + "\n" + columnName).second) return;
    }
    engine::log("row of \"%s\": %s %s does not fit; read as %d", row.c_str(), columnName.c_str(), value,
                clamped);
}
}  // namespace

void printFailure(Failure failure, sqlite3* database) {
    const char* message = messageOf(database);
    switch (failure) {
        case Failure::PrepareQuoted:
            printf("Error: failed to prepare statement with message '%s'.\n", message);
            break;
        case Failure::PrepareQuotedNoBreak:
            printf("Error: failed to prepare statement with message '%s'.", message);
            break;
        case Failure::MessageLine:
            printf("%s\n", message);
            break;
        case Failure::PreparePlain:
            printf("Error: failed to prepare statement with message %s\n", message);
            break;
        case Failure::PreparePlainDot:
            printf("Error: failed to prepare statement with message %s.", message);
            break;
        case Failure::InsertQuoted:
            printf("Error: failed to insert into the database with message '%s'.\n", message);
            break;
        case Failure::InsertPlain:
            printf("Error: failed to insert into the database with message %s\n", message);
            break;
        case Failure::UpdatePlain:
            printf("Error: failed to insert into the database with message %s\n.", message);
            break;
        case Failure::DeleteQuoted:
            printf("Error: failed to insert into the database with message '%s'\n.", message);
            break;
    }
    fflush(stdout);
}

namespace {

// A compiled statement waiting in its connection's cache.
struct FreeStatement {
    std::string sql;
    size_t hash;
    sqlite3_stmt* stmt;
    uint64_t generation;
};

struct ConnectionCache {
    uint64_t generation = 0;          // moves on at every schema change of the connection
    std::vector<FreeStatement> free;  // the most recently returned last
};

// Enough for every text the lists and the start-up run; the cache of one connection stays a few
// hundred kilobytes.
constexpr size_t kCachedPerConnection = 48;

std::mutex cacheMutex;
std::atomic<int64_t> compiledCount{0};

// Keyed by connection. No SQLite call is made while the mutex is held (SQLite may be inside its
// own connection mutex when it calls the hooks below, which take this one).
std::unordered_map<sqlite3*, ConnectionCache>& caches() {
    static auto* map = new std::unordered_map<sqlite3*, ConnectionCache>();
    return *map;
}

void finalizeAll(const std::vector<sqlite3_stmt*>& stmts) {
    for (sqlite3_stmt* stmt : stmts)
        sqlite3_finalize(stmt);
}

// Called by SQLite when the connection closes, before it looks for statements still open.
int onTrace(unsigned type, void*, void* connection, void*) {
    if (type != SQLITE_TRACE_CLOSE) return 0;
    std::vector<sqlite3_stmt*> doomed;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto it = caches().find(static_cast<sqlite3*>(connection));
        if (it == caches().end()) return 0;
        for (const FreeStatement& entry : it->second.free)
            doomed.push_back(entry.stmt);
        caches().erase(it);
    }
    finalizeAll(doomed);
    return 0;
}

void schemaChanged(sqlite3* database) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = caches().find(database);
    if (it != caches().end()) ++it->second.generation;
}

// Called by SQLite while it compiles any statement of the connection, ours or not. It may not
// touch the connection, so it only marks the cached statements as out of date.
int onAuthorize(void* connection, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            schemaChanged(static_cast<sqlite3*>(connection));
            break;
        default:
            break;
    }
    return SQLITE_OK;
}

}  // namespace

int64_t statementsCompiled() {
    return compiledCount.load(std::memory_order_relaxed);
}

Statement::Statement(sqlite3* database, const char* sql) : database_(database) {
    if (!database_ || !sql) return;
    checkOwner(database_);
    const std::string_view text(sql);
    hash_ = std::hash<std::string_view>{}(text);
    bool firstUse = false;
    std::vector<sqlite3_stmt*> outdated;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto [it, inserted] = caches().try_emplace(database_);
        firstUse = inserted;
        ConnectionCache& cache = it->second;
        generation_ = cache.generation;
        auto& free = cache.free;
        for (size_t i = free.size(); i-- > 0;) {
            if (free[i].generation != cache.generation) {
                outdated.push_back(free[i].stmt);
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (!stmt_ && free[i].hash == hash_ && free[i].sql == text) {
                stmt_ = free[i].stmt;
                sql_ = std::move(free[i].sql);
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    finalizeAll(outdated);
    if (firstUse) {
        sqlite3_trace_v2(database_, SQLITE_TRACE_CLOSE, onTrace, nullptr);
        sqlite3_set_authorizer(database_, onAuthorize, database_);
    }
    if (stmt_) return;
    if (sqlite3_prepare_v2(database_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return;
    }
    compiledCount.fetch_add(1, std::memory_order_relaxed);
    sql_ = text;
    // A statement that changes the schema moved the generation while it compiled; it is run once
    // and never kept, and its end moves the generation again, past everything compiled meanwhile.
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = caches().find(database_);
    changesSchema_ = it == caches().end() || it->second.generation != generation_;
}

Statement::~Statement() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (changesSchema_) {
        sqlite3_finalize(stmt_);
        schemaChanged(database_);
        return;
    }
    std::vector<sqlite3_stmt*> doomed;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto it = caches().find(database_);
        // No cache: the connection is closing and waits only for this statement.
        if (it == caches().end() || it->second.generation != generation_) {
            doomed.push_back(stmt_);
        } else {
            auto& free = it->second.free;
            free.push_back(FreeStatement{std::move(sql_), hash_, stmt_, generation_});
            if (free.size() > kCachedPerConnection) {
                doomed.push_back(free.front().stmt);
                free.erase(free.begin());
            }
        }
    }
    finalizeAll(doomed);
}

void Statement::bind(int index, int value) {
    if (stmt_) sqlite3_bind_int(stmt_, index, value);
}

void Statement::bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
}

void Statement::bind(int index, const std::string& value) {
    if (stmt_)
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void Statement::bindBorrowed(int index, const std::string& value) {
    if (stmt_) sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_STATIC);
}

bool Statement::stepRow() {
    if (!stmt_) return false;
    checkOwner(database_);
    return (lastStep_ = sqlite3_step(stmt_)) == SQLITE_ROW;
}

bool Statement::stepDone() {
    if (!stmt_) return false;
    checkOwner(database_);
    if ((lastStep_ = sqlite3_step(stmt_)) == SQLITE_DONE) return true;
    // A paying step must know that part of it was not written.
    if (!sqlite3_stmt_readonly(stmt_)) Transaction::noteFailedWrite(database_);
    return false;
}

int Statement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

int Statement::columnInt(int column) const {
    if (!stmt_) return 0;
    // SQLite reads a real or a text out of the 64-bit range as that range's end.
    const int64_t wide = sqlite3_column_int64(stmt_, column);
    if (wide >= INT32_MIN && wide <= INT32_MAX) return static_cast<int>(wide);
    const int clamped = wide > 0 ? INT32_MAX : INT32_MIN;
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    logClampOnce(stmt_, column, text ? reinterpret_cast<const char*>(text) : "?", clamped);
    return clamped;
}

int64_t Statement::columnInt64(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double Statement::columnDouble(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string Statement::columnText(int column) const {
    return stmt_ ? GameApplication::convertCharToString(sqlite3_column_text(stmt_, column)) : std::string();
}

void Statement::readText(int column, std::string& text) const {
    const unsigned char* value = stmt_ ? sqlite3_column_text(stmt_, column) : nullptr;
    if (value)
        text.assign(reinterpret_cast<const char*>(value));
    else
        text.clear();
}

void Statement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
    lastStep_ = SQLITE_OK;
}

StatementCounter::StatementCounter(sqlite3* database) : database_(database) {
    if (database_) sqlite3_trace_v2(database_, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, onTrace, this);
}

StatementCounter::~StatementCounter() {
    if (database_) sqlite3_trace_v2(database_, SQLITE_TRACE_CLOSE, ::db::onTrace, nullptr);
}

int StatementCounter::onTrace(unsigned type, void* self, void* connection, void* sql) {
    if (type == SQLITE_TRACE_CLOSE) {
        static_cast<StatementCounter*>(self)->database_ = nullptr;
        return ::db::onTrace(type, nullptr, connection, sql);
    }
    ++static_cast<StatementCounter*>(self)->count_;
    return 0;
}

}  // namespace db
