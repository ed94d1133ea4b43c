"""The first screens of levels 2, 4 and 5 as the window shows them, checked against the layout and
kept as the gallery's pictures."""
import time

from harness.watching import dump_after

SEED_GALLERY = 7


def case_gallery(ctx):
    """Levels 2, 4 and 5 as their first screens show, checked against the layout, for README."""
    r, d = ctx.r, ctx.display
    for level in (2, 4, 5):
        game, window = ctx.start("level%d" % level, seed=SEED_GALLERY)
        start = dump_after(ctx, "seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\n" % (
            SEED_GALLERY, *ctx.level_click[level], *ctx.level_click[level]))
        d.move(*ctx.level_click[level])
        time.sleep(0.2)
        d.click()
        ok, detail = ctx.wait_scene(start)
        r.check("choosing level %d shows its first screen as laid out" % level, ok, detail, ctx.last_frame)
        # Let the enemy walk into view before the picture is taken.
        time.sleep(0.6)
        ctx.screenshot(window, "level-%d.png" % level)
        game.stop()
