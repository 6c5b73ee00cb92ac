#pragma once
// Decimal numbers read from text the way std::from_chars reads them (the whole text, no leading
// space or '+', '.' as the decimal point whatever the locale), for toolchains whose library has
// only the integer from_chars (libc++ 13 of the browser build).
#include <string_view>

namespace mu {

// True when all of `text` is one decimal floating-point number (or "inf"/"nan"); out is then set.
bool ParseDouble(std::string_view text, double& out);
bool ParseFloat(std::string_view text, float& out);

}  // namespace mu
