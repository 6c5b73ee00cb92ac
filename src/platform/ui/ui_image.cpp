/*
 * Builds the picture widget, which catches pointer hits by default.
 */
#include "platform/ui/ui_image.h"

namespace mu {
UIImage::UIImage(std::string n, UIRect* parent) : UIRect(std::move(n), parent) { raycastTarget = true; }
}  // namespace mu
