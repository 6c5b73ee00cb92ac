#include "platform/routine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace mu {

namespace {
// Free lists of coroutine frames in 64-byte size classes up to 2 KiB; larger frames use the heap.
// A class that runs dry gets as many frames again as it has (at least 8) in one block, so the
// number of routines alive at once can creep up during a match without touching the heap each
// time it passes its old peak. Blocks are kept for the life of the process.
constexpr std::size_t kClass = 64, kClasses = 32, kFirstBlock = 8, kMaxBlocks = 40;
struct FreeNode { FreeNode* next; };
FreeNode* g_free[kClasses] = {};
std::size_t g_frames[kClasses] = {};         // frames made so far, by class
void* g_blocks[kClasses][kMaxBlocks] = {};   // every block, by class (keeps them reachable)
std::size_t g_blockCount[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass; }

// Fills the empty free list of class c with a new block of frames.
void Grow(std::size_t c) {
  std::size_t n = std::max(kFirstBlock, g_frames[c]);
  std::size_t frame = c * kClass;
  auto* block = static_cast<char*>(::operator new(n * frame));
  if (g_blockCount[c] < kMaxBlocks) g_blocks[c][g_blockCount[c]++] = block;
  for (std::size_t i = n; i-- > 0;) {
    auto* node = reinterpret_cast<FreeNode*>(block + i * frame);
    node->next = g_free[c];
    g_free[c] = node;
  }
  g_frames[c] += n;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c == 0 || c >= kClasses) return ::operator new(size);
  if (!g_free[c]) Grow(c);
  FreeNode* n = g_free[c];
  g_free[c] = n->next;
  return n;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c > 0 && c < kClasses) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[c];
    g_free[c] = n;
    return;
  }
  ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
  LogError("routine", "a routine threw; the game logic must not throw");
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

static void BeginWait(Routine::Handle h, WaitKind kind, double resumeAt) {
  Engine& e = Engine::Get();
  auto& p = h.promise();
  p.wait = kind;
  p.resumeAt = resumeAt;
  p.waitFrame = e.time.frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  BeginWait(h, WaitKind::Scaled, Engine::Get().time.timeAsDouble + seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  BeginWait(h, WaitKind::Realtime, Engine::Get().time.realtimeSinceStartup + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitKind::NextFrame, 0); }
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitKind::EndOfFrame, 0); }
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
  BeginWait(h, WaitKind::While, 0);
  h.promise().pred = std::move(pred);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  BeginWait(h, WaitKind::Until, 0);
  h.promise().pred = std::move(pred);
}

RoutineRunner::~RoutineRunner() {
  for (Slot& s : slots_)
    if (s.h) s.h.destroy();
}

RoutineHandle RoutineRunner::Start(SceneObject* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner && !owner->activeInHierarchy()) {
    LogWarn("routine", "cannot start a routine on the inactive object '{}'", owner->name);
    h.destroy();
    return {};
  }
  slots_.push_back({h, owner, nextId_++, false});
  size_t index = slots_.size() - 1;
  uint64_t id = slots_[index].id;
  Resume(index);  // runs at once up to its first wait
  return RoutineHandle{id};
}

bool RoutineRunner::Resume(size_t index) {
  Routine::Handle h = slots_[index].h;
  uint64_t id = slots_[index].id;
  uint64_t outer = runningId_;
  runningId_ = id;
  h.promise().wait = WaitKind::None;
  h.promise().pred = nullptr;
  h.resume();
  runningId_ = outer;
  // The vector may have grown while the routine ran, which does not move a slot (the dead are
  // only compacted at the end of a tick with no routine running); look further only if it did.
  size_t i = index;
  if (i >= slots_.size() || slots_[i].id != id) {
    for (i = 0; i < slots_.size() && slots_[i].id != id; ++i) {
    }
    if (i == slots_.size()) return false;
  }
  if (slots_[i].dead || h.done()) {
    Kill(i);
    return false;
  }
  return true;
}

void RoutineRunner::Kill(size_t index) {
  Slot& s = slots_[index];
  if (s.h) {
    Routine::Handle h = s.h;
    s.h = {};
    h.destroy();
  }
  s.dead = true;
  dirty_ = true;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id != handle.id || slots_[i].dead) continue;
    if (handle.id == runningId_) slots_[i].dead = true;  // freed when it next suspends
    else Kill(i);
    dirty_ = true;
    return;
  }
}

void RoutineRunner::StopAll(const SceneObject* owner) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].owner != owner || slots_[i].dead) continue;
    if (slots_[i].id == runningId_) slots_[i].dead = true;
    else Kill(i);
    dirty_ = true;
  }
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  for (const Slot& s : slots_)
    if (s.id == h.id) return !s.dead && s.h && !s.h.done();
  return false;
}

size_t RoutineRunner::Count() const {
  size_t n = 0;
  for (const Slot& s : slots_) n += s.dead ? 0 : 1;
  return n;
}

void RoutineRunner::Compact() {
  if (!dirty_ || runningId_ != 0) return;
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.dead; }), slots_.end());
  dirty_ = false;
}

void RoutineRunner::Tick(bool endOfFrame) {
  const Time& t = engine_.time;
  const size_t n = slots_.size();  // routines started now wait for the next tick
  for (size_t i = 0; i < n && i < slots_.size(); ++i) {
    if (slots_[i].dead) continue;
    auto& p = slots_[i].h.promise();
    bool due = false;
    if (endOfFrame) {
      due = p.wait == WaitKind::EndOfFrame;
    } else if (p.waitFrame < t.frameCount) {
      switch (p.wait) {
        case WaitKind::Scaled: due = t.timeAsDouble >= p.resumeAt - 1e-9; break;
        case WaitKind::Realtime: due = t.realtimeSinceStartup >= p.resumeAt - 1e-9; break;
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::While: due = !p.pred(); break;
        case WaitKind::Until: due = p.pred(); break;
        default: break;
      }
    }
    if (due) Resume(i);
  }
  Compact();
}

}  // namespace mu
