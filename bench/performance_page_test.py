"""The benchmark's page: a run replaces only its block, and a page without one block is refused."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from performance_page import rewrite  # noqa: E402

PAGE = "# Figures\n\nintro\n<!-- bench:begin (note) -->\nold run\n| old | table |\n<!-- bench:end -->\n\nby hand\n"


def main():
    failed = []
    new = rewrite(PAGE, "| new | table |\n", "run of today")
    want = ("# Figures\n\nintro\n<!-- bench:begin (note) -->\nrun of today\n\n| new | table |\n<!-- bench:end -->\n"
            "\nby hand\n")
    if new != want:
        failed.append("the block is not replaced alone:\n" + new)
    if rewrite(new, "| new | table |\n", "run of today") != want:
        failed.append("a second run does not give the same page")
    for what, page in (("no block", "# Figures\n"), ("two blocks", PAGE + PAGE),
                       ("an end before the begin", "<!-- bench:end -->\n<!-- bench:begin -->\n")):
        try:
            rewrite(page, "| t |", "run")
            failed.append("%s: accepted" % what)
        except ValueError:
            pass
    for f in failed:
        print("FAIL " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
