"""Checks every #include of the given C and C++ files against the table of what each folder may
include (src/layers.txt): prints each include outside its file's row, each header between
brackets that no group of the table names, each file no row covers, and each row for a single file
that is gone or that its folder's row makes needless; exits 1 if it finds any.
Usage: python3 scripts/check_includes.py TABLE FILE...   (paths relative to the current folder,
the root of the tree that the table describes)"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Table:
    def __init__(self, path):
        self.path = path
        self.groups = {}  # name: [compiled patterns]
        self.rows = {}    # place: [entries]
        self.faults = []
        with open(path) as f:
            for number, line in enumerate(f, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                if words[0] == "group":
                    if len(words) < 3:
                        self.faults.append("%s:%d: a group needs a name and a pattern" % (path, number))
                        continue
                    self.groups[words[1]] = [re.compile(p) for p in words[2:]]
                elif len(words) < 2:
                    self.faults.append("%s:%d: a row needs a place and what it may include" % (path, number))
                else:
                    self.rows[words[0].rstrip("/")] = words[1:]
        for place, entries in self.rows.items():
            for e in entries:
                if e.startswith("<") and e.strip("<>") not in self.groups:
                    self.faults.append("%s: the row of %s names the group %s, which the table lacks" % (path, place, e))

    def row_of(self, path):
        """The deepest place of the table that holds the file, or None."""
        best = None
        for place in self.rows:
            if (path == place or path.startswith(place + "/")) and (best is None or len(place) > len(best)):
                best = place
        return best

    def group_of(self, header):
        for name, patterns in self.groups.items():
            if any(p.fullmatch(header) for p in patterns):
                return name
        return None

    def allows(self, place, header, bracket):
        entries = self.rows[place]
        if "*" in entries:
            return True
        if bracket:
            return "<%s>" % self.group_of(header) in entries
        folder = os.path.dirname(header)
        return header in entries or folder in entries


def own_folder(path, header):
    """Whether a quoted include names a header of the including file's own folder: by its name
    alone, or by its path from the source root (src/toolkit/x.cpp including "toolkit/y.h")."""
    folder = os.path.dirname(path)
    if "/" not in header:
        return True
    inner = folder.split("/", 1)[1] if "/" in folder else ""
    return os.path.dirname(header) in (folder, inner)


def include_faults(table, path, place):
    """The includes of the file that the row of `place` does not allow."""
    faults = []
    with open(path, errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, header = m.group(1) == "<", m.group(2)
            if bracket and table.group_of(header) is None and "*" not in table.rows[place]:
                faults.append("%s:%d: <%s> is in no group of %s" % (path, number, header, table.path))
            elif not (not bracket and own_folder(path, header)) and not table.allows(place, header, bracket):
                faults.append("%s:%d: may not include %s%s%s (the row of %s in %s)" % (
                    path, number, m.group(1), header, ">" if bracket else '"', place, table.path))
    return faults


def check(table, paths):
    faults = list(table.faults)
    for place in table.rows:
        if not os.path.splitext(place)[1]:
            continue
        # A row for one file is an exception to its folder's: it must name a file that is there,
        # and one that needs it.
        if not os.path.isfile(place):
            faults.append("%s: the row of %s names a file that is not there" % (table.path, place))
            continue
        folder = table.row_of(os.path.dirname(place))
        if folder is not None and not include_faults(table, place, folder):
            faults.append("%s: the row of %s is not needed: the row of %s allows all it includes" % (
                table.path, place, folder))
    for path in paths:
        place = table.row_of(path)
        if place is None:
            faults.append("%s: no row of %s covers its folder" % (path, table.path))
        else:
            faults += include_faults(table, path, place)
    return faults


def main(argv):
    if len(argv) < 2:
        print("usage: python3 scripts/check_includes.py TABLE FILE...", file=sys.stderr)
        return 2
    faults = check(Table(argv[1]), argv[2:])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
