#!/usr/bin/env python3
"""Checks of the Ardour test (run-ardour-test.sh), on the standard library alone.

    check.py eq6-value RENDER_TOOL           the normalised value of EQ 6 at +6 dB
    check.py check RENDER_TOOL WORK VERSION  every check; exit status 1 on any failure
"""

import glob
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RATE = 48000
LEAD_IN = 12000          # silence before the recorded sine (session.lua)
ARDOUR_BLOCK = 1024      # the Dummy backend's period
REGION_FADE = 64         # Ardour's fade-in at a region's start
STEADY_FROM = LEAD_IN + 4800
PLUGIN_TRACKS = ["def", "cmp", "eq6", "byp", "deact", "state", "mono", "monoloose"]

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def read_float_wav(path):
    """Channels of a 32-bit float WAV file (plain or extensible, any extra chunks)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(path + ": not a WAV file")
    pos, channels, samples = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            if tag != 3 or bits != 32 or rate != RATE:
                raise ValueError("%s: format %d, %d bits, %d Hz" % (path, tag, bits, rate))
        elif chunk == b"data":
            count = size // 4
            values = struct.unpack("<%df" % count, body[:count * 4])
            samples = [list(values[c::channels]) for c in range(channels)]
        pos += 8 + size + (size & 1)
    if samples is None:
        raise ValueError(path + ": no audio")
    return samples


def export_of(work, name):
    found = glob.glob(os.path.join(work, "out", name, "*.wav"))
    if len(found) != 1:
        raise ValueError("export %s: %d files" % (name, len(found)))
    return found[0]


def rms(x, start, end):
    return math.sqrt(sum(v * v for c in x for v in c[start:end]) / (len(x) * (end - start)))


def db(ratio):
    return 20.0 * math.log10(ratio) if ratio > 0.0 else -math.inf


def largest_difference(a, b, shift=0):
    """Largest |a[i] - b[i + shift]| over the samples both have, every channel."""
    worst = 0.0
    for ca, cb in zip(a, b):
        n = min(len(ca), len(cb) - shift)
        worst = max(worst, max(abs(ca[i] - cb[i + shift]) for i in range(n)))
    return worst


def run_render(render, *args):
    out = subprocess.run([render, *args], check=True, capture_output=True, text=True).stdout
    return json.loads(out) if out.lstrip().startswith("{") else out


def eq6_value(render):
    with tempfile.TemporaryDirectory() as folder:
        summary = run_render(render, "--set-text", "EQ 6=6", "--save-state", os.path.join(folder, "state"))
    print("%.9g" % summary["settings"][0]["normalised"])


def parse_log(path):
    """The 'key ...' lines a Lua phase printed."""
    lines = []
    with open(path, errors="replace") as f:
        for line in f:
            lines.append(line.rstrip("\n"))
    return lines


def values_of(lines):
    values = {}
    for line in lines:
        if line.startswith("value "):
            _, track, index, value = line.split(" ")
            values[(track, int(index))] = float(value)
    return values


def check_all(render, work, version):
    build = parse_log(os.path.join(work, "logs", "build"))
    recall = parse_log(os.path.join(work, "logs", "recall"))

    # Found by Ardour's own scanner, as the plug-in describes itself.
    caches = glob.glob(os.path.join(work, "cache", "ardour7", "vst", "*.v3i"))
    check(len(caches) == 1, "Ardour's VST3 scanner wrote one cache entry")
    info = ElementTree.parse(caches[0]).getroot().find("VST3Info") if caches else None
    described = {} if info is None else info.attrib
    check(described.get("name") == "K822 Halyard" and described.get("vendor") == "Tarnwick Fenlow"
          and described.get("category") == "Fx|EQ" and described.get("version") == version,
          "scanned as K822 Halyard by Tarnwick Fenlow, Fx|EQ, version %s (%s)"
          % (version, {k: described.get(k) for k in ("name", "vendor", "category", "version")}))

    check("plugin K822 Halyard|Tarnwick Fenlow" in build, "Ardour loads it under its name and maker")

    # Every control under its exact name, in order.
    listed = run_render(render, "--list").splitlines()[1:]
    ours = [line.split("\t")[1][1:-1] for line in listed]
    shown = [line[len("parameter "):].split(" ", 1)[1] for line in build if line.startswith("parameter ")]
    check(shown == ours, "Ardour shows the %d controls with their exact names (it shows %d)" % (len(ours), len(shown)))

    # Latency reported and compensated.
    reference = export_of(work, "ref")
    summary = run_render(render, "--input", reference, "--output", os.path.join(work, "own-default.wav"),
                         "--block", str(ARDOUR_BLOCK))
    latency = summary["latency_samples"]
    reported = {line.split(" ")[1]: int(line.split(" ")[2]) for line in build if line.startswith("latency ")}
    check(len(reported) == len(PLUGIN_TRACKS) and all(v == latency for v in reported.values()),
          "every instance reports the latency of %d samples (%s)" % (latency, reported))

    io = {line.split(" ")[1]: (int(line.split(" ")[2]), int(line.split(" ")[3])) for line in build if line.startswith("io ")}
    stereo_tracks = ["def", "cmp", "eq6", "byp", "deact", "state"]
    check(all(io.get(t) == (2, 2) for t in stereo_tracks), "stereo tracks run it 2 in, 2 out (%s)" % io)

    ref = read_float_wav(reference)
    end = len(ref[0]) - 2400
    check(rms(ref, STEADY_FROM, end) > 0.05, "the recorded sine is there (%.4f RMS)" % rms(ref, STEADY_FROM, end))
    check(rms(ref, 0, LEAD_IN - 10) == 0.0, "silence before the onset")

    # Defaults: the level our own host gives; without the randomly drifting bands, the
    # very samples.
    default = read_float_wav(export_of(work, "def"))
    own = read_float_wav(os.path.join(work, "own-default.wav"))
    level = db(rms(default, STEADY_FROM, end) / rms(own, STEADY_FROM + latency, end + latency))
    check(abs(level) <= 0.02, "defaults give our own host's level (%+.4f dB)" % level)

    run_render(render, "--input", reference, "--output", os.path.join(work, "own-fixed.wav"), "--block",
               str(ARDOUR_BLOCK), "--set", "EQ8 Actv=0", "--set", "EQ9 Actv=0", "--set", "EQ10 Actv=0")
    fixed = read_float_wav(export_of(work, "cmp"))
    own_fixed = read_float_wav(os.path.join(work, "own-fixed.wav"))
    worst = largest_difference(fixed, own_fixed, latency)
    check(worst <= 1e-4, "bands 8-10 off: Ardour's render is our host's from the first sample (worst %.2g)" % worst)

    def peak(x, start, stop):
        return max(abs(v) for c in x for v in c[start:stop])

    # Against the track without the plug-in, after the region's own fade-in.
    first = (LEAD_IN + REGION_FADE, LEAD_IN + REGION_FADE + 48)
    onset = db(peak(fixed, *first) / peak(ref, *first)) - db(peak(fixed, STEADY_FROM, end) / peak(ref, STEADY_FROM, end))
    check(abs(onset) <= 0.1, "the first millisecond after the onset is raised as the steady sine (%+.3f dB)" % onset)

    # EQ 6 at +6 dB on the 1 kHz sine.
    boosted = read_float_wav(export_of(work, "eq6"))
    gain = db(rms(boosted, STEADY_FROM, end) / rms(default, STEADY_FROM, end))
    check(abs(gain - 6.0) <= 0.02, "EQ 6 at +6 dB raises the 1 kHz sine by %.4f dB" % gain)

    # Bypass and Ardour's deactivate: the track without the plug-in, sample for sample.
    for name, what in (("byp", "the Bypass control"), ("deact", "Ardour's deactivate")):
        worst = largest_difference(read_float_wav(export_of(work, name)), ref)
        check(worst == 0.0, "%s gives the track without the plug-in exactly (worst %.2g)" % (what, worst))

    # Saved, closed and reopened: every value back, the same sound within the drift. The
    # plug-in rounds the values set to the "state" instance to its steps, so those must
    # come back as the same values in the plug-in's own words.
    before, after = values_of(build), values_of(recall)
    check(len(before) == len(PLUGIN_TRACKS) * len(ours) and set(before) == set(after),
          "a reopened session has all %d values of every instance" % len(before))
    unchanged = [k for k in before if k[0] != "state" and before[k] != after.get(k)]
    check(not unchanged, "a reopened session brings back every instance's values exactly (differ: %s)" % unchanged[:5])

    def texts(values):
        args = []
        for i, name in enumerate(ours):
            args += ["--set", "%s=%.9g" % (name, values.get(("state", i), 0.0))]
        with tempfile.TemporaryDirectory() as folder:
            summary = run_render(render, *args, "--save-state", os.path.join(folder, "state"))
        return [s["text"] for s in summary["settings"]]

    shown_before, shown_after = texts(before), texts(after)
    differing = [(ours[i], a, b) for i, (a, b) in enumerate(zip(shown_before, shown_after)) if a != b]
    check(len(shown_after) == len(ours) and not differing,
          "a reopened session brings back all %d values set to the \"state\" instance (differ: %s)"
          % (len(ours), differing[:5]))
    activity = {line.split(" ")[1]: line.split(" ")[2] for line in recall if line.startswith("active ")}
    check(activity.get("deact") == "0" and all(activity.get(t) == "1" for t in io if t != "deact"),
          "a reopened session keeps the deactivated instance deactivated (%s)" % activity)
    state_before = read_float_wav(glob.glob(os.path.join(work, "out", "state-before", "*.wav"))[0])
    state_after = read_float_wav(export_of(work, "state"))
    drift = db(rms(state_after, STEADY_FROM, end) / rms(state_before, STEADY_FROM, end))
    worst = largest_difference(state_after, state_before)
    peak = max(abs(v) for c in state_before for v in c)
    check(abs(drift) <= 0.05 and worst <= 0.01 * peak,
          "the reopened session renders the same within the drift (%+.4f dB, worst %.2g of peak %.3f)"
          % (drift, worst, peak))

    # Mono tracks. With strict I/O Ardour arranges the plug-in 1 in, 1 out and then hands
    # it two-channel buffers, which the framework's VST3 wrapper answers with silence: the
    # documented limit. Without strict I/O it runs 1 in, 2 out and works.
    mono = read_float_wav(export_of(work, "mono"))
    mono_peak = max(abs(v) for c in mono for v in c)
    check(io.get("mono") == (1, 1), "a mono strict-I/O track arranges it 1 in, 1 out (%s)" % (io.get("mono"),))
    check(mono_peak == 0.0,
          "a mono strict-I/O track is silent, the limit the README names (peak %.3g); if this fails, "
          "the host or the framework mended it: check the track's level and update the README" % mono_peak)
    check(rms(read_float_wav(export_of(work, "monoref")), STEADY_FROM, end) > 0.05, "the mono track without it sounds")
    loose = read_float_wav(export_of(work, "monoloose"))
    check(io.get("monoloose") == (1, 2), "without strict I/O a mono track runs it 1 in, 2 out (%s)" % (io.get("monoloose"),))
    level = db(rms(loose, STEADY_FROM, end) / rms(default, STEADY_FROM, end))
    check(abs(level) <= 0.02, "... and gives the stereo track's level (%+.4f dB)" % level)

    # The exporter's render of the saved session (the deterministic track soloed) is the
    # Lua tool's.
    # The exporter runs one period past the range's end.
    exporter = read_float_wav(glob.glob(os.path.join(work, "out", "exporter", "*.wav"))[0])
    worst = largest_difference(exporter, fixed)
    extra = len(exporter[0]) - len(fixed[0])
    check(0 <= extra <= ARDOUR_BLOCK and worst <= 1e-6,
          "ardour7-export renders the saved session as the Lua tool does (worst %.2g, %d samples longer)"
          % (worst, extra))

    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "eq6-value":
        eq6_value(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "check":
        check_all(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
