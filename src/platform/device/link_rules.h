#pragma once
// What may be opened outside the game, and how a mail link is written.
#include <optional>
#include <string>
#include <string_view>

namespace mu {

// True for an absolute http://, https:// or mailto: URL (scheme in any case) without spaces or
// control characters.
bool IsOpenableUrl(std::string_view url);
// Percent-encodes every byte except the unreserved ones (letters, digits, "-._~").
std::string PercentEncode(std::string_view text);
// mailto:address?subject=...&body=... with both encoded and line breaks as CRLF; nullopt when the
// address is not one plain address (no '@', several addresses, spaces, control characters, or
// characters that would start a query).
std::optional<std::string> BuildMailtoUrl(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace mu
