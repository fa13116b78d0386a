#!/usr/bin/env python3
"""The level generator's check that no two levels repeat the same sequence
of pieces: it passes the shipped layouts, and it refuses a list holding two
levels laid with the same pieces, naming both. The Arena generator refuses a
feature standing on the racing line."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "scripts")))

import course  # noqa: E402
import level_layouts  # noqa: E402
from content_common import Helpers  # noqa: E402


def main():
    # The shipped levels, laid without writing anything.
    h = Helpers("/nonexistent", keep_ints=False)
    _, pieces = level_layouts.all_levels(h, lambda path, data: None)
    assert len(pieces) == 60, len(pieces)
    course.check_distinct(pieces)
    for name, kinds in pieces.items():
        assert len(kinds) >= 2, "%s has only %s" % (name, kinds)

    # Two levels with the same pieces are refused, whatever their names.
    repeated = {"env0/level01": ["gap", "left", "finish"], "env2/level07": ["gap", "right", "finish"],
                "env1/level03": ["gap", "left", "finish"]}
    try:
        course.check_distinct(repeated)
    except SystemExit as e:
        text = str(e)
        assert "env0/level01" in text and "env1/level03" in text, text
    else:
        raise AssertionError("two levels laid with the same pieces were not refused")
    # The same kinds in another order are another layout.
    course.check_distinct({"a": ["left", "gap"], "b": ["gap", "left"]})
    # An Arena feature standing on the racing line is refused: a mound in a
    # circle with a smaller one nested in it reaches the inner circle's line.
    shipped = level_layouts.ARENA_LAYOUTS[0]
    level_layouts.ARENA_LAYOUTS[0] = ("L20 L34 R28", "open mound open", [], "c")
    try:
        level_layouts.arena_level(h, None, 0)
    except SystemExit as e:
        assert "mound" in str(e) and "racing line" in str(e), str(e)
    else:
        raise AssertionError("a mound on the racing line was not refused")
    finally:
        level_layouts.ARENA_LAYOUTS[0] = shipped
    print("level pieces: %d levels, all distinct" % len(pieces))


if __name__ == "__main__":
    main()
