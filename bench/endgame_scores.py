#!/usr/bin/python3
"""The modern style's scores on a table of endgames, against their known values.

Each line of the table (bench/endgame_positions.txt) holds a FEN, the expected
value for the side to move (a score in pawns such as +0.31, or M12 / -M12 for a
mate in moves), where that value comes from, what the position shows and,
optionally, "avoid MOVE": a move that throws the value away. The fields are
separated by " ; ". The engine searches each position for a fixed time through
UCI, a few at a time, and a position passes when its last reported score is
within the margin of the expected one (a mate must be found as a mate for the
same side) and the move it plays is not the one to avoid.

Usage:
  bench/endgame_scores.py [--engine build/marlix] [--tbpath DIR] [--movetime MS]
                          [--jobs N] [--margin PAWNS] [--table FILE]
  bench/endgame_scores.py --reference /usr/games/stockfish --movetime 5000
      (the reference engine's own values, to fill or check the expected column)

The exit status is 1 when a position fails, so that the table can serve as a
check; the figures go to standard output.
"""

import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)


def parse_value(text):
    """('mate', moves) or ('cp', pawns) from M12, -M3 or +0.31."""
    text = text.strip()
    if text.lstrip('+-').startswith('M'):
        moves = int(text.lstrip('+-')[1:])
        return ('mate', -moves if text.startswith('-') else moves)
    return ('cp', float(text))


def format_value(value):
    if value is None:
        return 'none'
    kind, amount = value
    if kind == 'mate':
        return ('-M%d' % -amount) if amount < 0 else ('M%d' % amount)
    return '%+.2f' % amount


def read_table(path):
    rows = []
    with open(path) as table:
        for line in table:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = [f.strip() for f in line.split(';')]
            if len(fields) < 3:
                sys.exit('%s: a line needs "FEN ; value ; source": %s' % (path, line))
            avoid = fields[4].split()[1] if len(fields) > 4 and fields[4].startswith('avoid ') else None
            rows.append({'fen': fields[0], 'expected': parse_value(fields[1]), 'source': fields[2],
                         'note': fields[3] if len(fields) > 3 else '', 'avoid': avoid})
    return rows


def search(command, options, fen, movetime):
    """The last score the engine reported for fen, and its best move."""
    lines = ['uci'] + ['setoption name %s value %s' % kv for kv in options] + [
        'isready', 'ucinewgame', 'position fen ' + fen, 'go movetime %d' % movetime]
    engine = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                              cwd=os.environ.get('TMPDIR', '/tmp'))
    engine.stdin.write('\n'.join(lines) + '\n')
    engine.stdin.flush()
    value, best = None, None
    for line in engine.stdout:
        words = line.split()
        if line.startswith('info string illegal position'):
            sys.exit('%s: %s' % (' '.join(command), line.strip()))
        if 'score' in words:
            at = words.index('score')
            if words[at + 1] == 'cp':
                value = ('cp', int(words[at + 2]) / 100.0)
            elif words[at + 1] == 'mate':
                value = ('mate', int(words[at + 2]))
        if words and words[0] == 'bestmove':
            best = words[1] if len(words) > 1 else None
            break
    try:
        engine.stdin.write('quit\n')
        engine.stdin.flush()
    except BrokenPipeError:  # it ended by itself
        pass
    engine.wait()
    return value, best


def passes(expected, found, margin):
    if found is None:
        return False
    if expected[0] == 'mate':
        return found[0] == 'mate' and (found[1] > 0) == (expected[1] > 0)
    return found[0] == 'cp' and abs(found[1] - expected[1]) <= margin


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--engine', default=os.path.join(TOP, 'build', 'marlix'))
    parser.add_argument('--tbpath', default=os.path.join(TOP, 'build', 'tablebases'))
    parser.add_argument('--reference', help='a UCI engine whose own values are printed instead')
    parser.add_argument('--movetime', type=int, default=1000, help='milliseconds a position')
    parser.add_argument('--jobs', type=int, default=3, help='searches at a time')
    parser.add_argument('--margin', type=float, default=1.5, help='pawns')
    parser.add_argument('--table', default=os.path.join(HERE, 'endgame_positions.txt'))
    args = parser.parse_args()
    rows = read_table(args.table)
    if args.reference:
        command, options = [args.reference], [('Threads', '1'), ('Hash', '64')]
    else:
        command = [os.path.abspath(args.engine), 'tbpath=' + os.path.abspath(args.tbpath)]
        options = [('Style', 'modern'), ('Threads', '1'), ('Hash', '64')]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda row: search(command, options, row['fen'], args.movetime), rows))
    failed = 0
    print('%-48s %8s %8s %-6s %s' % ('position', 'expected', 'found', 'move', 'result'))
    for row, (found, best) in zip(rows, results):
        if args.reference:
            verdict = ''
        else:
            ok = passes(row['expected'], found, args.margin) and best != row['avoid']
            failed += not ok
            verdict = 'ok' if ok else 'FAIL'
        print('%-48s %8s %8s %-6s %s' % (row['fen'], format_value(row['expected']), format_value(found), best,
                                         verdict))
    if not args.reference:
        print('%d of %d within %.2f pawns after %d ms (%s)' % (len(rows) - failed, len(rows), args.margin,
                                                                args.movetime, ' '.join(command)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
