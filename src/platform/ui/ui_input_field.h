#pragma once
// A one-line text entry: a background image with a text child and a placeholder child (made by
// UIFactory::InputField). A tap focuses it; while focused, typed text (the window's text input, or
// a script's `type`) goes in, Backspace removes a character, Return or Escape ends the edit.
#include <functional>
#include <string>

#include "platform/ui/ui_image.h"

namespace mu {

class UIText;

class UIInputField : public UIImage {
 public:
  explicit UIInputField(std::string name = "InputField", UIRect* parent = nullptr);

  std::string text;
  int characterLimit = 0;  // in characters; 0 = no limit
  bool interactable = true;
  UIText* textComponent = nullptr;
  UIText* placeholder = nullptr;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  const char* Kind() const override { return "InputField"; }
  bool focused() const { return focused_; }
  // Sets the text (cut to the limit) without the change handler, like code setting it does.
  void SetTextWithoutNotify(const std::string& t);
  // Typing: appends UTF-8 text within the limit.
  void Append(const std::string& utf8);
  // Removes the last character.
  void Backspace();
  // Takes a key by name ("Backspace", "Return", "Escape"); true when it was used.
  bool Key(const std::string& name);
  void Focus();
  // Ends the edit: loses focus and calls onEndEdit.
  void EndEdit();

  bool HandlesPress() const override { return true; }
  void OnPointerUp(const UIPointer&, bool releasedOverSelf) override;
  void ArrangeChildren() override;

 protected:
  void OnDisable() override;

 private:
  void SyncChildren();
  bool focused_ = false;
};

// Number of UTF-8 characters in a text.
size_t Utf8Length(const std::string& s);

}  // namespace mu
