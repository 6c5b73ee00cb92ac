#!/usr/bin/python3
"""Draws the scaling grid of the match benchmark (BM_GameVsFloor) as a PNG.

    taskset -c 3 build/release/bench/bench_match_bench --benchmark_filter=BM_GameVsFloor \
        --benchmark_min_time=2 --benchmark_out=grid.json --benchmark_out_format=json
    /usr/bin/python3 bench/plot_grid.py grid.json docs/performance_grid.png [more.json ...]

Several JSON files (alternating runs) may be given: each cell then shows the median of its runs.
Runs with repetitions use their "median" aggregates. Left: ms per frame of the game and of its
floor (Box2D alone on the same live shapes, food on the game's host bodies) against the food
count, one colour per bot count. Right: the game over the floor, with the target line at 1.3.
Needs Debian's python3-matplotlib (run with /usr/bin/python3).
"""
import json
import re
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

NAME = re.compile(r"^BM_GameVsFloor/bots:(\d+)/food:(\d+)")
TARGETS = {(200, 2000), (200, 50000), (500, 50000)}


def cells(paths):
    """{(bots, food): {"game_ms": [...], "hosts_ms": [...], ...}} over every file."""
    found = defaultdict(lambda: defaultdict(list))
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        runs = data.get("benchmarks", [])
        medians = [r for r in runs if r.get("aggregate_name") == "median"]
        for r in medians or [r for r in runs if r.get("run_type", "iteration") == "iteration"]:
            m = NAME.match(r.get("run_name", r.get("name", "")))
            if not m or r.get("error_occurred"):
                continue
            key = (int(m.group(1)), int(m.group(2)))
            for counter in ("game_ms", "hosts_ms", "bare_ms", "own_ms"):
                if counter in r:
                    found[key][counter].append(float(r[counter]))
    return {k: {c: statistics.median(v) for c, v in d.items()} for k, d in found.items()}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out, inputs = argv[2], [argv[1]] + argv[3:]
    grid = cells(inputs)
    if not grid:
        print("plot_grid: no BM_GameVsFloor results in " + ", ".join(inputs), file=sys.stderr)
        return 1
    bots = sorted({b for b, _ in grid})
    colours = plt.get_cmap("viridis")(
        [i / max(1, len(bots) - 1) * 0.85 for i in range(len(bots))])
    fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4.6))
    for colour, b in zip(colours, bots):
        foods = sorted(f for bb, f in grid if bb == b)
        game = [grid[(b, f)]["game_ms"] for f in foods]
        floor = [grid[(b, f)]["hosts_ms"] for f in foods]
        left.plot(foods, game, "o-", color=colour, label=f"{b} bots: game")
        left.plot(foods, floor, "s--", color=colour, alpha=0.7, label=f"{b} bots: floor")
        ratio = [g / h for g, h in zip(game, floor)]
        right.plot(foods, ratio, "o-", color=colour, label=f"{b} bots")
        for f, r in zip(foods, ratio):
            if (b, f) in TARGETS:
                right.plot([f], [r], "o", markersize=12, markerfacecolor="none", color="crimson")
    for ax in (left, right):
        ax.set_xscale("log")
        ax.set_xlabel("food items")
        ax.grid(True, which="both", alpha=0.3)
    left.set_yscale("log")
    left.set_ylabel("ms per 1/60 s frame (one core)")
    left.set_title("Whole frame of the game, and Box2D alone")
    left.legend(fontsize=7, ncol=2)
    right.axhline(1.3, color="crimson", linestyle=":", label="target 1.3")
    right.set_ylabel("game / floor")
    right.set_title("Game over its floor (circled: the target sizes)")
    right.set_ylim(bottom=0)
    right.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print(f"plot_grid: {len(grid)} cells -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
