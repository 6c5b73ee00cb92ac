#!/usr/bin/env bash
# scripts/soak against stand-in programs: it passes a clean run and fails a run that broke an
# invariant, crashed, or wrote no summary.
set -uo pipefail
soak="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A stand-in for munchora3d --simulate: writes a summary with the given violation count to the
# --summary path, then exits with the given status.
fake() {
  cat > "$work/$1" <<SCRIPT
#!/usr/bin/env bash
while [ \$# -gt 0 ]; do
  if [ "\$1" = --summary ]; then out="\$2"; fi
  shift
done
if [ "$2" != none ]; then
  printf '{\n  "invariant_violations": %s,\n  "kills": 4,\n  "matches_started": 2,\n  "violations": ["t=1.000: monster 3 has mass -1"]\n}\n' "$2" > "\$out"
fi
exit $3
SCRIPT
  chmod +x "$work/$1"
}
fake clean 0 0
fake broken 2 0
fake crashing 0 139
fake silent none 0

failed=0
expect() {  # expect <wanted status: 0 or 1> <program>
  bash "$soak" --minutes 1 --mode ffa --binary "$work/$2" > "$work/out.txt" 2>&1
  local got=$?
  if { [ "$1" -eq 0 ] && [ $got -ne 0 ]; } || { [ "$1" -ne 0 ] && [ $got -eq 0 ]; }; then
    echo "soak with $2: exit $got, wanted $([ "$1" -eq 0 ] && echo 0 || echo 'non-zero')"
    cat "$work/out.txt"
    failed=1
  fi
}
expect 0 clean
expect 1 broken
expect 1 crashing
expect 1 silent
grep -q "mass -1" <(bash "$soak" --minutes 1 --mode ffa --binary "$work/broken" 2>&1) ||
  { echo "soak does not name the broken invariant"; failed=1; }
# The heap soak (--allocations): a benchmark stand-in reporting its count.
bench() {
  printf '#!/usr/bin/env bash\necho "BM_Soak/bots:200/food:2000/iterations:1/manual_time 10 ms 10 ms 1 allocations=%s minutes=1"\nexit %s\n' \
    "$2" "$3" > "$work/$1"
  chmod +x "$work/$1"
}
bench clean-heap 0 0
bench leaking-heap 3 1
bash "$soak" --minutes 1 --mode none --allocations --bench "$work/clean-heap" > "$work/out.txt" 2>&1 ||
  { echo "heap soak with no allocations failed"; cat "$work/out.txt"; failed=1; }
if bash "$soak" --minutes 1 --mode none --allocations --bench "$work/leaking-heap" > "$work/out.txt" 2>&1; then
  echo "heap soak with 3 allocations passed"; failed=1
fi
grep -q "3 allocations" "$work/out.txt" || { echo "heap soak does not give the count"; cat "$work/out.txt"; failed=1; }
exit $failed
