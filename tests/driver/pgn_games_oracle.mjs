// Reads a file of several annotated games with "read", game by game in one run
// of the program (each time from the game's first tag to the end of the file),
// saves each with "savegame", and checks with chess.js, an independent rules
// library, that every saved game has the moves and the final position of the
// original and the original's players and result: nothing of the games after it,
// and no tag left over from the game read before.
// Usage: node pgn_games_oracle.mjs <marlix binary> <folder holding node_modules> <pgn file>
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [binary, modules, file] = process.argv.slice(2);
const { Chess } = createRequire(join(modules, 'node_modules') + '/')('chess.js');

const text = readFileSync(file, 'utf8');
const games = text.split(/\n(?=\[Event )/).filter((game) => game.includes('[Event '));
// chess.js reads neither escape lines nor a tag sharing its line.
const forChessJs = (game) =>
  game
    .split('\n')
    .filter((line) => !line.startsWith('%'))
    .join('\n')
    .replace(/"\]\s*(?=\S)/g, '"]\n');
const tag = (game, name) => (game.match(new RegExp(`\\[${name} "([^"]*)"\\]`)) ?? [])[1];

const folder = mkdtempSync(join(tmpdir(), 'marlix-games-'));
const commands = [];
games.forEach((_, i) => {
  writeFileSync(join(folder, `in${i}.pgn`), games.slice(i).join('\n'));
  commands.push(`read in${i}.pgn`, `savegame out${i}.pgn`);
});
execFileSync(binary, [], { cwd: folder, input: [...commands, 'quit', ''].join('\n'), encoding: 'utf8' });

let failures = 0;
games.forEach((game, i) => {
  const expected = new Chess();
  expected.loadPgn(forChessJs(game));
  const saved = readFileSync(join(folder, `out${i}.pgn`), 'utf8');
  const replay = new Chess();
  const problem = (what) => {
    failures++;
    console.log(`game ${i} (${tag(game, 'Event')}): ${what}\n${saved}`);
  };
  try {
    replay.loadPgn(saved);
  } catch (error) {
    problem(`chess.js rejects the saved game: ${error.message}`);
    return;
  }
  if (replay.history().join(' ') !== expected.history().join(' ')) problem('the moves differ');
  if (replay.fen() !== expected.fen()) problem(`final position ${replay.fen()}, expected ${expected.fen()}`);
  for (const name of ['White', 'Black']) {
    if (replay.getHeaders()[name] !== tag(game, name)) problem(`${name} is ${replay.getHeaders()[name]}`);
  }
  if (replay.getHeaders().Result !== (tag(game, 'Result') ?? '*')) problem(`result is ${replay.getHeaders().Result}`);
});
rmSync(folder, { recursive: true });
console.log(failures ? `${failures} problems` : `all ${games.length} games read back as written`);
process.exit(failures ? 1 : 0);
