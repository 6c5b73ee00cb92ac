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
  std::vector<Item> due;
  auto it = std::stable_partition(items_.begin(), items_.end(),
                                  [&](const Item& i) { return !(i.due <= now_ && i.seq < lastSeq); });
  due.assign(std::make_move_iterator(it), std::make_move_iterator(items_.end()));
  items_.erase(it, items_.end());
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& i : due) i.fn();
}

}  // namespace mu
