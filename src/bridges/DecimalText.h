// Numbers that arrive as text from outside the game (remote values, push-message parameters).
#pragma once

#include <optional>
#include <string>

// Reads a decimal integer from the start of `text`: leading blanks skipped, an optional sign,
// then digits up to the first character that is not one ("75%" reads 75). Nothing when the
// text does not begin with a number or the number does not fit an int, so that the caller
// falls back to its default instead of acting on a wrapped value.
std::optional<int> readLeadingInt(const std::string& text);
