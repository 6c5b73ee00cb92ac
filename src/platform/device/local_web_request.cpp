/*
 * Answers text requests without a network, first from a table of canned responses, then from local
 * files. GetText works out the answer at once, file reading included, but posts it to a queue, so
 * the callback runs only when Update drains that queue. Failures take the same path.
 */
#include "platform/device/local_web_request.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/device/device_files.h"
#include "platform/log.h"

namespace mu {

namespace {
// file:///a%20b → /a b; nullopt for anything but an absolute local path.
std::optional<std::string> FilePathOf(const std::string& url) {
  const std::string prefix = "file://";
  if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string rest = url.substr(prefix.size());
  if (rest.compare(0, 9, "localhost") == 0) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A percent sign without two hex digits after it is kept literally, so /50% stays /50%.
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      break;
    } else {
      path += rest[i];
    }
  }
  // %00 decodes to a zero byte, which would cut the path short wherever it is handled as a C
  // string.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}
}  // namespace

WebResponse LocalWebRequest::Answer(const std::string& url) const {
  if (auto it = responses.find(url); it != responses.end()) return it->second;
  WebResponse r;
  if (auto path = FilePathOf(url); path && allowFileUrls) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec || !std::filesystem::is_regular_file(*path, ec)) {
      r.error = "file not found";
      r.status = 404;
    } else if (size > maxFileBytes) {
      r.error = "file too large";
    } else if (auto text = ReadTextFile(*path, static_cast<size_t>(maxFileBytes))) {
      r.ok = true;
      r.status = 200;
      r.text = std::move(*text);
    } else {
      r.error = "file not readable";
    }
    // A file URL stops here even on failure, so its own error is not overwritten by the one below.
    return r;
  }
  r.error = "no network library in this build";
  return r;
}

void LocalWebRequest::GetText(const std::string& url, std::function<void(const WebResponse&)> done) {
  ++requests;
  WebResponse r = Answer(url);
  if (!r.ok) LogInfo("Web", "GET {} failed: {}", url, r.error);
  queue_.Post([r = std::move(r), done = std::move(done)] {
    if (done) done(r);
  });
}

}  // namespace mu
