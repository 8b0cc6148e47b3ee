"""The quarry theme itself: a folk waltz in D major, sixteen bars of 3/4.

Four phrases of four bars: a statement, the same opening rising to a half
cadence on A, a higher answer, and a closing phrase that turns through C
(the flattened seventh gives it its old, folk colour) and settles on D with a
pickup note that leads straight back into bar one.

Events are (beat, length_in_beats, midi_note, velocity); beats count from the
start of the loop.
"""

BPM = 90
BEATS_PER_BAR = 3

# One chord per bar. Each chord names the harp arpeggio (four notes, low to
# high), the pad voicing and the bass root; pad voicings move by step so the
# sustained layer never jumps.
CHORDS = {
    "D":  dict(arp=(50, 57, 62, 66), pad=(62, 66, 69), root=38),
    "G":  dict(arp=(55, 59, 62, 67), pad=(62, 67, 71), root=43),
    "A":  dict(arp=(57, 61, 64, 69), pad=(61, 64, 69), root=45),
    "A7": dict(arp=(57, 61, 64, 67), pad=(61, 64, 67), root=45),
    "Bm": dict(arp=(54, 59, 62, 66), pad=(62, 66, 71), root=47),
    "C":  dict(arp=(55, 60, 64, 67), pad=(60, 64, 67), root=48),
}

PROGRESSION = [
    "D", "G", "D", "A",
    "D", "G", "Bm", "A",
    "Bm", "G", "D", "A",
    "G", "C", "A7", "D",
]

# (note, beats) per bar; every bar adds up to three beats.
MELODY = [
    [(74, 1.5), (76, 0.5), (78, 1)],
    [(83, 1.5), (81, 0.5), (79, 1)],
    [(78, 2), (74, 1)],
    [(76, 2.5), (69, 0.5)],          # pickup into the second phrase
    [(74, 1.5), (76, 0.5), (78, 1)],
    [(79, 1), (83, 1), (86, 1)],
    [(86, 1.5), (85, 0.5), (83, 1)],
    [(81, 3)],                       # half cadence: rest on A
    [(78, 1), (83, 1.5), (81, 0.5)],
    [(79, 1), (83, 1), (86, 1)],
    [(81, 1.5), (78, 0.5), (74, 1)],
    [(76, 1), (78, 1), (79, 1)],
    [(83, 1.5), (81, 0.5), (79, 1)],
    [(76, 1.5), (74, 0.5), (72, 1)],  # C natural over the C chord
    [(79, 1), (76, 1), (73, 1)],      # A7 leaning on the leading note
    [(74, 2), (69, 1)],               # home, and the pickup back to bar one
]

# A second voice under the tune in the second half: mostly long notes, thirds
# below the tune where it moves, and A7's G falling to F sharp at the close.
COUNTER = {
    8:  [(74, 3)],
    9:  [(71, 2), (74, 1)],
    10: [(69, 3)],
    11: [(73, 1), (74, 1), (76, 1)],
    12: [(74, 2), (71, 1)],
    13: [(67, 3)],
    14: [(69, 2), (67, 1)],
    15: [(66, 3)],
}

BARS = len(PROGRESSION)
TOTAL_BEATS = BARS * BEATS_PER_BAR


def melody():
    events = []
    for bar, notes in enumerate(MELODY):
        beat = bar * BEATS_PER_BAR
        for i, (note, length) in enumerate(notes):
            # Lean on the downbeat, lift the pickups.
            vel = 1.0 if i == 0 else 0.85
            if length <= 0.5:
                vel = 0.75
            # Slightly detached, as a player breathes between notes.
            events.append((beat, length * 0.94, note, vel))
            beat += length
    return events


def counter():
    events = []
    for bar, notes in sorted(COUNTER.items()):
        beat = bar * BEATS_PER_BAR
        for note, length in notes:
            events.append((beat, length * 0.97, note, 1.0 if length >= 2 else 0.85))
            beat += length
    return events


def bells():
    """A bell doubles the downbeat of each bar in the second half, an octave up."""
    events = []
    for bar in range(8, BARS):
        note, _ = MELODY[bar][0]
        events.append((bar * BEATS_PER_BAR, 2.0, note + 12, 0.9 if bar % 4 == 0 else 0.7))
    return events


def harp():
    """Rolling eighth-note arpeggios: up through the chord and back.

    The second half turns the figure around for a little more motion, and the
    two cadence bars (the half close and the home bar) get a rolled chord
    instead, so the phrase endings breathe.
    """
    events = []
    for bar, name in enumerate(PROGRESSION):
        arp = CHORDS[name]["arp"]
        beat = bar * BEATS_PER_BAR
        if bar in (7, 15):
            for i, note in enumerate(arp):
                events.append((beat + 0.06 * i, 0.5, note, 0.75 - 0.05 * i))
            events.append((beat + 2, 0.5, arp[1], 0.5))
            events.append((beat + 2.5, 0.5, arp[2], 0.55))
            continue
        pattern = (0, 1, 2, 3, 2, 1) if bar < 8 else (0, 2, 1, 3, 2, 3)
        for i, idx in enumerate(pattern):
            vel = (1.0, 0.6, 0.75, 0.7, 0.65, 0.55)[i]
            if bar < 4:
                vel *= 0.8  # the first phrase is quieter: the tune is alone
            events.append((beat + 0.5 * i, 0.5, arp[idx], vel))
    return events


def bass():
    """Waltz bass: root on the downbeat, fifth on beat three."""
    events = []
    for bar, name in enumerate(PROGRESSION):
        root = CHORDS[name]["root"]
        fifth = root + 7 if root + 7 <= 50 else root - 5
        if name == "A7":
            fifth = 49  # C sharp, walking up to the D of the last bar
        beat = bar * BEATS_PER_BAR
        events.append((beat, 2.0, root, 1.0))
        events.append((beat + 2, 1.0, fifth, 0.7))
    return events


def pads():
    events = []
    for bar, name in enumerate(PROGRESSION):
        vel = 0.6 if bar < 4 else 1.0
        events.append((bar * BEATS_PER_BAR, BEATS_PER_BAR, CHORDS[name]["pad"], vel))
    return events


def percussion():
    """Frame drum and shaker; only the shaker in the first phrase."""
    drum, shake = [], []
    for bar in range(BARS):
        beat = bar * BEATS_PER_BAR
        if bar >= 4:
            drum.append((beat, 0, "drum", 1.0))
            drum.append((beat + 2.5, 0, "drum", 0.4))
        for i in range(6):
            vel = (0.0, 0.35, 0.8, 0.35, 0.7, 0.45)[i]
            if bar < 4:
                vel *= 0.6
            if vel > 0:
                shake.append((beat + 0.5 * i, 0, "shaker", vel))
    return drum, shake
