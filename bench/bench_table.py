"""Turns the runs of one benchmark into table rows: each figure with its
ratio (or difference), the A/A spread of its reference measured against
itself the same way, and a verdict. A figure is met only when it clears its
goal by more than that spread."""
import statistics

HEADER = ("figure", "game", "reference", "ratio", "A/A spread", "plane-only ratio", "goal", "result")
SCREENS = ["title", "menu", "options", "sheet"]


def verdict(value, goal, spread, at_least):
    """met: clears the goal by more than the spread; MISSED: on the wrong side
    of it; within A/A: closer to it than the noise can tell."""
    margin = value - goal if at_least else goal - value
    if margin > spread:
        return "met"
    return "MISSED" if margin < -spread else "within A/A"


def ratios(pairs):
    return [a / b for a, b in pairs if b > 0]


def aa_spread(runs, screen, key):
    """How far a reference measured against itself strays from 1: in every
    run the median of its windows, as the figure takes the median of the
    game's; the largest deviation over the runs (fresh instances each)."""
    medians = [statistics.median(ratios(run["fps"][screen][key])) for run in runs if run["fps"][screen][key]]
    return max((abs(m - 1.0) for m in medians), default=float("nan"))


def fps_rows(tag, runs):
    rows, notes = [], []
    for screen in SCREENS:
        windows = {key: [p for run in runs for p in run["fps"][screen][key]] for key in runs[0]["fps"][screen]}
        same, plane = windows["game/gui"], windows["game/plane"]
        ratio = statistics.median(ratios(same))
        spread = aa_spread(runs, screen, "gui A/A")
        plane_text = "%.3f (A/A %.3f)" % (statistics.median(ratios(plane)), aa_spread(runs, screen, "plane A/A"))
        rows.append(("%s: fps, %s" % (tag, screen), "%.1f fps" % statistics.median(a for a, _ in same),
                     "%.1f fps" % statistics.median(b for _, b in same), "%.3f" % ratio, "%.3f" % spread,
                     plane_text, ">= 0.97", verdict(ratio, 0.97, spread, True)))
        if len(runs) > 1:
            # Fresh instances of both sides in every run: how far they scatter.
            per_run = [statistics.median(ratios(run["fps"][screen]["game/gui"])) for run in runs]
            game_fps = [statistics.median(a for a, _ in run["fps"][screen]["game/gui"]) for run in runs]
            ref_fps = [statistics.median(b for _, b in run["fps"][screen]["game/gui"]) for run in runs]
            notes.append("%s, %s, %d fresh instances a side: ratio %s (spread %.3f); game %.1f-%.1f fps, "
                         "reference %.1f-%.1f fps" % (tag, screen, len(runs), " ".join("%.3f" % r for r in per_run),
                                                      max(per_run) - min(per_run), min(game_fps), max(game_fps),
                                                      min(ref_fps), max(ref_fps)))
    return rows, notes


def startup_rows(tag, runs):
    """Start-up, work after the splash and memory against the same-content
    reference "gui_a"; its twin "gui_b" gives the A/A spread."""
    rows = []
    med = lambda who, key: statistics.median(run["first"][who][key] for run in runs)  # noqa: E731
    for key, what in (("startup", "start to first frame"), ("startup_cpu", "start to first frame, CPU")):
        ratio = med("game", key) / med("gui_a", key)
        spread = max(abs(run["first"]["gui_b"][key] / run["first"]["gui_a"][key] - 1.0) for run in runs)
        rows.append(("%s: %s" % (tag, what), "%.1f ms" % med("game", key), "%.1f ms" % med("gui_a", key),
                     "%.3f" % ratio, "%.3f" % spread, "", "<= 1.15", verdict(ratio, 1.15, spread, False)))
    for key, what in (("after_splash", ""), ("after_splash_cpu", ", CPU")):
        # The engine's own first turn of events and frame is in both; the
        # game's work after the splash is the difference.
        extra = med("game", key) - med("gui_a", key)
        spread = max(abs(run["first"]["gui_b"][key] - run["first"]["gui_a"][key]) for run in runs)
        rows.append(("%s: first to second frame%s" % (tag, what), "%.1f ms" % med("game", key),
                     "%.1f ms" % med("gui_a", key), "+%.1f ms" % extra, "%.1f ms" % spread, "", "<= +150 ms",
                     verdict(extra, 150.0, spread, False)))
    mem = lambda who: statistics.median(run["memory"][who] for run in runs)  # noqa: E731
    ratio = mem("game") / mem("gui_a")
    spread = max(abs(run["memory"]["gui_b"] / run["memory"]["gui_a"] - 1.0) for run in runs)
    rows.append(("%s: peak memory" % tag, "%.1f MiB" % mem("game"), "%.1f MiB" % mem("gui_a"), "%.3f" % ratio,
                 "%.3f" % spread, "", "<= 1.15", verdict(ratio, 1.15, spread, False)))
    return rows


def music_rows(music):
    if not music:
        return [("music: CPU in real time", "?", "?", "?", "?", "", "<= 1.5", "not measured")]
    return [
        ("music: CPU for %.0f s played in real time" % music["seconds"], "%.1f ms" % music["layer_ms"],
         "%.1f ms" % music["alone_ms"], "%.3f" % music["ratio"], "%.3f" % music["alone_aa"], "", "<= 1.5",
         verdict(music["ratio"], 1.5, music["alone_aa"], False)),
        # SDL's device thread with a silent callback costs this much by
        # itself: what is left is the layer's own share beside the decoding.
        ("music: the same beyond SDL's own wake-ups (%.1f ms, %d-frame buffers)" % (
            music["sdl_wakeups_ms"], music["buffer_frames"]),
         "%.1f ms" % (music["layer_ms"] - music["sdl_wakeups_ms"]), "%.1f ms" % music["alone_ms"],
         "%.3f" % ((music["layer_ms"] - music["sdl_wakeups_ms"]) / music["alone_ms"]), "%.3f" % music["alone_aa"],
         "", "<= 1.5", verdict((music["layer_ms"] - music["sdl_wakeups_ms"]) / music["alone_ms"], 1.5,
                               music["alone_aa"], False)),
        ("music: underruns", "%d" % music["underruns"], "", "", "", "", "0",
         "met" if music["underruns"] == 0 else "MISSED"),
        ("music: mute to silence at the device", "%.0f ms" % music["mute_latency_ms"], "", "", "", "",
         "<= about 200 ms", "met" if 0 <= music["mute_latency_ms"] <= 200 else "MISSED"),
    ]


def markdown(rows, header=HEADER):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(lines)


def publish(text, markdown_path, goals, append=True):
    """Prints the tables and notes, writes them to `markdown_path` too (added
    after what is there, or in place of it), and returns the exit status: 0
    when every goal row says "met"."""
    print(text)
    if markdown_path:
        with open(markdown_path, "a" if append else "w") as f:
            f.write(("\n" + text) if append else text)
    return 0 if all(row[-1] == "met" for row in goals) else 1
