#!/usr/bin/env bash
# The built plug-in in Debian's Ardour 7, headless, with the Dummy audio backend:
#
#   run-ardour-test.sh BUNDLE RENDER_TOOL SCANNER WORK_DIR VERSION
#
# Ardour's own VST3 scanner fills its plug-in cache, its Lua session tool records a test
# signal and builds a session of tracks with the plug-in in several settings, exports each
# track from the saved session (one export per process), and its exporter renders the saved
# session once more; check.py then reads the float WAV files and checks them.
#
# Ardour 7.3's export code now and then corrupts its own heap and dies of a signal. A run
# that dies of a signal before it printed its last line is repeated, up to five times, and
# counted; a run that fails any other way, and every failed check, fails the test at once.
set -uo pipefail

bundle=$1
render=$2
scanner=$3
work=$4
version=$5
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/home/.vst3" "$work/config/ardour7/export" "$work/cache" "$work/out" "$work/logs"
# Ardour's configuration and cache, and the folder it scans for VST3 bundles, are the test's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

cp -r "$bundle" "$HOME/.vst3/"
# Ardour trusts a cache entry only when it is newer than the bundle, and both may be
# written within the same second.
find "$HOME/.vst3" -exec touch -d '-1 minute' {} +
installed="$HOME/.vst3/$(basename "$bundle")"

# One processing thread: Ardour's export crashes are races, several times rarer so.
cat > "$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="processor-usage" value="1"/>
  </Config>
</Ardour>
EOF

# A float WAV export preset (on Ardour's own 32-bit float format) for the Lua tool.
cat > "$XDG_CONFIG_HOME/ardour7/export/k822-float.preset" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="6b1f3c52-8d0e-4a7e-9c21-5f0d2a4b8e11" name="Float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="0"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF

start=$(date +%s%3N)
reruns=0
rerunNotes=()
diedAfter=()

fail() {
    echo "ardour test: $*" >&2
    exit 1
}

# run_step NAME DONE_LINE CLEAN COMMAND...: runs COMMAND (its output in logs/NAME) until a
# run exits 0 with DONE_LINE among its output. CLEAN runs before every attempt.
run_step() {
    local name=$1 doneLine=$2 clean=$3
    shift 3
    local log="$work/logs/$name"

    for attempt in 1 2 3 4 5 6; do
        eval "$clean"
        timeout 120 "$@" > "$log" 2>&1
        local rc=$?
        local finished=0
        grep -qxF -- "$doneLine" "$log" && finished=1

        if [ "$finished" -eq 1 ] && [ "$rc" -eq 0 ]; then
            return 0
        fi
        # Its work done, the tool may still crash on its way out.
        if [ "$finished" -eq 1 ] && [ "$rc" -gt 128 ] && [ "$rc" -ne 137 ]; then
            diedAfter+=("$name (signal $((rc - 128)))")
            return 0
        fi
        if [ "$rc" -gt 128 ] && [ "$rc" -ne 137 ] && [ "$finished" -eq 0 ] && [ "$attempt" -lt 6 ]; then
            reruns=$((reruns + 1))
            rerunNotes+=("$name (signal $((rc - 128)))")
            cp "$log" "$log.died-$attempt"
            continue
        fi
        tail -n 20 "$log" >&2
        fail "$name failed (exit status $rc, attempt $attempt)"
    done
}

session="$work/session"
lua=(ardour7-lua "$here/session.lua")

eq6=$(python3 "$here/check.py" eq6-value "$render") || fail "no normalised value for EQ 6 at +6 dB"

run_step scan "[Info]: Found Plugin: K822 Halyard" ":" \
    env LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$installed"

run_step build done "rm -rf '$session' '$work/out/state-before'; mkdir -p '$work/out/state-before'" \
    "${lua[@]}" build "$session" k822 "$work/out/state-before" "$eq6"

for track in ref def cmp eq6 byp deact state mono monoref monoloose; do
    run_step "export-$track" done "rm -rf '$work/out/$track'; mkdir -p '$work/out/$track'" \
        "${lua[@]}" export "$session" k822 "$track" "$work/out/$track/$track.wav"
done

run_step recall done ":" "${lua[@]}" recall "$session" k822

run_step exporter "* Done." "rm -rf '$work/out/exporter'; mkdir -p '$work/out/exporter'" \
    ardour7-export -b float -o "$work/out/exporter/exporter.wav" "$session" k822

elapsed=$(( $(date +%s%3N) - start ))
echo "ardour test: Ardour ran for $((elapsed / 1000)).$(printf %03d $((elapsed % 1000))) s; re-runs after a crash: $reruns ${rerunNotes[*]:-}; crashes after finishing: ${#diedAfter[@]} ${diedAfter[*]:-}"

python3 "$here/check.py" check "$render" "$work" "$version"
