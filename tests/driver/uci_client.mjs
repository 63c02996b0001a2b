// A real UCI client (node-uci) drives the program through a game against
// itself, with chess.js checking every move: the id and option lines, options
// set, clock searches and fixed-depth ones, go infinite ended by stop, and no
// log or game file left in its folder.
// Usage: node uci_client.mjs <marlix binary> <folder holding node_modules with node-uci and chess.js>
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [binary, modules] = process.argv.slice(2);
const require = createRequire(join(modules, 'node_modules') + '/');
const { Engine } = require('node-uci');
const { Chess } = require('chess.js');

const fail = (message) => {
  console.error(`uci_client: ${message}`);
  process.exitCode = 1;
};

// node-uci starts the plain program, in a folder of its own, and sends "uci".
const folder = mkdtempSync(join(tmpdir(), 'marlix-uci-'));
process.chdir(folder);
const engine = new Engine(binary);
await engine.init();
if (!/^Marlix /.test(engine.id.name ?? '')) fail(`id name is ${engine.id.name}`);
const hash = engine.options.get('Hash');
if (!hash || hash.type !== 'spin' || hash.min !== 1 || !(hash.max >= 1024)) fail(`Hash option ${JSON.stringify(hash)}`);
for (const name of ['Clear Hash', 'Ponder', 'Move Overhead', 'Threads']) {
  if (!engine.options.has(name)) fail(`no option ${name}`);
}
await engine.setoption('Hash', 8);
await engine.setoption('Move Overhead', 20);
await engine.ucinewgame();
await engine.isready();

const chess = new Chess();
const moves = [];
const clock = [1000, 1000];
for (let ply = 0; ply < 60 && !chess.isGameOver(); ply++) {
  await engine.position('startpos', moves);
  const started = Date.now();
  const result = ply % 4 === 3 ? await engine.go({ depth: 3 })
                               : await engine.go({ wtime: clock[0], btime: clock[1], winc: 10, binc: 10 });
  const spent = Date.now() - started;
  const move = result.bestmove;
  let played = null;
  try {
    played = chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  } catch {
    played = null;
  }
  if (!played) {
    fail(`illegal bestmove ${move} after ${moves.join(' ')}`);
    break;
  }
  if (ply % 4 !== 3) {
    const side = ply % 2;
    if (spent > clock[side]) fail(`move ${ply + 1} took ${spent} ms with ${clock[side]} ms left`);
    clock[side] = Math.max(clock[side] - spent, 0) + 10;
  }
  if (!result.info.length) fail(`no info line before bestmove ${move}`);
  moves.push(move);
}
if (moves.length < 20 && !chess.isGameOver()) fail(`only ${moves.length} moves were played`);

// go infinite gives its bestmove only after stop.
await engine.position('startpos', []);
const search = engine.goInfinite({});
await new Promise((resolve) => setTimeout(resolve, 300));
const stopped = await engine.stop();
search.removeAllListeners();
if (!/^[a-h][1-8][a-h][1-8]/.test(stopped.bestmove ?? '')) fail(`stop gave ${stopped.bestmove}`);
await engine.quit();
process.chdir(tmpdir());
// The plain start-up opens the learning files (kept between runs); the log and
// game files of the session go when "uci" arrives.
const left = readdirSync(folder).filter((name) => /^(log|game)\./.test(name));
if (left.length) fail(`log or game files written in the front end's folder: ${left.join(' ')}`);
rmSync(folder, { recursive: true, force: true });
if (!process.exitCode) console.log(`uci_client: ${moves.length} moves, all legal and in time`);
