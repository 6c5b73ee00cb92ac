/*
 * Keeps callbacks with a due time and a sequence number; Update moves the clock on, splits off
 * what is due and runs it in order.
 */
#include "platform/device/callback_queue.h"

#include <algorithm>

namespace mu {

void CallbackQueue::Post(std::function<void()> fn, double delaySeconds) {
  if (!fn) return;
  items_.push_back({now_ + std::max(0.0, delaySeconds), nextSeq_++, std::move(fn)});
}

void CallbackQueue::Update(double realDt) {
  if (realDt > 0) now_ += realDt;
  const uint64_t lastSeq = nextSeq_;
  auto isDue = [&](const Item& i) { return i.due <= now_ && i.seq < lastSeq; };
  // Most frames nothing is due: no allocation then.
  if (std::none_of(items_.begin(), items_.end(), isDue)) return;
  std::vector<Item> due, waiting;
  for (auto& i : items_) (isDue(i) ? due : waiting).push_back(std::move(i));
  // Stored before a callback runs, so one that calls Post adds to the new list and does not
  // disturb the loop over due.
  items_ = std::move(waiting);
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& i : due) i.fn();
}

}  // namespace mu
