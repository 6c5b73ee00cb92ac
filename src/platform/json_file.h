#pragma once
// Reading a JSON data file with a clear error line. Internal to the platform's .cpp files (it
// pulls in nlohmann/json): everyone else reads data through ConfigReader or Localization.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace mu {

// Parses `text`; on failure writes "<name>:<line>:<column>: malformed JSON: <reason>" to *error.
// Comments (// and /* */) are allowed, since the data files are written by hand.
std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string_view name, std::string* error);

// Reads and parses the file at `path`; a missing or unreadable file is an error too.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string* error);

// A short description of a JSON value for error lines: "\"abc\"", "12", "true", "null",
// "an object", "an array of 3".
std::string DescribeJson(const nlohmann::ordered_json& value);

}  // namespace mu
