// poscompare.html in headless Chromium, opened from disk: the same report as
// the command line for the same files, texts shown only as text and escaped
// as on a terminal, and no request but the page's own.
//
// usage: node --test page_test.mjs
//        node page_test.mjs --screenshot FILE   (also saves a screenshot)
// Environment: POSCOMPARE_PAGE (default ../../build-web/poscompare.html),
// POSCOMPARE (the command line program built from the same sources, default
// ../../build/poscompare), CHROMIUM (default: chromium on PATH).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {accessSync, constants, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const pagePath = path.resolve(
    process.env.POSCOMPARE_PAGE ?? path.join(root, 'build-web/poscompare.html'));
const nativeProgram = path.resolve(
    process.env.POSCOMPARE ?? path.join(root, 'build/poscompare'));
const screenshotAt = process.argv.indexOf('--screenshot');
const screenshotFile =
    screenshotAt >= 0 ? path.resolve(process.argv[screenshotAt + 1]) : null;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM');
}

// Position files, made from the layout at the top of src/position_file.h:
// 18 short fields, the counted texts Player 1 and Player 2, 3 short fields,
// the counted text Last move, Die 1 and Die 2, then 26 board points of two
// short fields each, stored with a bias of 20. Short fields are 16-bit
// little-endian; a counted text is a length byte and its bytes.
function encodePosition({head, player1, player2, middle, lastMove, dice, board}) {
  const bytes = [];
  const short = (value) => bytes.push(value & 0xff, (value >> 8) & 0xff);
  const text = (value) => {
    const chars = typeof value === 'string' ? Buffer.from(value, 'utf8') : value;
    assert.ok(chars.length <= 255);
    bytes.push(chars.length, ...chars);
  };
  assert.equal(head.length, 18);
  head.forEach(short);
  text(player1);
  text(player2);
  middle.forEach(short);
  text(lastMove);
  dice.forEach(short);
  assert.equal(board.length, 26);
  for (const [first, second] of board) {
    short(first + 20);
    short(second + 20);
  }
  return Buffer.from(bytes);
}

function plainPosition(changes = {}) {
  return {
    head: Array.from({length: 18}, (_, i) => i),
    player1: 'Ann',
    player2: 'Ben',
    middle: [0, 1, 0],
    lastMove: '24/18',
    dice: [6, 1],
    board: Array.from({length: 26}, (_, i) => [i % 3, -(i % 2)]),
    ...changes,
  };
}

const examples = {
  first: {name: 'opening.pos', buffer: readFileSync(path.join(root, 'examples/opening.pos'))},
  second: {name: 'later.pos', buffer: readFileSync(path.join(root, 'examples/later.pos'))},
};
const golden = readFileSync(path.join(root, 'tests/golden/examples.out'));

// What the command line writes and exits with for two files of these names
// in the folder it runs in.
function runNative(first, second) {
  const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-page-'));
  try {
    writeFileSync(path.join(dir, first.name), first.buffer);
    writeFileSync(path.join(dir, second.name), second.buffer);
    const run = spawnSync(nativeProgram, [first.name, second.name], {cwd: dir});
    if (run.error) throw run.error;
    return {stdout: run.stdout, stderr: run.stderr.toString('utf8'), status: run.status};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// The values of a report whose names and texts hold no tab and are not
// empty, as the page's table should show them: [label, first, second] per
// field, [point, four values] per board point.
function valuesOfPlainReport(report) {
  const lines = report.toString('utf8').split('\n').filter((line) => line !== '');
  const [, , firstName, secondName] = lines[0].split('\t');
  const rows = lines.slice(1).map((line, index) => {
    if (line.includes('\t')) {
      const [label, first, second] = line.split(/\t+/);
      return [label.replace(/:$/, ''), first, second];
    }
    return [String(index - 26), ...line.replace('|', ' ').trim().split(/ +/)];
  });
  return {names: [firstName, secondName], rows};
}

const kBidiControls = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;
const kRawControls = /[\u0000-\u001f\u007f-\u009f]/;

let browser;
let page;
const requests = [];
const problems = [];  // console errors and uncaught exceptions

before(async () => {
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: [
      '--headless', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic',
    ],
  });
  const context = await browser.newContext({acceptDownloads: true});
  page = await context.newPage();
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning')
      problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  // Records what a text would do if it ever ran as script.
  await page.addInitScript(() => {
    window.alerts = [];
    window.alert = (text) => window.alerts.push(String(text));
  });
  await page.goto(pathToFileURL(pagePath).href);
});

after(async () => {
  await browser?.close();
});

// Picks the two files in the pickers and waits for their report.
async function choose(first, second) {
  await page.setInputFiles('#first', first);
  await page.setInputFiles('#second', second);
  return shown(first.name, second.name);
}

// Waits for the report on the files named `first` and `second`, and gives
// what the page shows.
async function shown(first, second) {
  await page.waitForFunction(([a, b]) => {
    const heads = document.querySelectorAll('thead th');
    return document.getElementById('status').hasAttribute('data-status') &&
        heads[1].textContent === a && heads[2].textContent === b;
  }, [escapedName(first), escapedName(second)]);
  return page.evaluate(() => {
    const texts = (row) => [...row.cells].map((cell) => cell.textContent);
    const heads = document.querySelectorAll('thead th');
    return {
      names: [heads[1].textContent, heads[2].textContent],
      rows: [...document.querySelectorAll('#fields tr, #board tr:not(:first-child)')].map(texts),
      messages: document.getElementById('messages').textContent,
      status: document.getElementById('status').dataset.status,
      title: document.title,
      elements: document.getElementsByTagName('*').length,
      images: document.images.length,
      alerts: window.alerts,
    };
  });
}

// The names in these tests need escaping only for these characters.
function escapedName(name) {
  return name.replace(/\u001b/g, '\\e').replace(/\u202e/g, '\\xe2\\x80\\xae');
}

// The bytes the download link saves. Chromium stops starting downloads for
// a page that makes many in a row, so only a few cases save the report; the
// loops compare what the page shows.
async function download() {
  const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return readFileSync(await saved.path());
}

// The page against the command line for the same two files: the same
// messages, the same status and, when `saved`, the same bytes saved.
async function assertSameAsNative(first, second, {saved = true} = {}) {
  const shownNow = await choose(first, second);
  const native = runNative(first, second);
  assert.equal(shownNow.messages, native.stderr);
  assert.equal(shownNow.status, String(native.status));
  if (saved) assert.deepEqual(await download(), native.stdout);
  return {shown: shownNow, native};
}

let examplesElements;

describe('the two examples', () => {
  test('show the golden report, saved byte for byte', async () => {
    const shownNow = await choose(examples.first, examples.second);
    assert.deepEqual(await download(), golden);
    assert.deepEqual({names: shownNow.names, rows: shownNow.rows}, valuesOfPlainReport(golden));
    assert.equal(shownNow.status, '0');
    assert.equal(shownNow.messages, '');
    assert.equal(runNative(examples.first, examples.second).stdout.compare(golden), 0);
    examplesElements = shownNow.elements;
    if (screenshotFile !== null) {
      await page.setViewportSize({width: 720, height: 900});
      await page.screenshot({path: screenshotFile, fullPage: true});
    }
  });

  test('dropped on the page: two at once in their order, one by its half', async () => {
    const drop = (files, x) => page.evaluate(([files, x]) => {
      const transfer = new DataTransfer();
      for (const {name, bytes} of files)
        transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent('drop', {
        dataTransfer: transfer, clientX: x, clientY: 10, bubbles: true, cancelable: true,
      }));
    }, [files.map(({name, buffer}) => ({name, bytes: [...buffer]})), x]);
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    const later = {...examples.second, name: 'later-dropped.pos'};
    const opening = {...examples.first, name: 'opening-dropped.pos'};
    await drop([later, opening], 5);
    const both = await shown(later.name, opening.name);
    assert.deepEqual(both.rows, valuesOfPlainReport(runNative(later, opening).stdout).rows);
    await drop([{...later, name: 'right-half.pos'}], width - 5);
    assert.deepEqual((await shown(later.name, 'right-half.pos')).names, [later.name, 'right-half.pos']);
    await drop([{...opening, name: 'left-half.pos'}], 5);
    await shown('left-half.pos', 'right-half.pos');
    // The pickers show what was dropped.
    assert.deepEqual(
        await page.evaluate(() => ['first', 'second'].map((id) => document.getElementById(id).files[0].name)),
        ['left-half.pos', 'right-half.pos']);
  });

  test('fit 320 px, follow the colour scheme and work from the keyboard', async () => {
    await choose(examples.first, examples.second);
    await page.setViewportSize({width: 320, height: 640});
    try {
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 320));
    } finally {
      await page.setViewportSize({width: 1280, height: 720});
    }
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMedia({colorScheme: 'light'});
    const light = await background();
    await page.emulateMedia({colorScheme: 'dark'});
    assert.notEqual(await background(), light);
    await page.emulateMedia({colorScheme: null});
    await page.focus('#first');
    const focused = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      focused.push(await page.evaluate(() => document.activeElement.id ||
                                              document.activeElement.getAttribute('aria-label')));
    }
    assert.deepEqual(focused, ['second', 'download', 'Report']);
    // Every row starts with its header cell.
    assert.deepEqual(
        await page.evaluate(() => [...document.querySelectorAll('#fields tr, #board tr')]
                                      .map((row) => row.cells[0].tagName)
                                      .filter((tag) => tag !== 'TH')),
        []);
  });
});

describe('a file that ends early', () => {
  // Cut at every length, first file or second, whichever wording the
  // program gives: the page says and shows what the command line does.
  const cutAt = (side, length, options) => {
    const cut = {name: `cut-${length}.pos`, buffer: examples[side].buffer.subarray(0, length)};
    const files = side === 'first' ? [cut, examples.second] : [examples.first, cut];
    return assertSameAsNative(...files, options);
  };
  for (const side of ['first', 'second']) {
    test(`the ${side} file cut at every length`, async () => {
      for (let length = 0; length < examples[side].buffer.length; ++length) {
        const {shown: shownNow, native} = await cutAt(side, length, {saved: false});
        assert.equal(native.status, 1);
        assert.match(shownNow.messages, new RegExp(`^poscompare: cut-${length}\\.pos: ends after ${length} ${length === 1 ? 'byte' : 'bytes'}, (in|before) "`));
        const column = side === 'first' ? 1 : 2;
        // The last board point is always missing: "-" in the table.
        assert.deepEqual(shownNow.rows.at(-1).slice(2 * column - 1, 2 * column + 1), ['-', '-']);
        assert.deepEqual(shownNow.rows, valuesOfPlainReport(native.stdout).rows);
      }
    });
  }

  // Empty, in a short field, in a text, in the board.
  test('the saved report, as the command line writes it', async () => {
    for (const length of [0, 17, 40, 120]) await cutAt('first', length);
  });

  test('choosing whole files again replaces the report and its messages', async () => {
    const {shown: shownNow} = await assertSameAsNative(examples.first, examples.second);
    assert.equal(shownNow.messages, '');
    assert.equal(shownNow.status, '0');
    assert.deepEqual(shownNow.rows, valuesOfPlainReport(golden).rows);
  });
});

describe('a file that cannot be read', () => {
  test('gives the message and status 1, and no report, as on the command line', async () => {
    await choose(examples.first, examples.second);
    const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-page-'));
    try {
      const file = path.join(dir, 'changed.pos');
      writeFileSync(file, examples.first.buffer);
      await page.setInputFiles('#second', []);
      await page.setInputFiles('#first', file);
      // A file changed after it was chosen can no longer be read.
      writeFileSync(file, examples.second.buffer);
      utimesSync(file, new Date(), new Date(Date.now() + 60000));
      await page.setInputFiles('#second', examples.second);
      await page.waitForFunction(() => document.getElementById('status').hasAttribute('data-status'));
      const shownNow = await page.evaluate(() => ({
        messages: document.getElementById('messages').textContent,
        status: document.getElementById('status').dataset.status,
        rows: document.querySelectorAll('#fields tr, #board tr').length,
        download: document.getElementById('download').hidden,
      }));
      const {messages, ...rest} = shownNow;
      assert.match(messages, /^poscompare: changed\.pos: [^\n]+\n$/);
      // Only the board's heading row is left.
      assert.deepEqual(rest, {status: '1', rows: 1, download: true});
    } finally {
      rmSync(dir, {recursive: true, force: true});
    }
  });
});

describe('files the page reads only up to the end of the board', () => {
  const longest = plainPosition({
    player1: 'a'.repeat(255), player2: 'b'.repeat(255), lastMove: 'c'.repeat(255),
  });
  const cases = [
    {what: 'the longest complete file', bytes: encodePosition(longest), behind: 'x'.repeat(5000), saved: true},
    {what: 'a short file', bytes: encodePosition(plainPosition()), behind: '\u0000'.repeat(3000), saved: false},
  ];
  for (const {what, bytes, behind, saved} of cases) {
    test(`${what}, bytes behind its board`, async () => {
      const file = {name: 'behind.pos', buffer: Buffer.concat([bytes, Buffer.from(behind)])};
      const {shown: shownNow} = await assertSameAsNative(file, {name: 'alone.pos', buffer: bytes}, {saved});
      assert.equal(shownNow.status, '0');
    });
  }
});

describe('texts and names that would act on a terminal or a page', () => {
  const hostile = plainPosition({
    player1: '<img src=x onerror=alert(1)>',
    player2: '\u001b]0;pwned\u0007\u001b[2J',
    lastMove: Buffer.concat([
      Buffer.from('8/5\u202e 6/5\u2066 \u009b31m'), Buffer.from([0x9b, 0x09, 0x0a, 0x5c]),
    ]),
  });
  const first = {name: '<script>alert(2)<script>.pos', buffer: encodePosition(hostile)};
  const second = {name: '\u202ecod.pos\u001b[1m', buffer: encodePosition(plainPosition({player1: ''}))};

  test('are shown escaped, as text, and saved as stored', async () => {
    const {shown: shownNow, native} = await assertSameAsNative(first, second);
    assert.equal(shownNow.status, '0');
    assert.deepEqual(shownNow.names, [first.name, '\\xe2\\x80\\xaecod.pos\\e[1m']);
    const row = (label) => shownNow.rows.find((cells) => cells[0] === label).slice(1);
    assert.deepEqual(row('Player 1'), ['<img src=x onerror=alert(1)>', '']);
    assert.deepEqual(row('Player 2'), ['\\e]0;pwned\\x07\\e[2J', 'Ben']);
    assert.deepEqual(row('Last move'),
                     ['8/5\\xe2\\x80\\xae 6/5\\xe2\\x81\\xa6 \\xc2\\x9b31m\\x9b\\t\\n\\\\', '24/18']);
    // Saved as stored: the raw bytes, exactly as the command line writes them.
    assert.ok(native.stdout.includes(Buffer.from('\u001b]0;pwned\u0007')));
    // No text became an element, ran, or reached the title.
    assert.equal(shownNow.elements, examplesElements);
    assert.equal(shownNow.images, 0);
    assert.deepEqual(shownNow.alerts, []);
    assert.equal(shownNow.title, 'poscompare');
    for (const cells of [shownNow.names, ...shownNow.rows]) {
      for (const text of cells) {
        assert.doesNotMatch(text, kRawControls);
        assert.doesNotMatch(text, kBidiControls);
      }
    }
  });

  test('in a message, the name is escaped too', async () => {
    const cut = {name: '\u001b[31mred.pos', buffer: encodePosition(hostile).subarray(0, 40)};
    const shownNow = await choose(cut, examples.second);
    assert.equal(shownNow.status, '1');
    assert.match(shownNow.messages, /^poscompare: \\e\[31mred\.pos: ends after 40 bytes, (in|before) "Player 1"\n$/);
  });
});

test('the policy refuses a request from the page, should one be made', async () => {
  // In a page of its own: the refusals are logged as errors.
  const other = await browser.newPage();
  try {
    await other.goto(pathToFileURL(pagePath).href);
    const outcomes = await other.evaluate(async () => {
      const tried = (promise) => promise.then(() => 'made', () => 'refused');
      const image = new Promise((resolve, reject) => {
        const element = new Image();
        element.onload = resolve;
        element.onerror = reject;
        element.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
      });
      return [
        await tried(fetch('data:text/plain,x')),
        await tried(fetch(location.href)),
        await tried(image),
      ];
    });
    assert.deepEqual(outcomes, ['refused', 'refused', 'refused']);
  } finally {
    await other.close();
  }
});

test('the page requested nothing but itself and logged no error', () => {
  assert.deepEqual([...new Set(requests)], [pathToFileURL(pagePath).href]);
  assert.deepEqual(problems, []);
});
