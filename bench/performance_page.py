"""Writes the benchmark's table into docs/PERFORMANCE.md: replaces what lies between the page's two
marks (a line starting "<!-- bench:begin" and the line "<!-- bench:end -->") with a line about the
run and the table, and keeps the rest of the page as it is.

Usage: performance_page.py PAGE TABLE_FILE ABOUT_THE_RUN"""
import sys

BEGIN, END = "<!-- bench:begin", "<!-- bench:end -->"


def rewrite(page, table, about):
    lines = page.split("\n")
    starts = [i for i, line in enumerate(lines) if line.startswith(BEGIN)]
    ends = [i for i, line in enumerate(lines) if line.strip() == END]
    if len(starts) != 1 or len(ends) != 1 or ends[0] < starts[0]:
        raise ValueError("the page needs one %s ... %s block" % (BEGIN, END))
    block = [about, ""] + table.rstrip("\n").split("\n")
    return "\n".join(lines[:starts[0] + 1] + block + lines[ends[0]:])


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: performance_page.py PAGE TABLE_FILE ABOUT_THE_RUN")
    page, table_file, about = sys.argv[1:]
    try:
        new = rewrite(open(page).read(), open(table_file).read(), about)
    except (OSError, ValueError) as e:
        sys.exit("performance_page.py: %s: %s" % (page, e))
    with open(page, "w") as f:
        f.write(new)


if __name__ == "__main__":
    main()
