# Wine test harness: run Windows programs of the product build on a private display, in a private
# Wine prefix, observe them, and end exactly what was started. Source it from a bash test script:
#
#   source tests/wine/harness.sh
#   harness_start                      # private Xvfb display, private prefix, persistent wineserver
#   harness_launch prog.exe            # starts a program in the background; its PID: $HARNESS_PID
#   harness_run 60 driver.exe ARGS     # runs a console program in the foreground (timeout 60 s);
#                                      # its stdout reaches the caller, its exit code is returned
#   harness_screenshot shot.png        # screenshot of the whole display
#   harness_winpath /unix/path         # the same path as Windows programs see it (Z:\...)
#   harness_wait "$pid" 10             # waits for a launched program to end; its exit code (124: timeout)
#   harness_wait_for 30 "WHAT" CMD...  # polls CMD (every HARNESS_POLL s, default 0.05) until it
#                                      # succeeds; after 30 s says it gave up on WHAT, returns 1
#   harness_wait_file 30 FILE [PID]    # waits for FILE to exist (giving up early if PID ends)
#   harness_end "$pid"                 # ends one launched program (by PID)
#   harness_stop                       # ends everything above; installed as an EXIT trap
#
# Wine run as root ignores the read-only attribute and folder permissions. A script whose cases
# need them calls harness_as_user "$0" "$@" first: run as root, it makes the cached prefix, copies
# it for the user nobody with a home folder of its own, and runs the script again as that user
# (whose harness_start then takes that copy); run as anyone else it does nothing.
#
# After harness_start these are exported for the caller: DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG,
# WINEDLLOVERRIDES, LC_ALL, HARNESS_DIR (a private temporary folder, removed by harness_stop unless
# HARNESS_KEEP=1; put test files there). Programs see it as Z:\ followed by its Unix path.
#
# Every function is safe under `set -e`: only real failures return non-zero.
#
# Nothing is checked after a fixed time: a test waits for what it checks with a generous deadline
# (HARNESS_PATIENCE seconds where a function takes none), because a loaded machine can be many
# times slower than an idle one.
#
# Several runs can go on at once: each has its own display (Xvfb -displayfd picks a free one), its
# own copy of the prefix and its own wineserver, and ends only its own processes, by PID, plus
# `wineserver -k` for its own prefix. The prefix is made once per Wine version (32-bit, every
# program sharing the virtual desktop "Default" of 1024x768, so a driver can find the program's
# windows and frames and captions are drawn) and cached under build/wine-prefix/ of the
# repository (or HARNESS_CACHE); a run copies it (under a second) instead of creating its own
# (5-20 s).
#
# Programs started one after another share the run's wineserver (two Wine processes starting at
# the same moment with no server running can hang for a minute), so start programs with
# harness_launch / harness_run and never restart Wine between cases.

HARNESS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HARNESS_PIDS=()
HARNESS_PATIENCE=${HARNESS_PATIENCE:-60}

_harness_log() { echo "harness: $*" >&2; }

# Makes (once, under a lock) the cached prefix for this Wine version and prints its path.
_harness_cached_prefix() {
  local base="${HARNESS_CACHE:-$HARNESS_ROOT/build/wine-prefix}"
  local version
  version="$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_')"
  local cache="$base/$version-2"
  mkdir -p "$base"
  (
    flock 9
    [ -f "$cache/.harness-ready" ] && exit 0
    local work="$base/.making.$$"
    rm -rf "$work"
    _harness_log "creating Wine prefix cache $cache (once)"
    WINEPREFIX="$work" wineboot -i >/dev/null 2>&1 || exit 1
    cat >"$work/desktop.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
EOF
    # This Wine does not find its own fonts (Marlett draws the caption buttons, MS Sans Serif the
    # dialogs) in its data folder; the prefix's Fonts folder is always searched.
    cp -n /usr/share/wine/fonts/* "$work/drive_c/windows/Fonts/" 2>/dev/null
    WINEPREFIX="$work" wine regedit "$work/desktop.reg" >/dev/null 2>&1 || exit 1
    WINEPREFIX="$work" wineserver -w
    rm -f "$work/desktop.reg"
    grep -q '"Default"="1024x768"' "$work/user.reg" || { _harness_log "desktop setting missing"; exit 1; }
    touch "$work/.harness-ready"
    rm -rf "$cache"
    mv "$work" "$cache"
  ) 9>"$base/.lock" || return 1
  echo "$cache"
}

HARNESS_USER_ID=65534

harness_as_user() {
  [ "$(id -u)" = 0 ] || return 0
  local cache base
  cache="$(_harness_cached_prefix)" || { _harness_log "could not create a Wine prefix"; return 1; }
  base="$(mktemp -d "${TMPDIR:-/tmp}/selfpatch-user.XXXXXX")" || return 1
  # The server's lock file of the copied prefix is root's alone; the user's server makes its own.
  if ! { cp -a "$cache" "$base/prefix" && rm -f "$base/prefix/wineserver" && mkdir "$base/home" &&
         chown -R "$HARNESS_USER_ID:$HARNESS_USER_ID" "$base"; }; then
    rm -rf "$base"
    return 1
  fi
  exec setpriv --reuid="$HARNESS_USER_ID" --regid="$HARNESS_USER_ID" --clear-groups \
    env HOME="$base/home" HARNESS_USER_BASE="$base" bash "$@"
}

harness_start() {
  export WINEARCH=win32 WINEDEBUG=-all
  # Wine spells Windows file names in the Unix locale's character set: without a UTF-8 locale a
  # name outside ASCII cannot be made at all. C.UTF-8 also gives the prefix the system code page
  # 1252, whatever the machine's own locale.
  export LC_ALL=C.UTF-8
  # No Mono or Gecko installer prompts, no desktop menu entries.
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
  unset WINESERVER
  HARNESS_DIR="$(mktemp -d "${TMPDIR:-/tmp}/selfpatch-wine.XXXXXX")" || return 1
  export HARNESS_DIR
  trap harness_stop EXIT

  # Xvfb writes the display number it chose to the descriptor given by -displayfd.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$HARNESS_DIR/display" \
    >"$HARNESS_DIR/xvfb.log" 2>&1 &
  HARNESS_XVFB_PID=$!
  harness_wait_for "$HARNESS_PATIENCE" "Xvfb's display" _harness_display_chosen &&
    [ -s "$HARNESS_DIR/display" ] || { _harness_log "Xvfb gave no display: $(cat "$HARNESS_DIR/xvfb.log")"; return 1; }
  export DISPLAY=":$(head -n1 "$HARNESS_DIR/display")"

  if [ -n "${HARNESS_USER_BASE:-}" ]; then
    mv "$HARNESS_USER_BASE/prefix" "$HARNESS_DIR/prefix" || return 1
  else
    local cache
    cache="$(_harness_cached_prefix)" || { _harness_log "could not create a Wine prefix"; return 1; }
    cp -a "$cache" "$HARNESS_DIR/prefix" || return 1
  fi
  export WINEPREFIX="$HARNESS_DIR/prefix"

  wineserver -f -p >"$HARNESS_DIR/wineserver.log" 2>&1 &
  HARNESS_WINESERVER_PID=$!
  # The server is ready once its socket exists.
  harness_wait_for "$HARNESS_PATIENCE" "the wineserver's socket" _harness_socket_ready || return 1
  _harness_log "display $DISPLAY, prefix $WINEPREFIX"
}

_harness_display_chosen() { [ -s "$HARNESS_DIR/display" ] || _harness_ended "$HARNESS_XVFB_PID"; }

# The wineserver socket for this prefix: its folder is named after the prefix's device and inode and
# lies in /tmp/.wine-UID or, with this Wine, in a folder /tmp/wine-XXXXXX.
_harness_socket_ready() {
  local name s
  name="$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
  for s in /tmp/.wine-"$(id -u)"/"$name"/socket /tmp/wine-*/"$name"/socket; do
    [ -S "$s" ] && return 0
  done
  return 1
}

# harness_launch EXE [ARGS...]: starts a Windows program in the background, in the current folder.
harness_launch() {
  wine "$@" >>"$HARNESS_DIR/programs.log" 2>&1 &
  HARNESS_PID=$!
  HARNESS_PIDS+=("$HARNESS_PID")
}

# harness_run SECONDS EXE [ARGS...]: runs a Windows console program and returns its exit code
# (124 if it ran longer than SECONDS).
harness_run() {
  local seconds="$1"
  shift
  timeout -k 5 "$seconds" wine "$@"
}

# harness_winpath PATH: a Unix path as Windows programs in the prefix see it (drive Z: is /).
harness_winpath() {
  local path
  path="$(realpath -m "$1")"
  printf 'Z:%s' "${path//\//\\}"
}

# harness_screenshot FILE: saves the whole display as an image (format from the file's extension).
harness_screenshot() {
  import -display "$DISPLAY" -window root "$1"
}

# harness_end PID: ends a program started by harness_launch.
harness_end() {
  local pid="$1" i
  kill "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 40; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 0
}

# harness_wait PID SECONDS: waits for a launched program to end by itself; its exit code, or 124.
harness_wait() {
  local pid="$1" seconds="$2"
  harness_wait_for "$seconds" "program $pid to end" _harness_ended "$pid" 2>/dev/null || return 124
  local status=0
  wait "$pid" || status=$?
  return $status
}

_harness_ended() { ! kill -0 "$1" 2>/dev/null; }

# harness_wait_for SECONDS WHAT COMMAND [ARGS...]: runs COMMAND every HARNESS_POLL seconds (default
# 0.05) until it succeeds; returns 1 with a message naming WHAT once SECONDS have passed without.
harness_wait_for() {
  local seconds="$1" what="$2"
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    if ((SECONDS > end)); then
      _harness_log "gave up after ${seconds} s waiting for $what"
      return 1
    fi
    sleep "${HARNESS_POLL:-0.05}"
  done
}

# harness_wait_file SECONDS FILE [PID]: waits for FILE to exist; gives up at once, returning 1,
# when the process PID (the one that should make the file) has ended without making it.
harness_wait_file() {
  local seconds="$1" file="$2" pid="${3:-}"
  harness_wait_for "$seconds" "$file" _harness_file_or_ended "$file" "$pid" || return 1
  [ -e "$file" ] || { _harness_log "process $pid ended without making $file"; return 1; }
}

_harness_file_or_ended() { [ -e "$1" ] || { [ -n "$2" ] && _harness_ended "$2"; }; }

harness_stop() {
  local pid
  for pid in "${HARNESS_PIDS[@]}"; do
    harness_end "$pid"
  done
  HARNESS_PIDS=()
  if [ -n "${HARNESS_WINESERVER_PID:-}" ]; then
    wineserver -k 2>/dev/null || true
    harness_end "$HARNESS_WINESERVER_PID"
    HARNESS_WINESERVER_PID=
  fi
  if [ -n "${HARNESS_XVFB_PID:-}" ]; then
    harness_end "$HARNESS_XVFB_PID"
    HARNESS_XVFB_PID=
  fi
  if [ -n "${HARNESS_DIR:-}" ] && [ "${HARNESS_KEEP:-0}" != 1 ]; then
    rm -rf "$HARNESS_DIR"
    HARNESS_DIR=
    if [ -n "${HARNESS_USER_BASE:-}" ]; then rm -rf "$HARNESS_USER_BASE"; fi
  fi
}
