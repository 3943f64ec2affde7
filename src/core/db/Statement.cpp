#include "core/db/Statement.h"

#include <cstdio>

#include "core/GameApplication.h"

namespace db {

namespace {
const char* messageOf(sqlite3* database) {
    return database ? sqlite3_errmsg(database) : "no database is open";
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

Statement::Statement(sqlite3* database, const char* sql) : database_(database) {
    if (!database_) return;
    if (sqlite3_prepare_v2(database_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_finalize(stmt_);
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

bool Statement::stepRow() {
    return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW;
}

bool Statement::stepDone() {
    return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE;
}

int Statement::columnInt(int column) const {
    return stmt_ ? sqlite3_column_int(stmt_, column) : 0;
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

void Statement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

}  // namespace db
