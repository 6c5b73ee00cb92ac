/*
 * Construction of a text label, which passes its name and parent to the rect.
 */
#include "platform/ui/ui_text.h"

namespace mu {
UIText::UIText(std::string n, UIRect* parent) : UIRect(std::move(n), parent) {}
}  // namespace mu
