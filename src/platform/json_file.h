#pragma once
// Reading a JSON data file with a clear error line. Internal to the platform's .cpp files (it
// pulls in nlohmann/json): everyone else reads data through ConfigReader or Localization.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mu {

// Nothing the game reads nests deeper than a few levels; a file nested deeper than this is refused
// before it is parsed (a deep enough file would otherwise exhaust the stack of whoever walks it).
inline constexpr size_t kMaxJsonDepth = 64;
// The largest JSON file read at all; the biggest the game writes or ships is a few hundred kB.
inline constexpr size_t kMaxJsonFileBytes = 16u << 20;

// Parses `text`; on failure writes "<name>:<line>:<column>: malformed JSON: <reason>" to *error.
// Comments (// and /* */) are allowed, since the data files are written by hand. A UTF-8 byte-order
// mark in front is skipped. Arrays and objects nested deeper than kMaxJsonDepth are an error.
std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string_view name, std::string* error);

// Reads and parses the file at `path`; a missing or unreadable file, something that is not a
// regular file, or one larger than `maxBytes` is an error too.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string* error,
                                                   size_t maxBytes = kMaxJsonFileBytes);

// A short description of a JSON value for error lines: "\"abc\"", "12", "true", "null",
// "an object", "an array of 3".
std::string DescribeJson(const nlohmann::ordered_json& value);

}  // namespace mu
