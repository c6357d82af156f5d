#!/bin/sh
# StopBySignal.sh GAME STORE_SEED DIR SIGNAL: a headless game without a length, in play, gets
# SIGNAL (TERM or INT); it must end within a second with the usual status, say so, and leave
# its quit-time saves (play time) in the store.
game="$1"; seed="$2"; dir="$3"; sig="$4"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
XDG_DATA_HOME="$dir" "$game" --headless --store "$dir/store.db" >"$dir/out.txt" 2>&1 &
pid=$!
i=0
until grep -q '"report":"started"' "$dir/numberdrop/analytics.jsonl" 2>/dev/null; do
  i=$((i + 1))
  if [ $i -gt 200 ]; then echo "the game did not start a map"; kill -9 $pid; exit 1; fi
  sleep 0.05
done
sleep 1
kill -"$sig" $pid
i=0
while kill -0 $pid 2>/dev/null && [ $i -lt 20 ]; do i=$((i + 1)); sleep 0.05; done
if kill -0 $pid 2>/dev/null; then
  echo "still running a second after SIG$sig"; kill -9 $pid; exit 1
fi
wait $pid; rc=$?
[ $rc -eq 0 ] || { echo "exit status $rc after SIG$sig"; tail -5 "$dir/out.txt"; exit 1; }
grep -q "Stopped by SIG$sig; saving as on quit" "$dir/out.txt" || { echo "no stop line"; tail -5 "$dir/out.txt"; exit 1; }
played=$("$seed" "$dir/store.db" --get OverallPlaytimeKey) || { echo "no play time stored"; exit 1; }
echo "SIG$sig: ended with status 0, play time $played stored"
