// The steps every row class shares: a full row read by key, an insert that names every column but
// the key, an update that selects its row by the argument, a delete by key and the key lists.
// A row class lists its members in column order once, in a static `eachColumn(row, f)`, and these
// helpers walk that list, so a column can never be read, bound or copied out of order.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/db/Statement.h"
#include "core/db/Transaction.h"

namespace db {

// The two handles of the application root; null before the databases are open.
sqlite3* userDatabase();
sqlite3* referenceDatabase();

// Whether the database has the table, looked up in the schema the connection has read: no
// statement is compiled (and a CREATE compiled only to find the table there would drop every
// compiled statement of the connection).
inline bool tableExists(sqlite3* database, const std::string& table) {
    return database && sqlite3_table_column_metadata(database, "main", table.c_str(), nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The integer at the start of a text (spaces, an optional sign and at least one digit; what
// follows the digits is ignored). Empty when the text does not start with a number or the number
// does not fit 32 bits.
std::optional<int> parseLeadingInt(const std::string& text);
std::optional<int64_t> parseLeadingInt64(const std::string& text);
// The same, 0 for a text that does not start with a number.
inline int leadingInt(const std::string& text) {
    return parseLeadingInt(text).value_or(0);
}
inline int64_t leadingInt64(const std::string& text) {
    return parseLeadingInt64(text).value_or(0);
}

inline void readColumn(const Statement& s, int column, int& value) {
    value = s.columnInt(column);
}
inline void readColumn(const Statement& s, int column, int64_t& value) {
    value = s.columnInt64(column);
}
inline void readColumn(const Statement& s, int column, double& value) {
    value = s.columnDouble(column);
}
inline void readColumn(const Statement& s, int column, std::string& value) {
    s.readText(column, value);
}

// A row that is not there reads as zeros and "0" texts, which callers tell apart from an empty
// new row (whose texts are empty).
inline void setMissing(int& value) {
    value = 0;
}
inline void setMissing(int64_t& value) {
    value = 0;
}
inline void setMissing(double& value) {
    value = 0.0;
}
inline void setMissing(std::string& value) {
    value = "0";
}

template <class Row>
void readRow(Row& row, const Statement& s) {
    int column = 0;
    Row::eachColumn(row, [&](auto& member) { readColumn(s, column++, member); });
}

// Reads the first `count` members, for a read that names only the leading columns a caller uses:
// the members after them keep their values.
template <class Row>
void readLeadingColumns(Row& row, const Statement& s, int count) {
    int column = 0;
    Row::eachColumn(row, [&](auto& member) {
        if (column < count) readColumn(s, column, member);
        ++column;
    });
}

template <class Row>
void setMissingRow(Row& row) {
    Row::eachColumn(row, [](auto& member) { setMissing(member); });
}

// Binds the members from `firstColumn` on, parameter 1 taking `firstColumn`; answers the next
// free parameter index.
template <class Row>
int bindColumns(const Row& row, Statement& s, int firstColumn) {
    int column = 0;
    int parameter = 1;
    Row::eachColumn(row, [&](const auto& member) {
        if (column++ >= firstColumn) s.bind(parameter++, member);
    });
    return parameter;
}

// Reads the row whose key is `id`; without one (or without a statement) every member takes its
// missing-row value. A prepare failure is printed with `prepareFailure` unless it is empty.
template <class Row>
void readById(Row& row, sqlite3* database, const char* sql, int id, std::optional<Failure> prepareFailure) {
    Statement s(database, sql);
    if (!s.prepared()) {
        if (prepareFailure) printFailure(*prepareFailure, database);
    } else {
        s.bind(1, id);
        if (s.stepRow()) {
            readRow(row, s);
            return;
        }
    }
    setMissingRow(row);
}

// Inserts every column but the key; answers the new row id, or 0 when the row was not stored, so
// that a later update by that key cannot reach another row.
template <class Row>
int insertRow(const Row& row, sqlite3* database, const char* sql, Failure prepareFailure,
              Failure stepFailure) {
    Statement s(database, sql);
    if (!s.prepared()) {
        printFailure(prepareFailure, database);
        return 0;
    }
    bindColumns(row, s, 1);
    if (!Transaction::beforeWrite(database)) return 0;
    if (!s.stepDone()) {
        printFailure(stepFailure, database);
        return 0;
    }
    return static_cast<int>(sqlite3_last_insert_rowid(database));
}

// Runs a statement without parameters that writes no row (a savepoint's), expecting it to finish.
bool runStatement(sqlite3* database, const char* sql);

// Inserts many rows with one compiled statement stepped once a row, in the order of the rows (so
// their keys come out in that order): every column but the key. `columns` names the columns but
// the key, in table order. The rows are stored together or not at all, as one statement would
// store them: a savepoint holds them, and a refused row takes back the rows before it and ends the
// list there. Answers whether the rows were stored (an empty list is stored at once).
template <class Row>
bool insertRows(const std::vector<const Row*>& rows, sqlite3* database, const char* table,
                const char* columns, Failure prepareFailure, Failure stepFailure) {
    if (rows.empty()) return true;
    int width = 0;
    Row::eachColumn(*rows.front(), [&](const auto&) { ++width; });
    std::string sql = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (";
    for (int i = 1; i < width; ++i)
        sql += i > 1 ? ",?" : "?";
    sql += ')';
    Statement insert(database, sql.c_str());
    if (!insert.prepared()) {
        printFailure(prepareFailure, database);
        return false;
    }
    if (!Transaction::beforeWrite(database)) return false;
    // Outside a transaction the savepoint is one, and its release the commit.
    const bool alone = sqlite3_get_autocommit(database) != 0;
    if (!runStatement(database, "SAVEPOINT insert_rows")) {
        printFailure(stepFailure, database);
        return false;
    }
    for (const Row* row : rows) {
        int column = 0;
        int parameter = 1;
        Row::eachColumn(*row, [&](const auto& member) {
            if (column++ == 0) return;
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::string>)
                insert.bindBorrowed(parameter++, member);
            else
                insert.bind(parameter++, member);
        });
        if (!insert.stepDone()) {
            printFailure(stepFailure, database);
            // SQLite may have ended the whole transaction with the row, savepoint and all; then
            // there is nothing left to take back.
            if (!sqlite3_get_autocommit(database)) {
                runStatement(database, "ROLLBACK TO insert_rows");
                runStatement(database, "RELEASE insert_rows");
            }
            return false;
        }
        insert.reset();
    }
    if (!runStatement(database, "RELEASE insert_rows")) {
        printFailure(stepFailure, database);
        if (alone && !sqlite3_get_autocommit(database)) runStatement(database, "ROLLBACK");
        return false;
    }
    return true;
}

// Writes the members from `firstColumn` on and selects the row by `id`, bound last: the row
// changed is the one whose key is the argument, whatever the member key holds.
template <class Row>
bool updateRow(const Row& row, sqlite3* database, const char* sql, int firstColumn, int id,
               Failure prepareFailure, Failure stepFailure) {
    Statement s(database, sql);
    if (!s.prepared()) {
        printFailure(prepareFailure, database);
        return false;
    }
    s.bind(bindColumns(row, s, firstColumn), id);
    if (!Transaction::beforeWrite(database)) return false;
    if (!s.stepDone()) {
        printFailure(stepFailure, database);
        return false;
    }
    return true;
}

// Runs a statement whose parameters are the given integers, expecting it to finish.
bool runWrite(sqlite3* database, const char* sql, const std::vector<int>& parameters, Failure prepareFailure,
              Failure stepFailure);

// The integers of column 0 of every result row, in the order SQLite returns them; empty when the
// statement cannot be prepared (nothing is printed unless a failure text is given).
std::vector<int> loadIds(sqlite3* database, const char* sql, const std::vector<int>& parameters = {},
                         std::optional<Failure> prepareFailure = std::nullopt);

// Every row one statement returns, in its order, read in full (the statement selects every column
// in table order); empty when it cannot be prepared (printed with `prepareFailure` unless empty).
// One statement for a whole list, where a key list and a read per key would run one per row.
template <class Row>
std::vector<std::unique_ptr<Row>> readAll(sqlite3* database, const char* sql,
                                          const std::vector<int>& parameters = {},
                                          std::optional<Failure> prepareFailure = std::nullopt) {
    std::vector<std::unique_ptr<Row>> rows;
    Statement s(database, sql);
    if (!s.prepared()) {
        if (prepareFailure) printFailure(*prepareFailure, database);
        return rows;
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        s.bind(static_cast<int>(i) + 1, parameters[i]);
    while (s.stepRow()) {
        auto row = std::make_unique<Row>();
        readRow(*row, s);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads the row of each key, in the order of the keys.
template <class Row>
std::vector<std::unique_ptr<Row>> loadRows(const std::vector<int>& ids) {
    std::vector<std::unique_ptr<Row>> rows;
    rows.reserve(ids.size());
    for (int id : ids)
        rows.push_back(std::make_unique<Row>(id));
    return rows;
}

// Process-wide caches of the row layer empty themselves when the game restarts (a player closing
// and reopening it). `armed` marks that `reset` is registered for the coming restart.
void clearAtRestart(bool& armed, const char* name, std::function<void()> reset);

}  // namespace db
