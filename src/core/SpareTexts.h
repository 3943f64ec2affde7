// New rows of the player's tables store "0" in every spare text column; most of them have no other
// text column, so a new row is filled with "0" texts first and its few real texts set after.
#pragma once

#include <string>
#include <type_traits>

template <class Row>
void setTextsToZero(Row& row) {
    Row::eachColumn(row, [](auto& member) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::string>) member = "0";
    });
}
