#!/usr/bin/python3
"""Where a frame's time goes, from a perf recording of the match benchmark.

    taskset -c 3 perf record --call-graph dwarf,32768 -F 1000 -o frames.data \
        build/release/bench/bench_match_bench --benchmark_filter='BM_Scaling/bots:200/food:2000$' \
        --benchmark_min_time=10
    perf script -i frames.data -F ip,sym --no-inline > frames.txt
    /usr/bin/python3 bench/frame_profile.py frames.txt

Counts only samples inside mu::Engine::Frame and gives inclusive shares of the frame: the phases
(the physics step and Box2D's share of it, the hooks, the scheduler, the contact callbacks...),
then the game functions named below, then the heaviest leaf functions.
"""
import collections
import sys

# Inclusive shares of these, when they appear in a sample's call chain.
WATCH = [
    "b2World::Step",
    "b2BroadPhase::UpdatePairs",
    "b2ContactManager::Collide",
    "b2World::SolveTOI",
    "b2Island::Solve",
    "b2Timer::",
    "mu::PhysicsWorld::WriteBackTransforms",
    "mu::Transform::SetPositionFromPhysics",
    "mu::Rigidbody::SyncQueries",
    "mu::ContactTracker::Dispatch",
    "mu::PlayerController::EatFoodItem",
    "mu::Collider::Park",
    "mu::FarmManager::CheckFoods",
    "FarmManager::SpawnFoods()::{lambda",
    "mu::PlayerController::UpdateMe",
    "mu::PlayerController::CheckPlayerSize",
    "mu::PlayerController::TurnCharacter",
    "mu::PlayerController::Move",
    "mu::AiController::UpdateState",
    "mu::Scheduler::Tick",
    "mu::AiController::FindRivals",
    "mu::AiController::GetClosestObject",
    "mu::PlayerController::FindSpawnPoint",
    "mu::PlayerController::Initialize",
    "mu::PhysicsWorld::OverlapCircleAll",
    "mu::SceneObject::PropagateActive",
    "mu::RoutineRunner::Tick",
    "mu::TweenManager::Update",
]


def samples(path):
    chain = []
    with open(path, errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line:
                if chain:
                    yield chain
                chain = []
                continue
            parts = line.split(None, 1)
            chain.append(parts[1] if len(parts) > 1 else "?")
    if chain:
        yield chain


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    phases = collections.Counter()
    watched = collections.Counter()
    leaves = collections.Counter()
    total = 0
    for chain in samples(argv[1]):
        frame = [i for i, f in enumerate(chain) if "mu::Engine::Frame" in f]
        if not frame:
            continue
        total += 1
        i = frame[-1]
        phase = chain[i - 1] if i > 0 else "(Engine::Frame itself)"
        phases[phase] += 1
        inside = " | ".join(chain[:i])
        for w in WATCH:
            if w in inside:
                watched[w] += 1
        leaves[chain[0]] += 1
    if not total:
        print("frame_profile: no samples inside mu::Engine::Frame", file=sys.stderr)
        return 1

    def show(title, counter, limit):
        print(title)
        for name, n in counter.most_common(limit):
            print(f"  {100.0 * n / total:5.1f} %  {name[:110]}")

    print(f"{total} samples inside mu::Engine::Frame")
    show("Phases of the frame (inclusive):", phases, 12)
    print("Watched functions (inclusive):")
    for w in WATCH:
        if watched[w]:
            print(f"  {100.0 * watched[w] / total:5.1f} %  {w}")
    show("Heaviest functions (self):", leaves, 20)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
