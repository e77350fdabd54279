#!/usr/bin/env bash
# The sound card through a sound server, measured: starts a private PipeWire (its own runtime
# folder, configuration and D-Bus session, with WirePlumber to link the streams) whose only sink
# is a null sink that runs on its own clock in real time, points ALSA at it through an ALSA
# configuration of its own, and plays the standard patch through the program's sound-card port
# (build/bench/bench_sound_card) at 1, 16 and 64 voices, at the default play-ahead and at the
# least one the dialog offers, with and without a real-time grant (prlimit --rtprio). For each
# run it prints key to sound, the underruns the device reported, the late wake-ups of a
# real-time thread that only sleeps (what the machine does to the server's threads and ours),
# and the silent gaps of 1 ms or more while the note is held: in what the sink played
# (recorded with pw-record) and in what the program handed to ALSA (written by ALSA's file
# plug-in, through which the benchmark's default device passes on its way to the server).
#
#   scripts/setup --bench     # PipeWire, WirePlumber, pipewire-alsa
#   bench/sound_card_bench.sh [build folder]
#
# HOLD (seconds a note is held and recorded, 20), KEYS (key presses per run, 8), VOICES
# ("1 16 64"), DELAYS (play-aheads in ms, "30 10") and GRANTS ("yes no") change the runs, KEEP=1 keeps the temporary folder with the servers' logs; ZAN_PIPEWIRE_ALSA_LIB names PipeWire's ALSA plug-in when it is
# not installed where ALSA looks for it. Nothing outside the temporary folder is changed.
set -euo pipefail

build=$(realpath "${1:-build}")
bench="$build/bench/bench_sound_card"
hold=${HOLD:-20}
keys=${KEYS:-8}
voices=${VOICES:-1 16 64}
delays=${DELAYS:-30 10}  # the default play-ahead and the least the dialog offers
grants=${GRANTS:-yes no}

for tool in pipewire wireplumber pw-record dbus-run-session prlimit; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup --bench" >&2; exit 1; }
done
[ -x "$bench" ] || { echo "$bench is missing: build the tree first" >&2; exit 1; }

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
]
EOF

{
  if [ -n "${ZAN_PIPEWIRE_ALSA_LIB:-}" ]; then
    echo "pcm_type.pipewire { lib \"$ZAN_PIPEWIRE_ALSA_LIB\" }"
  fi
  echo 'pcm.server { type pipewire }'
  echo "pcm.!default { type file slave.pcm server file \"$dir/handed.wav\" format wav"
  echo '  hint { show on description "PipeWire" } }'
} >"$dir/asound.conf"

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

# One run: $1 voices, $2 play-ahead, $3 "yes" for a real-time grant.
run_once() {
  local how
  read -r -a how <<<"$(grant "$3")"
  pw-record --target zan-null -P '{ stream.capture.sink = true }' --rate 44100 --channels 2 \
    --format s16 "$dir/held.wav" &
  local recorder=$!
  local line
  line=$("${how[@]}" "$bench" --voices="$1" --delay="$2" \
    --hold="$hold" --keys="$keys") || line="voices $1  play-ahead $2 ms: failed"
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  echo "$line  sink $("$bench" --gaps="$dir/held.wav" --hold=$((hold - 2)))," \
    "handed $("$bench" --gaps="$dir/handed.wav" --hold=$((hold - 2)))"
}

export -f grant run_once
export dir bench hold keys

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
