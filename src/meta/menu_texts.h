#pragma once
// The menus' phrases on screen. Every visible text of a menu is bound here to its phrase key (the
// English text itself) and, where it holds {0}, {1}..., to a function giving the arguments; a
// language change applies every binding again, so nothing keeps the old language.
#include <functional>
#include <string>
#include <vector>

namespace mu {

class Localization;
class UIText;

class MenuTexts {
 public:
  using Args = std::function<std::vector<std::string>()>;

  // The phrases come from `localization` (none: the keys are shown).
  explicit MenuTexts(const Localization* phrases = nullptr) : localization(phrases) {}

  // Shows the phrase of `key` on `text`, now and after every language change.
  UIText* Bind(UIText* text, std::string key);
  // The same with arguments, asked for again each time the text is applied.
  UIText* Bind(UIText* text, std::string key, Args args);
  // Applies the binding of one text again (its arguments changed).
  void Refresh(const UIText* text);
  // Applies every binding (the language changed).
  void ApplyAll();
  // The phrase of `key` in the current language (the key without one).
  std::string Get(const std::string& key) const;
  std::string Format(const std::string& key, const std::vector<std::string>& args) const;
  // The key a text is bound to ("" when it is not bound).
  std::string KeyOf(const UIText* text) const;
  size_t size() const { return bindings_.size(); }
  // Calls f(text, key) for every bound text.
  void ForEach(const std::function<void(UIText*, const std::string&)>& f) const;

  const Localization* localization;

 private:
  struct Binding {
    UIText* text;
    std::string key;
    Args args;
  };
  void Apply(const Binding& b) const;
  std::vector<Binding> bindings_;
};

}  // namespace mu
