#include "platform/json_file.h"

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

}  // namespace

std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string_view name, std::string* error) {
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

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the file (missing or unreadable)";
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    if (error) *error = path + ": cannot read the file";
    return std::nullopt;
  }
  return ParseJsonText(buf.str(), path, error);
}

std::string DescribeJson(const nlohmann::ordered_json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array of " + std::to_string(value.size());
  std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace mu
