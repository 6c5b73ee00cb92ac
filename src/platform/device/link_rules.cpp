/*
 * Decides which URLs count as openable and assembles mailto links. The link builder validates the
 * address first, normalises the line breaks of the body, and only then percent-encodes subject and
 * body. The functions keep no state.
 */
#include "platform/device/link_rules.h"

#include <cctype>

#include <fmt/core.h>

namespace mu {

namespace {
// Only `s` is lowered, so `prefix` must be passed in lower case.
bool HasPrefixNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
}  // namespace

bool IsOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (HasPrefixNoCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
  if (HasPrefixNoCase(url, "mailto:")) return url.size() > 7;
  return false;
}

std::string PercentEncode(std::string_view text) {
  std::string out;
  // Three times the input is the worst case, as one byte becomes at most "%XX"; a space gives
  // "%20".
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (Unreserved(c))
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::optional<std::string> BuildMailtoUrl(std::string_view address, std::string_view subject, std::string_view body) {
  // Exactly one '@' is accepted, with at least one character on each side.
  const size_t at = address.find('@');
  if (address.empty() || at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos)
    return std::nullopt;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f || c == ',' || c == ';' || c == '?' || c == '&' || c == '#' || c == '%' || c == '/' ||
        c == ':' || c == '<' || c == '>' || c == '"' || c == '\\')
      return std::nullopt;
  // Line breaks in a mailto body are written as CRLF, whatever the text used.
  std::string crlfBody;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') {
      crlfBody += "\r\n";
      // Skips the second half of a CRLF pair, so "a\r\nb" keeps one line break instead of getting
      // two.
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else if (body[i] == '\n') {
      crlfBody += "\r\n";
    } else {
      crlfBody += body[i];
    }
  }
  std::string url = "mailto:" + std::string(address);
  // The first field present takes '?', a later one '&'; with an empty subject the link goes
  // straight to "?body=".
  char sep = '?';
  if (!subject.empty()) {
    url += sep + std::string("subject=") + PercentEncode(subject);
    sep = '&';
  }
  if (!crlfBody.empty()) url += sep + std::string("body=") + PercentEncode(crlfBody);
  return url;
}

}  // namespace mu
