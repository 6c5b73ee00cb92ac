/*
 * Keeps a UTF-8 text that is edited by whole characters and mirrored to the text and placeholder
 * children. Typing goes through Append into SetTextWithoutNotify, which applies the limit; that
 * method and Backspace both refresh the children with SyncChildren. A release over the field
 * focuses it, and EndEdit, reached by a key or by disabling, drops the focus and reports the text.
 */
#include "platform/ui/ui_input_field.h"

#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"

namespace mu {

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

UIInputField::UIInputField(std::string n, UIRect* parent) : UIImage(std::move(n), parent) {}

void UIInputField::SetTextWithoutNotify(const std::string& t) {
  // Emptied before t is read, so t must not be this same string; Append passes a new one.
  text.clear();
  for (size_t i = 0; i < t.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    if (characterLimit > 0 && static_cast<int>(Utf8Length(text)) >= characterLimit) break;
    text.append(t, i, len);
    i += len;
  }
  SyncChildren();
}

void UIInputField::Append(const std::string& utf8) {
  if (!interactable || utf8.empty()) return;
  std::string before = text;
  SetTextWithoutNotify(text + utf8);
  // At the limit the text comes back unchanged and the handler is not called.
  if (text != before && onValueChanged) onValueChanged(text);
}

void UIInputField::Backspace() {
  if (!interactable || text.empty()) return;
  // Steps back over continuation bytes to the lead byte: for the bytes C3 A9 the cut falls at C3
  // and removes both.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  SyncChildren();
  if (onValueChanged) onValueChanged(text);
}

bool UIInputField::Key(const std::string& keyName) {
  if (keyName == "Backspace") { Backspace(); return true; }
  if (keyName == "Return" || keyName == "Enter" || keyName == "Keypad Enter" || keyName == "Escape") {
    EndEdit();
    return true;
  }
  return false;
}

void UIInputField::Focus() {
  if (!interactable || focused_) return;
  if (UICanvas* c = canvas()) c->SetFocus(this);
  focused_ = true;
}

void UIInputField::EndEdit() {
  if (!focused_) return;
  // Cleared first, so a nested EndEdit from the calls below returns at once.
  focused_ = false;
  if (UICanvas* c = canvas(); c && c->focused() == this) c->SetFocus(nullptr);
  if (onEndEdit) onEndEdit(text);
}

void UIInputField::OnPointerUp(const UIPointer&, bool releasedOverSelf) {
  if (releasedOverSelf) Focus();
}

void UIInputField::ArrangeChildren() {
  SyncChildren();
  UIRect::ArrangeChildren();
}

void UIInputField::SyncChildren() {
  if (textComponent) textComponent->text = text;
  if (placeholder) placeholder->SetActive(text.empty());
}

void UIInputField::OnDisable() {
  if (focused_) EndEdit();
}

}  // namespace mu
