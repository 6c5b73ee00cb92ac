/*
 * Ties text widgets to keys and writes the looked-up strings into them, at binding and again on
 * request. Bindings hold plain pointers, so a text must be alive whenever its binding is applied.
 */
#include "meta/menu_texts.h"

#include "platform/localization.h"
#include "platform/ui/ui_text.h"

namespace mu {

UIText* MenuTexts::Bind(UIText* text, std::string key) { return Bind(text, std::move(key), {}); }

// A text has one binding: binding it again replaces both key and arguments. The text is returned,
// null included, so calls can be nested.
UIText* MenuTexts::Bind(UIText* text, std::string key, Args args) {
  if (!text) return text;
  for (Binding& b : bindings_)
    if (b.text == text) {
      b.key = std::move(key);
      b.args = std::move(args);
      Apply(b);
      return text;
    }
  bindings_.push_back({text, std::move(key), std::move(args)});
  Apply(bindings_.back());
  return text;
}

void MenuTexts::Refresh(const UIText* text) {
  for (const Binding& b : bindings_)
    if (b.text == text) Apply(b);
}

void MenuTexts::ApplyAll() {
  for (const Binding& b : bindings_) Apply(b);
}

// Without a localization the key itself is shown, so "PLAY" reads PLAY.
std::string MenuTexts::Get(const std::string& key) const { return localization ? localization->Get(key) : key; }

std::string MenuTexts::Format(const std::string& key, const std::vector<std::string>& args) const {
  return Localization::FillPlaceholders(Get(key), args);
}

std::string MenuTexts::KeyOf(const UIText* text) const {
  for (const Binding& b : bindings_)
    if (b.text == text) return b.key;
  return "";
}

void MenuTexts::ForEach(const std::function<void(UIText*, const std::string&)>& f) const {
  for (const Binding& b : bindings_) f(b.text, b.key);
}

// The arguments are asked for anew each time, so Refresh picks up changed values.
void MenuTexts::Apply(const Binding& b) const {
  b.text->text = b.args ? Format(b.key, b.args()) : Get(b.key);
}

}  // namespace mu
