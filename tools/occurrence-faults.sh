#!/usr/bin/env bash
# Runs the real program against the faults an occurrence must survive and checks that each one is
# performed at most once, and exactly once where the file lets it be written:
#   two      two stations on one file: a backlog of due tasks and bursts due at one moment
#   readonly the data file cannot be written: nothing runs, one message; then writable: one run
#   lock     another process holds the file exclusively for 3 and for 6 seconds as a task falls due
#   kill     the program killed at each fsync of start-up and of one occurrence in turn
# Usage: tools/occurrence-faults.sh [BUILD_DIR] [SCENARIO...]   (default: build-test, all)
# Needs Xvfb, xdotool (to answer the message), setpriv (read-only: root writes any file), strace,
# sqlcipher.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-test}" && pwd)"
shift || true
scenarios=("${@:-two readonly lock kill}")
[ $# -eq 0 ] && scenarios=(two readonly lock kill)
agendix="$build/src/app/agendix"
[ -x "$agendix" ] || agendix="$(find "$build/src" -name agendix -type f -perm -u+x | head -1)"
probe="$build/tools/schedule-probe"
work="$(mktemp -d /tmp/agendix-faults.XXXXXX)"
chmod 755 "$work"
failures=0
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# An X server without access control, so a station run as another user can reach it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cat >"$work/record" <<'EOF'
#!/bin/sh
# One line per run: the task's number. Runs stay alive a while, as real programs do.
echo "$1" >> "$(dirname "$0")/runs.log"
sleep 30
EOF
chmod 755 "$work/record"

check() {  # name, condition text, actual, expected
  if [ "$3" = "$4" ]; then
    echo "  ok   $1: $2 = $3"
  else
    echo "  FAIL $1: $2 = $3, expected $4"
    failures=$((failures + 1))
  fi
}

fresh() {  # a data directory seeded with: once|daily BACKLOG [BURSTS SIZE DELAY]
  rm -rf "$work/data" "$work/runs.log" "$XDG_CONFIG_HOME"
  mkdir -p "$work/data" "$XDG_CONFIG_HOME"
  touch "$work/runs.log" && chmod 666 "$work/runs.log"
  "$probe" seed "$work/data" "$work/record" "$@" || { echo "cannot seed"; exit 1; }
}

station() {  # starts a station in the data directory; its pid is in $station_pid
  (cd "$work/data" && exec "$@" "$agendix" >>"$work/agendix.out" 2>&1) &
  station_pid=$!
  pids+=("$station_pid")
}

stop() {
  for pid in "$@"; do kill "$pid" 2>/dev/null; done
  for pid in "$@"; do wait "$pid" 2>/dev/null; done
  pkill_runs
}

pkill_runs() {  # the recording programs started by this run, found by their own path
  for pid in $(pgrep -f "^/bin/sh $work/record" 2>/dev/null); do kill "$pid" 2>/dev/null; done
}

answer() {  # presses Return in each open message with this caption (no window manager runs here)
  for window in $(xdotool search --name "$1" 2>/dev/null); do
    xdotool windowfocus "$window" key Return 2>/dev/null
  done
}

runs() { wc -l <"$work/runs.log" | tr -d ' '; }
distinct() { sort -u "$work/runs.log" | wc -l | tr -d ' '; }
report() { "$probe" report "$work/data"; }
field() { report | tr ' ' '\n' | sed -n "s/^$1=//p"; }

wait_until_done() {  # seconds: until nothing is due any more
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(field due)" = "0" ] && return 0
    sleep 1
  done
  return 1
}

two_stations() {
  echo "two stations, a backlog of 400 and 5 bursts of 8 due at one moment"
  fresh once 400 5 8 20
  station; local a=$station_pid
  station; local b=$station_pid
  sleep 32  # the bursts fall due meanwhile
  wait_until_done 600 || echo "  (still due after 10 minutes)"
  stop "$a" "$b"
  check two "runs" "$(runs)" 440
  check two "distinct tasks run" "$(distinct)" 440
  check two "history records" "$(field history)" 440
  check two "tasks with two history records" "$(field duplicates)" 0
  check two "integrity" "$(field integrity)" ok
}

shown() { xdotool search --name "$1" 2>/dev/null | wc -l | tr -d ' '; }

as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)

read_only() {
  echo "read-only data file: nothing runs, one message however often the tick tries"
  fresh daily 0 1 1 25
  # A first start, writable, makes the tables the program keeps beside Schedule.
  station; local first=$station_pid
  sleep 6
  stop "$first"
  chmod 777 "$work/data" "$XDG_CONFIG_HOME"
  chmod 644 "$work/data/Ag97.TPS"  # root's: the station, run as nobody, cannot write it
  station "${as_nobody[@]}"; local a=$station_pid
  answer "Error writing configuration"  # start-up cannot write the version either
  sleep 35  # the task falls due meanwhile, and the tick tries again at growing intervals
  answer "Error writing configuration"
  check readonly "runs while read-only" "$(runs)" 0
  check readonly "'Schedule Not Written' messages open" "$(shown 'Schedule Not Written')" 1
  answer "Schedule Not Written"
  sleep 30
  check readonly "'Schedule Not Written' shown again" "$(shown 'Schedule Not Written')" 0
  check readonly "runs" "$(runs)" 0
  check readonly "history records" "$(field history)" 0
  check readonly "the program still running" "$(kill -0 "$a" 2>/dev/null && echo yes || echo no)" yes
  stop "$a"

  echo "a data directory that cannot be written (no journal): nothing runs; once it can, one run"
  fresh daily 0 1 1 25
  station; first=$station_pid
  sleep 6
  stop "$first"
  chmod 755 "$work/data"  # root's: nobody cannot make the journal beside the file
  chmod 666 "$work/data/Ag97.TPS" "$work/data"/*.INI 2>/dev/null
  chmod 777 "$XDG_CONFIG_HOME"
  station "${as_nobody[@]}"; a=$station_pid
  sleep 35
  answer "Error writing configuration"
  check "read-only directory" "runs while it cannot be written" "$(runs)" 0
  check "read-only directory" "'Schedule Not Written' messages open" "$(shown 'Schedule Not Written')" 1
  chmod 777 "$work/data"
  answer "Schedule Not Written"
  sleep 60  # the next try comes at most a minute later at this point
  check "read-only directory" "runs once writable" "$(runs)" 1
  check "read-only directory" "history records" "$(field history)" 1
  stop "$a"
}

held_lock() {  # seconds the lock is held
  echo "another process holds the file exclusively for $1 s as a task falls due"
  fresh daily 0 1 1 8
  station; local a=$station_pid
  sleep 7
  printf "PRAGMA key='pvtr8@nze';\nPRAGMA cipher_page_size=4096;\nBEGIN EXCLUSIVE;\nSELECT count(*) FROM sqlite_master;\n.system sleep %s\nCOMMIT;\n" "$1" |
    sqlcipher "$work/data/Ag97.TPS" >/dev/null 2>&1
  sleep 3
  answer "Schedule Not Written"
  sleep 10
  check "lock $1" "runs" "$(runs)" 1
  check "lock $1" "history records" "$(field history)" 1
  check "lock $1" "the program still running" "$(kill -0 "$a" 2>/dev/null && echo yes || echo no)" yes
  stop "$a"
}

kill_at_each_fsync() {
  echo "killed at the n-th fsync, for each n until a run ends without a kill"
  local n=1 torn=0 broken=0 twice=0
  while [ $n -le 60 ]; do
    fresh daily 0 1 1 3
    local syscalls=fsync,fdatasync
    (cd "$work/data" && exec timeout 8 strace -f -o /dev/null -e trace=$syscalls \
      -e inject=$syscalls:signal=KILL:when=$n "$agendix" >>"$work/agendix.out" 2>&1)
    local status=$?
    pkill_runs
    [ "$(field integrity)" = "ok" ] || broken=$((broken + 1))
    [ "$(field torn)" = "0" ] || torn=$((torn + 1))
    [ "$(runs)" -le 1 ] || twice=$((twice + 1))
    # Restarted after the kill: the occurrence is performed now unless it was claimed before.
    if [ "$status" -ne 124 ]; then
      station; local again=$station_pid
      sleep 6
      stop "$again"
      [ "$(runs)" -le 1 ] || twice=$((twice + 1))
      [ "$(field history)" = "1" ] || torn=$((torn + 1))
    else
      break  # no kill came before the time-out: every fsync has had its turn
    fi
    n=$((n + 1))
  done
  echo "  $((n - 1)) kill points"
  check kill "kill points failing integrity_check" "$broken" 0
  check kill "kill points leaving a claim without its history" "$torn" 0
  check kill "kill points after which the task ran twice" "$twice" 0
}

for scenario in "${scenarios[@]}"; do
  case "$scenario" in
    two) two_stations ;;
    readonly) read_only ;;
    lock) held_lock 3; held_lock 6 ;;
    kill) kill_at_each_fsync ;;
    *) echo "unknown scenario $scenario"; exit 2 ;;
  esac
done
[ $failures -eq 0 ] && echo "all passed" || echo "$failures failed"
exit $((failures > 0))
