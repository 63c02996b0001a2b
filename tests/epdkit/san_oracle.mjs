// Lists chess.js's SAN moves of each position of a file, for the toolkit's
// SAN test. Input lines: four EPD fields. Output lines: the moves, sorted, blank-separated.
// Usage: node san_oracle.mjs <folder holding node_modules> <positions file> <output file>
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [modules, input, output] = process.argv.slice(2);
const { Chess } = createRequire(join(modules, 'node_modules') + '/')('chess.js');
const lines = readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
const out = lines.map((fields) => new Chess(fields + ' 0 1').moves().sort().join(' '));
writeFileSync(output, out.join('\n') + '\n');
