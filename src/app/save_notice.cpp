#include "app/save_notice.h"

#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/ui/ui_factory.h"

namespace mu {

SaveNotice::SaveNotice(UICanvas& canvas, const PlayerPrefs& prefs, const Localization* localization)
    : prefs_(prefs), localization_(localization) {
  // A slim strip along the top edge, clear of the currency bar's numbers and the match's score.
  UIImage* banner =
      UIFactory::Panel(&canvas, "Notice", {0, -2}, {1400, 38}, Color{0.55f, 0.12f, 0.16f, 0.85f}, 0.5f, 1, false);
  banner->raycastTarget = false;
  root = banner;
  text = UIFactory::Label(banner, "Text", "", 24, Color::White(), {0, 0}, {1380, 34});
  text->raycastTarget = false;
  text->bestFit = true;
  // Before the canvas lays out and draws.
  hook_ = canvas.engine().AddHook(Phase::LateUpdate, &canvas, [this] { Refresh(); }, 1000);
  Refresh();
}

SaveNotice::~SaveNotice() { root->engine().RemoveHook(hook_); }

void SaveNotice::Refresh() {
  const bool unsaved = !prefs_.SaveProblem().empty();
  root->SetActive(unsaved);
  if (unsaved) text->text = localization_ ? localization_->Get(kPhrase) : kPhrase;
}

}  // namespace mu
