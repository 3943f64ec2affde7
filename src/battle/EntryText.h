// The numbers inside the battle texts: element lists ("2,5"), power lists ("8001-1;8003-0"), team
// and slot lists ("1,1;1101,0") and stage lists ("3002-3;0-6"). A part that is no number reads 0,
// so it names no element or product and never matches a team; the first such part of each kind of
// text is logged, once per run, so broken shipped data shows without flooding the log.
#pragma once

#include <optional>
#include <string>

namespace battle {

// The part read as a decimal integer, or 0 (logged once for `kind`) when it is no number.
int partNumber(const std::string& part, const char* kind);
// The same, but empty for a part that is no number (still logged once).
std::optional<int> partNumberIfAny(const std::string& part, const char* kind);

}  // namespace battle
