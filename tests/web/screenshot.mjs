// The README's picture of the page, web/screenshot.png, made from the
// current examples in headless Chromium, with the SHA-256 of every file it
// was made from recorded in the picture (a PNG text chunk, "poscompare
// made from"): the page's sources in web/, the examples, their report and
// this script.
//
// usage: node tests/web/screenshot.mjs          makes web/screenshot.png
//        node tests/web/screenshot.mjs --check  fails, naming what changed,
//                                               unless the picture was made
//                                               from those files as they
//                                               are now
// Needs the page built (build-web/poscompare.html, or POSCOMPARE_PAGE) and
// the project's npm packages installed; pngquant, when installed, makes the
// picture smaller.
import {spawnSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const picture = path.join(root, 'web/screenshot.png');
const names = ['opening.pos', 'later.pos'];
const kKey = 'poscompare made from';
const kRemake = 'node tests/web/screenshot.mjs';

// The files the picture shows, as paths from the root: everything in web/
// but the picture itself, the examples and their report, and this script.
const sources = () => [
  ...readdirSync(path.join(root, 'web')).filter((name) => name !== path.basename(picture)).map((name) => `web/${name}`),
  ...names.map((name) => `examples/${name}`),
  'tests/golden/examples.out',
  'tests/web/screenshot.mjs',
].sort();

// What the picture must record: a line for each source, its path and
// SHA-256.
function sourcesDigest() {
  return sources().map((file) =>
    `${file} ${createHash('sha256').update(readFileSync(path.join(root, file))).digest('hex')}`).join('\n');
}

// PNG chunks: length, type, data, CRC-32 of type and data.
const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunks(png) {
  const found = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    found.push({type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length), at,
                end: at + 12 + length});
    at += 12 + length;
  }
  return found;
}
function textChunk(key, text) {
  const body = Buffer.concat([Buffer.from('tEXt', 'latin1'), Buffer.from(key, 'latin1'), Buffer.from([0]),
                              Buffer.from(text, 'latin1')]);
  const chunk = Buffer.alloc(body.length + 8);
  chunk.writeUInt32BE(body.length - 4, 0);
  body.copy(chunk, 4);
  chunk.writeUInt32BE(crc32(body), chunk.length - 4);
  return chunk;
}
// The recorded text, or null.
function recorded(png) {
  for (const {type, data} of chunks(png)) {
    const zero = data.indexOf(0);
    if (type === 'tEXt' && data.toString('latin1', 0, zero) === kKey) return data.toString('latin1', zero + 1);
  }
  return null;
}

if (process.argv.includes('--check')) {
  const lines = (text) => new Map((text ?? '').split('\n').filter((line) => line !== '').map((line) => {
    const at = line.lastIndexOf(' ');
    return [line.slice(0, at), line.slice(at + 1)];
  }));
  const now = lines(sourcesDigest());
  const then = lines(recorded(readFileSync(picture)));
  const changed = [...new Set([...now.keys(), ...then.keys()])].sort().filter((file) => now.get(file) !== then.get(file));
  if (changed.length > 0) {
    console.error(`web/screenshot.png is out of date: changed since it was made: ${changed.join(', ')}\n` +
                  `make it again: ${kRemake}`);
    process.exit(1);
  }
  console.log('web/screenshot.png was made from the page and the examples as they are now');
  process.exit(0);
}

const {launch} = await import('./drivers.mjs');
const pagePath = path.resolve(process.env.POSCOMPARE_PAGE ?? path.join(root, 'build-web/poscompare.html'));
const driver = await launch('chromium');
if (driver === null) {
  console.error('screenshot.mjs: needs chromium');
  process.exit(1);
}
const scratch = mkdtempSync(path.join(tmpdir(), 'poscompare-screenshot-'));
try {
  await driver.setWindow(800, 900);
  await driver.open(pathToFileURL(pagePath).href);
  await driver.setFiles('#first', [path.join(root, 'examples', names[0])]);
  await driver.setFiles('#second', [path.join(root, 'examples', names[1])]);
  await driver.waitFor(() => document.getElementById('status').dataset.status === '0');
  // No focus ring or caret in the picture.
  await driver.evaluate(() => document.activeElement.blur());
  const shot = path.join(scratch, 'shot.png');
  await driver.page.screenshot({path: shot, fullPage: true});
  let png = shot;
  const quantized = path.join(scratch, 'small.png');
  if (spawnSync('pngquant', ['--quality=70-95', '--strip', '--output', quantized, shot]).status === 0) png = quantized;
  const bytes = readFileSync(png);
  // The text goes right behind the header chunk, IHDR.
  const [header] = chunks(bytes);
  const out = Buffer.concat([bytes.subarray(0, header.end), textChunk(kKey, sourcesDigest()),
                             bytes.subarray(header.end)]);
  writeFileSync(picture, out);
  console.log(`web/screenshot.png: ${out.length} bytes${png === quantized ? ', through pngquant' : ''}`);
} finally {
  await driver.close();
  rmSync(scratch, {recursive: true, force: true});
}
