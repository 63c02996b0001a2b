#!/usr/bin/env python3
"""Adds Marlix (in its UCI mode) to the user's PyChess engine list; run by the
install target when PyChess is installed, or by hand as the user who plays.

PyChess finds engines by a fixed list of names and by the user's
~/.config/pychess/engines.json; the plugin files it also reads (the
share/games/plugins/uci/marlix.eng the install puts down) lose their entries
before it looks for the programs, so the entry goes into engines.json. PyChess
fills in the options itself at its next start. An entry already there keeps
its settings and only takes the new binary.

Usage: scripts/pychess-entry.py <installed marlix binary>
"""
import json
import os
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pychess-entry.py <marlix binary>")
    # PyChess keeps only entries whose command is a file it can find from anywhere.
    binary = os.path.abspath(sys.argv[1])
    # A staged install (DESTDIR) belongs to a package, which leaves the users' files alone.
    if os.environ.get("DESTDIR"):
        return
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
    path = os.path.join(config, "pychess", "engines.json")

    engines = []
    if os.path.exists(path):
        try:
            with open(path) as file:
                engines = json.load(file)
            if not isinstance(engines, list):
                raise ValueError("not a list of engines")
        except (OSError, ValueError) as error:
            print("pychess-entry: %s cannot be read (%s); add Marlix in PyChess's engine manager" % (path, error))
            return

    entry = next((e for e in engines if isinstance(e, dict) and e.get("name") == "Marlix"), None)
    if entry is not None and entry.get("command") == binary:
        return
    if entry is None:
        engines.append({"name": "Marlix", "protocol": "uci", "command": binary, "args": ["uci"],
                        "comment": "", "level": 20, "recheck": True})
        said = "Marlix added to %s" % path
    else:
        # The md5 of the old program would let PyChess skip the check of the new one.
        entry.update({"command": binary, "recheck": True})
        entry.pop("md5", None)
        said = "Marlix in %s now runs %s" % (path, binary)

    # Written beside the list and moved over it: the list is never left half-written.
    fresh = None
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with tempfile.NamedTemporaryFile("w", dir=os.path.dirname(path), prefix="engines.json.",
                                         delete=False) as file:
            fresh = file.name
            json.dump(engines, file, indent=1, sort_keys=True)
        os.replace(fresh, path)
    except OSError as error:
        if fresh and os.path.exists(fresh):
            os.remove(fresh)
        print("pychess-entry: cannot write %s (%s); add Marlix in PyChess's engine manager" % (path, error))
        return
    print("pychess-entry: " + said)


if __name__ == "__main__":
    main()
