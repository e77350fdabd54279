#!/usr/bin/env bash
# The sound card through a sound server, measured: starts a private PipeWire (its own runtime
# folder, configuration and D-Bus session, with WirePlumber to link the streams) whose only sink
# is a null sink that runs on its own clock in real time, points ALSA at it through an ALSA
# configuration of its own, and plays the standard patch through the program's sound-card port
# (build/bench/bench_sound_card) at 1, 16 and 64 voices, at the default play-ahead and at the
# least one the dialog offers, with and without a real-time grant. For each run it names how
# the grant came (RLIMIT_RTPRIO through prlimit; where that cannot be raised, as for root in
# some containers, the process's own privilege; else rtkit, if one answers) and prints key to
# sound, the underruns the device reported, the dropouts the port counted, the longest pause
# between two blocks the program handed over, the late wake-ups of a real-time thread that only
# sleeps (what the machine does to the server's threads and ours), and the silent gaps of 1 ms
# or more while the note is held: in what the sink played (recorded with pw-record) and in what
# the program handed to ALSA (written by ALSA's file plug-in, through which the benchmark's
# default device passes on its way to the server). The handed copy shows that the sound came
# whole, not that it came on time: a block handed over 40 ms late leaves no gap there, which is
# what the longest pause is for. With PEER=1 a plain `aplay` plays a sine beside each run, in
# the same minutes, through the same server, with the run's play-ahead as its buffer and
# 256-frame periods, into a null sink of its own: its underruns and its sink's gaps are printed
# after the run's line, a yardstick of what the machine allows.
#
#   scripts/setup --bench     # PipeWire, WirePlumber, pipewire-alsa
#   bench/sound_card_bench.sh [build folder]
#
# HOLD (seconds a note is held and recorded, 20), KEYS (key presses per run, 8), VOICES
# ("1 16 64"), DELAYS (play-aheads in ms, "30 10"), GRANTS ("yes no") and PEER change the
# runs; KEEP=1 keeps the temporary folder with the servers' logs; ZAN_PIPEWIRE_ALSA_LIB names
# PipeWire's ALSA plug-in when it is not installed where ALSA looks for it. Nothing outside the
# temporary folder is changed. The build may be an older one: what its benchmark does not print
# is left out.
set -euo pipefail

build=$(realpath "${1:-build}")
bench="$build/bench/bench_sound_card"
hold=${HOLD:-20}
keys=${KEYS:-8}
voices=${VOICES:-1 16 64}
delays=${DELAYS:-30 10}  # the default play-ahead and the least the dialog offers
grants=${GRANTS:-yes no}
peer=${PEER:-}

for tool in pipewire wireplumber pw-record dbus-run-session prlimit; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup --bench" >&2; exit 1; }
done
[ -x "$bench" ] || { echo "$bench is missing: build the tree first" >&2; exit 1; }
if [ -n "$peer" ]; then
  for tool in aplay python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup --bench" >&2; exit 1; }
  done
fi

dir=$(mktemp -d /tmp/zan-pipewire-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/run"

cat >"$dir/pipewire.conf" <<'EOF'
context.properties = {
    core.daemon = true
    core.name = pipewire-0
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-rt args = { nice.level = -11 } flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-profiler }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-device-factory }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    { factory = spa-node-factory
      args = { factory.name = support.node.driver node.name = Dummy-Driver
               node.group = pipewire.dummy priority.driver = 20000 } }
    { factory = adapter
      args = { factory.name = support.null-audio-sink node.name = zan-null
               node.description = "Benchmark null sink" media.class = Audio/Sink
               audio.position = [ FL FR ] audio.rate = 44100 node.driver = true
               priority.driver = 30000 priority.session = 30000 } }
    { factory = adapter
      args = { factory.name = support.null-audio-sink node.name = zan-peer
               node.description = "Plain player's null sink" media.class = Audio/Sink
               audio.position = [ FL FR ] audio.rate = 44100 node.driver = true
               priority.driver = 1000 priority.session = 1000 } }
]
EOF

{
  if [ -n "${ZAN_PIPEWIRE_ALSA_LIB:-}" ]; then
    echo "pcm_type.pipewire { lib \"$ZAN_PIPEWIRE_ALSA_LIB\" }"
  fi
  echo 'pcm.server { type pipewire }'
  echo 'pcm.peer { type pipewire playback_node "zan-peer" }'
  echo "pcm.!default { type file slave.pcm server file \"$dir/handed.wav\" format wav"
  echo '  hint { show on description "PipeWire" } }'
} >"$dir/asound.conf"

# The peer's sine, 440 Hz at half scale, as long as a run.
if [ -n "$peer" ]; then
  python3 - "$dir/sine.wav" $((hold + keys + 5)) <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(44100)
    one = b"".join(struct.pack("<hh", v, v) for v in (
        int(16384 * math.sin(2 * math.pi * 440 * f / 44100)) for f in range(44100)))
    w.writeframes(one * int(sys.argv[2]))
PY
fi

# How the grant of grant() comes, in words.
grant_source() {
  if [ "$1" = no ]; then
    echo "none (RLIMIT_RTPRIO 0$([ "$(id -u)" -eq 0 ] && echo ", CAP_SYS_NICE dropped"))"
  elif prlimit --rtprio=20 true 2>/dev/null; then
    echo "RLIMIT_RTPRIO 20 (prlimit)"
  elif [ "$(id -u)" -eq 0 ]; then
    echo "the process's own privilege (root, CAP_SYS_NICE; prlimit --rtprio fails here)"
  else
    echo "rtkit, if it answers (RLIMIT_RTPRIO $(ulimit -r))"
  fi
}

# The command that runs the benchmark with ($1 = yes) or without a real-time grant: the limit
# RLIMIT_RTPRIO through prlimit, and for root, which may always use real-time scheduling, the
# capability CAP_SYS_NICE (kept where the limit cannot be raised, dropped otherwise).
grant() {
  local drop=()
  [ "$(id -u)" -eq 0 ] && drop=(setpriv --bounding-set -sys_nice --)
  if [ "$1" = no ]; then
    echo prlimit --rtprio=0 "${drop[@]}"
  elif prlimit --rtprio=20 true 2>/dev/null; then
    echo prlimit --rtprio=20 "${drop[@]}"
  fi
}

# Records what sink $1 plays into $2 until killed.
record() {
  exec pw-record --target "$1" -P '{ stream.capture.sink = true }' --rate 44100 --channels 2 \
    --format s16 "$2"
}

# One run: $1 voices, $2 play-ahead, $3 "yes" for a real-time grant.
run_once() {
  local how pids=() player=
  read -r -a how <<<"$(grant "$3")"
  echo "real-time grant: $(grant_source "$3")"
  record zan-null "$dir/held.wav" &
  pids+=($!)
  if [ -n "$peer" ]; then
    record zan-peer "$dir/peer.wav" &
    pids+=($!)
    aplay -D peer -f S16_LE -c 2 -r 44100 --buffer-time=$(($2 * 1000)) --period-size=256 \
      "$dir/sine.wav" 2>"$dir/peer.err" >/dev/null &
    player=$!
  fi
  local line
  line=$("${how[@]}" "$bench" --voices="$1" --delay="$2" \
    --hold="$hold" --keys="$keys") || line="voices $1  play-ahead $2 ms: failed"
  [ -z "$player" ] || wait "$player" || true
  kill "${pids[@]}"
  wait "${pids[@]}" 2>/dev/null || true
  echo "$line  sink $("$bench" --gaps="$dir/held.wav" --hold=$((hold - 2)))," \
    "handed $("$bench" --gaps="$dir/handed.wav" --hold=$((hold - 2)))"
  if [ -n "$peer" ]; then
    echo "  peer aplay: underruns $(grep -c 'underrun' "$dir/peer.err" || true)," \
      "sink $("$bench" --gaps="$dir/peer.wav" --hold=$((hold - 2)))"
  fi
}

export -f grant grant_source record run_once
export dir bench hold keys peer

cat >"$dir/inner.sh" <<EOF
set -euo pipefail
pipewire -c "$dir/pipewire.conf" >"$dir/pipewire.log" 2>&1 &
server=\$!
sleep 1
wireplumber >"$dir/wireplumber.log" 2>&1 &
manager=\$!
trap 'kill \$manager \$server 2>/dev/null || true' EXIT
sleep 2
echo "load average: \$(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for grant in $grants; do
  for delay in $delays; do
    for v in $voices; do run_once "\$v" "\$delay" "\$grant"; done
  done
done
echo "load average: \$(cut -d' ' -f1-3 /proc/loadavg)"
EOF

XDG_RUNTIME_DIR="$dir/run" PIPEWIRE_RUNTIME_DIR="$dir/run" ALSA_CONFIG_PATH="$dir/asound.conf" \
  dbus-run-session -- bash "$dir/inner.sh"
