# Bash functions for audio tests: a private PulseAudio server with one null sink at 48000 Hz,
# 16-bit stereo, on its own socket and runtime folder, and a recorder of its monitor. Only the
# processes started here are ended, by PID. Source this file after the harness.

# audio_session_start: starts the test harness (display, prefix, Wine server) and arranges that
# it, and any sound server and recorder started here, end when the test script exits.
audio_session_start() {
  harness_start
  trap 'set +e; pulse_stop; harness_stop' EXIT
}

# pulse_no_server DIR: points clients at a server that does not exist, and forbids them to start
# one of their own: the machine then has no sound device at all.
pulse_no_server() {
  mkdir -p "$1"
  echo "autospawn = no" >"$1/client.conf"
  export PULSE_CLIENTCONFIG="$1/client.conf" PULSE_SERVER="unix:$1/no-server.socket"
}

# pulse_start DIR: starts the server with its files in DIR; exports PULSE_SERVER for clients
# (Wine's sound driver included) and sets PULSE_PID.
pulse_start() {
  local dir=$1
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  PULSE_DIR=$dir
  # As root the server needs -n (no default script), its own runtime folder and no exit on idle.
  HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --log-target=file:"$dir/pulse.log" \
    --load="module-null-sink sink_name=selfpatch rate=48000 format=s16le channels=2" \
    --load="module-native-protocol-unix socket=$dir/pulse.socket auth-anonymous=1" &
  PULSE_PID=$!
  pulse_no_server "$dir"
  export PULSE_SERVER="unix:$dir/pulse.socket"
  harness_wait_for "$HARNESS_PATIENCE" "the sound server" _pulse_answers &&
    kill -0 "$PULSE_PID" 2>/dev/null || { echo "pulseaudio did not start:" >&2; cat "$dir/pulse.log" >&2; return 1; }
  pactl set-default-sink selfpatch
}

_pulse_answers() { pactl info >/dev/null 2>&1 || ! kill -0 "$PULSE_PID" 2>/dev/null; }

# pulse_record FILE: records the sink's monitor as raw s16le stereo 48000 Hz; sets RECORD_PID.
# Returns once samples arrive: an idle null sink renders in blocks of up to 2 s, so a recorder
# that has only just connected may not yet hear what a program plays.
pulse_record() {
  # Small fragments, so ending the recorder loses next to nothing.
  parec -d selfpatch.monitor --format=s16le --rate=48000 --channels=2 --raw --latency-msec=20 >"$1" &
  RECORD_PID=$!
  harness_wait_for "$HARNESS_PATIENCE" "the recorder's first samples" _pulse_recording "$1" &&
    kill -0 "$RECORD_PID" 2>/dev/null || { echo "the recorder does not record" >&2; return 1; }
}

_pulse_recording() { [ -s "$1" ] || ! kill -0 "$RECORD_PID" 2>/dev/null; }

# pulse_sound FILE: the number of bytes of the recording that are not zero.
pulse_sound() { tr -d '\0' <"$1" | wc -c; }

# pulse_wait_match SECONDS PID RECORDING REFERENCE LONGEST_MATCH: waits until the recording holds
# at least 2 s that are bit-identical to a stretch of the reference, until the player PID has
# ended, or for SECONDS; the caller checks the whole recording afterwards.
pulse_wait_match() {
  local seconds=$1 pid=$2
  shift 2
  HARNESS_POLL=0.5 harness_wait_for "$seconds" "2 s of the expected stream at the sound server" \
    _pulse_matched_or_ended "$pid" "$@" || true
}

_pulse_matched_or_ended() {
  local pid=$1 recording=$2 reference=$3 longest_match=$4
  [ "$("$longest_match" "$recording" "$reference" | sed -n 's/^frames=\([0-9]*\).*/\1/p')" -ge 96000 ] ||
    ! kill -0 "$pid" 2>/dev/null
}

pulse_record_stop() {
  if [ -n "${RECORD_PID:-}" ]; then
    kill "$RECORD_PID" 2>/dev/null
    wait "$RECORD_PID" 2>/dev/null || true
  fi
  RECORD_PID=
}

pulse_stop() {
  pulse_record_stop
  if [ -n "${PULSE_PID:-}" ]; then
    kill "$PULSE_PID" 2>/dev/null
    wait "$PULSE_PID" 2>/dev/null || true
  fi
  PULSE_PID=
}
