// The text export of a battle table row: one INSERT statement with every column in double quotes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace battle {

inline std::string exportValue(int value) {
    return std::to_string(value);
}
inline const std::string& exportValue(const std::string& value) {
    return value;
}

template <class Row>
std::string exportRow(const Row& row, const char* table) {
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
    bool first = true;
    Row::eachColumn(row, [&](const auto& member) {
        sql += first ? "\"" : ",\"";
        sql += exportValue(member);
        sql += "\"";
        first = false;
    });
    return sql + ");";
}

template <class Row>
std::string exportRows(const std::vector<std::unique_ptr<Row>>& rows, const char* table) {
    std::string sql;
    for (size_t i = 0; i < rows.size(); ++i)
        sql += (i ? "\n" : "") + exportRow(*rows[i], table);
    return sql;
}

}  // namespace battle
