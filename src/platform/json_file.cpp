#include "platform/json_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mu {

namespace {

// Line and column (both 1-based) of a byte offset, counted the way an editor shows them.
void LineColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// The reason part of a parse error message, without nlohmann's "[json.exception...] parse error at
// line L, column C: " prefix.
std::string Reason(const std::string& what) {
  const size_t colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The offset of the bracket that opens level `limit + 1` of nesting, or npos when the text stays
// within `limit` levels. Strings and comments are skipped the way the parser reads them; text the
// parser would refuse anyway only has to be measured well enough not to be let through.
size_t TooDeepAt(std::string_view text, size_t limit) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) return std::string_view::npos;
      i = end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string_view name, std::string* error) {
  if (const size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos) {
    size_t line = 0, column = 0;
    LineColumn(text, at, line, column);
    if (error)
      *error = std::string(name) + ":" + std::to_string(line) + ":" + std::to_string(column) +
               ": arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    // e.byte is the 1-based index of the character that broke the parse.
    size_t line = 0, column = 0;
    LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    if (error) *error = std::string(name) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        ": malformed JSON: " + Reason(e.what());
  } catch (const std::exception& e) {
    if (error) *error = std::string(name) + ": malformed JSON: " + e.what();
  }
  return std::nullopt;
}

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string* error, size_t maxBytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (error) *error = path + ": not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the file (missing or unreadable)";
    return std::nullopt;
  }
  // Read at most one byte past the limit, so a file that grows while it is read is caught too.
  std::string text;
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      if (error) *error = path + ": the file is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    if (error) *error = path + ": cannot read the file";
    return std::nullopt;
  }
  return ParseJsonText(text, path, error);
}

std::string DescribeJson(const nlohmann::ordered_json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array of " + std::to_string(value.size());
  std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace mu
