"""Error boxes for real: a copy of the game's files folder with a file missing (or a FIFO in its
place), the box that the failure opens over the running game, the game ticking on behind it, and
closing it."""
import os
import time

from harness import pictures
from harness.plan import Plan
from harness.player import Player
from harness.watching import dump_after
from harness.xdisplay import copy_files

SEED_COIN = 263            # the enemy of level 1's first screen stands right of the character
SEED_LANDING_SOUND = 3     # the hammer hangs clear of the wall, so its landing sounds


def box_windows(ctx):
    return ctx.display.windows("kladivo")


def hammer_watch(ctx, dump, landings=0):
    """Watches the hammer through grabs until it has shown at two heights and, after that, come
    down to the ground `landings` times (seen back higher than before). Returns the first and
    the last (height, match) seen; a grab where the hammer does not match well is passed over."""
    pic = ctx.pictures[dump["sprites"]["Kladivo"]["Picture"]]
    left = dump["sprites"]["Kladivo"]["Left"]
    seen, landed = [], [0]

    def done():
        top, share = pictures.hammer_top(ctx.display.grab(), pic, left)
        if share > 0.5:
            if seen and top < seen[-1][0]:
                landed[0] += 1
            seen.append((top, share))
        return len({t for t, _ in seen}) >= 2 and landed[0] >= landings
    ctx.wait(done, 5.0 + 3.0 * landings, 0.1)
    return (seen[0] if seen else (None, 0.0)), (seen[-1] if seen else (None, 0.0))


def case_missing_coin_picture(ctx):
    r, d = ctx.r, ctx.display
    folder = copy_files(ctx.files, os.path.join(ctx.work, "no-logo"), remove=["logo.bmp"])
    game, window = ctx.start("no-logo", folder=folder, seed=SEED_COIN)
    plan = Plan(ctx.replay, SEED_COIN, 1, ctx.level_click[1], "wait 1200\n")
    d.move(*ctx.level_click[1])
    time.sleep(0.2)
    d.click()
    ok, detail = ctx.wait_scene(plan.start)
    r.check("choosing level 1 without the coin picture shows its first screen", ok, detail, ctx.last_frame)
    player = Player(d, ctx.pictures, ctx.wait)
    bar_pic = ctx.pictures["zivot-enemy.jpg"]
    for width in (94, 51, 0):
        if Player.in_band(plan.start, [10]):
            player.wait_hammer_landing(plan.start)
        d.keys(["space"])
        # Each shot waits for its hit, so that it never cuts the flight of the one before.
        if width and not ctx.wait(lambda: pictures.bar_width(d.grab(), bar_pic, range(-300, 1200))[1] == width,
                                  10.0, 0.1):
            break
    boxes = ctx.wait(lambda: box_windows(ctx), 10.0)
    r.check("a missing coin picture opens an error box titled kladivo when the enemy dies", len(boxes or []) == 1,
            str(boxes), d.grab(0, 0, 1600, 900))
    if not boxes:
        game.stop()
        return
    err = game.stderr()
    r.check("the error names the missing file", "logo.bmp" in err and "Cannot open file" in err, err[-200:])
    tops = hammer_watch(ctx, plan.start)
    r.check("the game keeps ticking behind the box: the hammer moves", tops[0][0] != tops[1][0]
            and min(tops[0][1], tops[1][1]) > 0.5, str(tops))  # the wall may hide the hammer's foot
    # The hammer lands twice more: the game has ticked on for seconds behind the box.
    tops = hammer_watch(ctx, plan.start, landings=2)
    r.check("no second box piles up", len(box_windows(ctx)) == 1, str(box_windows(ctx)))
    bx, by, bw, bh = d.geometry(boxes[0])
    d.move_screen(bx + bw // 2, by + bh // 2)
    time.sleep(0.1)
    d.keys(["Return"])
    r.check("Enter closes the box", ctx.wait(lambda: not box_windows(ctx), 10.0))
    r.check("the game is still running after the box", game.alive())
    game.stop()


def case_missing_sound(ctx):
    r, d = ctx.r, ctx.display
    choose = "seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\n" % (
        SEED_LANDING_SOUND, *ctx.level_click[1], *ctx.level_click[1])
    start = dump_after(ctx, choose)
    k, w = start["sprites"]["Kladivo"], start["sprites"]["murik"]
    r.check("(the layout lets the hammer's landing sound)",
            k["Left"] >= w["Left"] + w["Width"] or k["Left"] + k["Width"] <= w["Left"])
    landing = "Game Sound Effects/Cave/cencul-down.mp3"
    folder = copy_files(ctx.files, os.path.join(ctx.work, "no-landing-sound"), remove=[landing])
    game, window = ctx.start("no-landing-sound", folder=folder, seed=SEED_LANDING_SOUND)
    d.move(*ctx.level_click[1])
    time.sleep(0.2)
    d.click()
    boxes = ctx.wait(lambda: box_windows(ctx), 10.0)
    r.check("a missing hammer-landing sound opens an error box when the hammer lands", len(boxes or []) == 1,
            str(boxes))
    if not boxes:
        game.stop()
        return
    tops = hammer_watch(ctx, start)
    r.check("the hammer goes on falling behind the box", tops[0][0] != tops[1][0]
            and min(tops[0][1], tops[1][1]) > 0.5, str(tops))

    def reports():
        return [line for line in game.stderr().splitlines() if line.startswith("kladivo: ")]
    # Two more landings fail behind the box; each is reported.
    ctx.wait(lambda: len(reports()) >= 3, 15.0, 0.1)
    r.check("the failing landings behind the box open no second box", len(box_windows(ctx)) == 1,
            str(box_windows(ctx)))
    reports = reports()
    r.check("each failed landing is still reported on standard error, all with one text",
            len(reports) >= 3 and len(set(reports)) == 1 and "cencul-down.mp3" in reports[0], str(reports[:4]))
    print("     (the box says: %s)" % (reports[0][len("kladivo: "):] if reports else "?"))
    bx, by, bw, bh = d.geometry(boxes[0])
    # OK sits at the box's bottom right: 88 x 26, 20 px from the right edge, centred in the 48-px strip.
    d.move_screen(bx + bw - 20 - 44, by + bh - 24)
    time.sleep(0.1)
    d.click()
    r.check("a click on OK closes the box", ctx.wait(lambda: not box_windows(ctx), 10.0))
    # The game goes on: a step right moves the character.
    d.move(600, 300)
    after = dump_after(ctx, choose + "set Kladivo.Top 0\nkey 68\nwait 200\n")
    player = Player(d, ctx.pictures, ctx.wait)
    if Player.in_band(start, [10, 20]):
        player.wait_hammer_landing(start)
    d.keys(["d"])
    ok, detail = ctx.wait_scene(after)
    r.check("after the box the game goes on: a step right moves the character", ok, detail, ctx.last_frame)
    game.stop()


def case_sound_that_is_a_fifo(ctx):
    """A game file that is a FIFO with no writer is refused at once: opening it would hold the
    game until some writer came."""
    r, d = ctx.r, ctx.display
    choose = "seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\n" % (
        SEED_LANDING_SOUND, *ctx.level_click[1], *ctx.level_click[1])
    start = dump_after(ctx, choose)
    landing = "Game Sound Effects/Cave/cencul-down.mp3"
    folder = copy_files(ctx.files, os.path.join(ctx.work, "fifo-landing-sound"), remove=[landing])
    os.mkfifo(os.path.join(folder, landing))
    game, window = ctx.start("fifo-landing-sound", folder=folder, seed=SEED_LANDING_SOUND)
    d.move(*ctx.level_click[1])
    time.sleep(0.2)
    d.click()
    boxes = ctx.wait(lambda: box_windows(ctx), 10.0)
    r.check("a landing sound that is a FIFO opens an error box when the hammer lands", len(boxes or []) == 1,
            str(boxes))
    if not boxes:
        game.stop()
        return
    err = game.stderr()
    r.check("the error says the sound is not a regular file",
            "cencul-down.mp3" in err and "Is not a regular file" in err, err[-200:])
    tops = hammer_watch(ctx, start)
    r.check("the game is not held: the hammer falls behind the box", tops[0][0] != tops[1][0]
            and min(tops[0][1], tops[1][1]) > 0.5, str(tops))

    def refusals():
        return [line for line in game.stderr().splitlines() if "Is not a regular file" in line]
    r.check("the next landing is refused again at once", ctx.wait(lambda: len(refusals()) >= 2, 15.0, 0.1),
            str(refusals()[:3]))
    game.stop()
