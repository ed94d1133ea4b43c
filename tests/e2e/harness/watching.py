"""What the suite watches for in the running game beyond the scene: the pointer's cursor, sounds
in the recording of what the game plays, the coin counter's text, and where the hammer can reach."""
import subprocess

from harness import pictures
from harness.plan import KEY_CODES
from harness import sound
from harness.player import Player

OFF_MAP_POINT = (600, 300)  # on the map, in no level's hot area (checked at start)
SOUND_WAIT_S = 10
# A sound counts as played at once when the recording has it within this much of the key or
# click that asked for it (the mixer decodes the whole file first; on a loaded machine that
# has measured over 0.6 s).
ONSET_BUDGET_S = 1.5


def wait_cursor(ctx, want):
    """The pointer's cursor once it is `want`, or what it is when the wait gives up."""
    return ctx.wait(lambda: (lambda c: c if c == want else None)(ctx.display.cursor()), 5.0) or ctx.display.cursor()


def wait_sound(ctx, audio, since, then_frames):
    """Waits until the recording holds a sound after frame `since`, followed by `then_frames`
    frames. Returns (the sound's onset in frames after `since`, the samples from there on), or
    (None, what there is). The recording runs on the game's own audio thread, so on a loaded
    machine it lags with the game instead of with the clock on the wall."""
    got = [None, None]

    def heard():
        samples = sound.read(audio, since)
        onset = sound.first_sound(samples)
        got[:] = [onset, samples]
        return onset is not None and len(samples) // 2 >= onset + then_frames
    if not ctx.wait(heard, SOUND_WAIT_S, 0.1):
        return None, got[1]
    return got[0], got[1]


def wait_quiet(ctx, audio, frames):
    """Waits until the last `frames` frames of the recording are silent (a sound has ended)."""
    def quiet():
        n = sound.frames_written(audio)
        return n >= frames and sound.first_sound(sound.read(audio, n - frames)) is None
    return ctx.wait(quiet, SOUND_WAIT_S, 0.1)


def dump_after(ctx, script):
    return ctx.replay.dumps(script + "dump\n")[-1]


def read_counter(ctx, dump, frame):
    """Reads the coin counter's text: the pixels that differ from the scene under the label,
    matched against DejaVu Sans renderings of "x 0" .. "x 9". Returns the best caption."""
    scene = pictures.Scene(dump, ctx.pictures)
    x0, y0, x1, y1 = pictures.label_area(dump)
    ink = set()
    for y in range(y0, min(y1, pictures.CLIENT_H)):
        for x in range(x0, x1):
            under = scene.expected(x, y)
            if under and not pictures.close(frame.at(x, y), under[0], 60):
                ink.add((x, y))
    if not ink:
        return None, 0.0
    ax, ay = min(x for x, _ in ink), min(y for _, y in ink)
    ink = {(x - ax, y - ay) for x, y in ink}
    best, best_score = None, 0.0
    for n in range(10):
        text = "x %d" % n
        r = subprocess.run(["convert", "-font", ctx.font, "-density", "72", "-pointsize", "13", "label:" + text,
                            "-depth", "8", "gray:-"], capture_output=True)
        size = subprocess.run(["convert", "-font", ctx.font, "-density", "72", "-pointsize", "13", "label:" + text,
                               "-format", "%w %h", "info:"], capture_output=True, text=True).stdout.split()
        w = int(size[0])
        dots = {(i % w, i // w) for i, v in enumerate(r.stdout) if v < 128}
        bx, by = min(x for x, _ in dots), min(y for _, y in dots)
        dots = {(x - bx, y - by) for x, y in dots}
        score = len(ink & dots) / len(ink | dots)
        if score > best_score:
            best, best_score = text, score
    return best, best_score


def check_hammer_band(ctx, plan, level):
    """The player presses keys near the hammer only right after it lands: asks the replay where
    a key press with the hammer low catches the character on the level's first screen, and
    checks that the player counts every such place as within the hammer's reach."""
    k = plan.start["sprites"]["Kladivo"]
    lefts = range(k["Left"] - 120, k["Left"] + k["Width"] + 120, 2)
    script = plan.head + "".join(
        "set Postava.Left %d\nset Postava.Top 402\nset Kladivo.Top 330\nkey %d\nset Jumping 0\ndump\n"
        % (x, KEY_CODES["w"]) for x in lefts)
    caught = [x for x, d in zip(lefts, ctx.replay.dumps(script)[-len(lefts):])
              if d["sprites"]["Postava"]["Left"] == 10 and x != 10]
    missed = [x for x in caught if not Player.in_band(plan.start, [x])]
    ctx.r.check("level %d: the player waits for the hammer wherever a key press can be caught" % level,
                caught and not missed, "caught at %s..%s, not counted at %s" % (
                    caught[0] if caught else None, caught[-1] if caught else None, missed[:5]))
