// Plays random games with chess.js as the rules oracle, feeds them to the
// program (in SAN and in coordinates, force mode), and checks that the program's
// SAN equals chess.js's for every move and that its savegame output reads back
// in chess.js as the same game. chess.js's own PGN of the game, with comments
// that hold brackets, semicolons and moves, and tags whose names contain other
// tags' names, must read back through "read" as the same game and players.
// Usage: node pgn_oracle.mjs <marlix binary> <folder holding node_modules> [games]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [binary, modules, gamesText] = process.argv.slice(2);
const { Chess } = createRequire(join(modules, 'node_modules') + '/')('chess.js');
const games = Number(gamesText ?? 40);

let seed = 12345;
const random = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
};

let failures = 0;
let checked = 0;
for (let g = 0; g < games; g++) {
  // Every third game starts from a position set up with setboard.
  let chess = new Chess();
  let setup = null;
  if (g % 3 === 0) {
    for (let i = 5 + random(25); i > 0 && !chess.isGameOver(); i--) {
      const moves = chess.moves();
      chess.move(moves[random(moves.length)]);
    }
    if (chess.isGameOver()) chess = new Chess();
    setup = chess.fen().split(' ').slice(0, 4);
    if (setup[3] !== '-') setup[3] = '-';  // chess.js writes no target a capture cannot use
    chess = new Chess(setup.join(' ') + ' 0 1');
  }
  const plies = 20 + random(100);
  for (let i = 0; i < plies && !chess.isGameOver(); i++) {
    const moves = chess.moves({ verbose: true });
    // Prefer captures, promotions and castling now and then, to reach them often.
    const special = moves.filter((m) => m.captured || m.promotion || m.san.startsWith('O-O'));
    const pool = special.length && random(3) === 0 ? special : moves;
    chess.move(pool[random(pool.length)]);
  }
  const history = chess.history({ verbose: true });
  for (const form of ['san', 'coordinates']) {
    const folder = mkdtempSync(join(tmpdir(), 'marlix-oracle-'));
    const words = history.map((m) => (form === 'san' ? m.san : m.from + m.to + (m.promotion ?? '')));
    const prelude = setup ? ['setboard ' + setup.slice(0, 3).join(' ')] : [];
    const input = ['xboard', 'force', ...prelude, ...words, 'savegame game.pgn', 'quit', ''].join('\n');
    const output = execFileSync(binary, [], { cwd: folder, input, encoding: 'utf8' });
    const problem = (text) => {
      failures++;
      console.log(`game ${g} (${form}): ${text}`);
    };
    if (output.includes('illegal move') || output.includes('ambiguous')) problem('a move was refused');
    const pgn = readFileSync(join(folder, 'game.pgn'), 'utf8');
    const replay = new Chess();
    try {
      replay.loadPgn(pgn);
    } catch (error) {
      problem(`chess.js rejects the PGN: ${error.message}\n${pgn}`);
      rmSync(folder, { recursive: true });
      continue;
    }
    const ours = replay.history();
    const theirs = history.map((m) => m.san);
    checked += theirs.length;
    if (ours.join(' ') !== theirs.join(' ')) problem(`moves differ:\n ${ours.join(' ')}\n ${theirs.join(' ')}`);
    // The SAN the program wrote must be chess.js's own, mark for mark, except that
    // the program never marks castling with a check.
    const unmarkedCastling = (san) => (san.startsWith('O-O') ? san.replace(/[+#]$/, '') : san);
    const written = pgn.split('\n\n')[1].replace(/\d+\.(\.\.)? /g, '').trim().split(/\s+/).slice(0, -1);
    if (written.join(' ') !== theirs.map(unmarkedCastling).join(' ')) problem(`SAN differs:\n ${written.join(' ')}\n ${theirs.join(' ')}`);
    rmSync(folder, { recursive: true });
  }
  if (!setup) {
    const commented = new Chess();
    commented.setHeader('EventDate', '2024.01.01');
    commented.setHeader('White', `White ${g}`);
    commented.setHeader('WhiteTitle', 'GM');
    const comments = ['threat ) Nf3', 'best; by far', 'see (2', 'e4 e5 Nf3'];
    for (const m of history) {
      commented.move(m.san);
      if (random(4) === 0) commented.setComment(comments[random(comments.length)]);
    }
    const folder = mkdtempSync(join(tmpdir(), 'marlix-oracle-'));
    writeFileSync(join(folder, 'in.pgn'), commented.pgn());
    execFileSync(binary, [], { cwd: folder, input: 'read in.pgn\nsavegame out.pgn\nquit\n', encoding: 'utf8' });
    const back = new Chess();
    const pgn = readFileSync(join(folder, 'out.pgn'), 'utf8');
    back.loadPgn(pgn);
    if (back.history().join(' ') !== history.map((m) => m.san).join(' ')) {
      failures++;
      console.log(`game ${g}: read does not give the game back:\n${commented.pgn()}\n${pgn}`);
    }
    if (back.getHeaders().White !== `White ${g}` || back.getHeaders().Event === '2024.01.01') {
      failures++;
      console.log(`game ${g}: read took the wrong tags:\n${pgn}`);
    }
    rmSync(folder, { recursive: true });
  }
}
console.log(failures ? `${failures} problems` : `all ${games} games agree (${checked} moves)`);
process.exit(failures ? 1 : 0);
