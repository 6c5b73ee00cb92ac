#pragma once
// Remote configuration: values by key, read with typed getters that fall back to the caller's
// default when the key is missing or does not parse. Values are kept as text (a remote "200" reads
// as the int 200 or the text "200"). Fetch asks the back-end; its answer, and the updated
// listener, run on the main thread during Update.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mu {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  // Fetches and activates the values; `done(ok)` runs during a later Update.
  virtual void Fetch(std::function<void(bool ok)> done = {}) = 0;
  virtual void Update(double realDt) = 0;

  // Called (during Update) whenever fetched values were activated.
  void SetOnUpdated(std::function<void()> listener) { onUpdated_ = std::move(listener); }
  // Values used for keys the back-end does not have.
  void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
  bool IsFetched() const { return fetched_; }

  bool Has(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
  double GetDouble(const std::string& key, double fallback = 0) const;
  // "true"/"1" and "false"/"0" (any case).
  bool GetBool(const std::string& key, bool fallback = false) const;
  const std::map<std::string, std::string>& values() const { return values_; }

 protected:
  // Replaces the active values, marks them fetched and tells the listener.
  void Activate(std::map<std::string, std::string> values);
  const std::string* Find(const std::string& key) const;

  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> defaults_;
  std::function<void()> onUpdated_;
  bool fetched_ = false;
};

}  // namespace mu
