// poscompare.html opened from disk in one browser engine: the same report
// as the command line for the same files, texts shown only as text and
// escaped as on a terminal, the command line's answer on every fault, a page
// that a keyboard and a screen reader can use, and no request but the
// page's own. The cases are written once, here; chromium_test.mjs,
// firefox_test.mjs and webkit_test.mjs run them, each in its engine (see
// drivers.mjs). Where an engine cannot do a case, the case is skipped with
// the reason.
//
// Environment: POSCOMPARE_PAGE (default ../../build-web/poscompare.html),
// POSCOMPARE (the command line program built from the same sources, default
// ../../build/poscompare), POSCOMPARE_WRITE_FIXTURE (the tests' writer of
// position files, default ../../build/tests/write_fixture),
// POSCOMPARE_ALL_ENGINES=1 (a missing browser fails rather than skips),
// CHROMIUM, FIREFOX (the browsers, default: on PATH).
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {
  closeSync, constants, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, readSync, rmSync, utimesSync,
  writeFileSync,
} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {browserOf, launch} from './drivers.mjs';
import {kKnown, statusText, textOf, verdictOf} from './verdict.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
export const pagePath = path.resolve(
    process.env.POSCOMPARE_PAGE ?? path.join(root, 'build-web/poscompare.html'));
const nativeProgram = path.resolve(
    process.env.POSCOMPARE ?? path.join(root, 'build/poscompare'));

const fixtureWriter = path.resolve(
    process.env.POSCOMPARE_WRITE_FIXTURE ?? path.join(root, 'build/tests/write_fixture'));

// A position file of the program's own tests, by its name in
// tests/test_fixtures.h, as their writer makes it from the layout.
function fixture(name) {
  const run = spawnSync(fixtureWriter, [name]);
  if (run.error) throw run.error;
  assert.equal(run.status, 0, `${fixtureWriter} ${name}: ${run.stderr}`);
  return run.stdout;
}

export const examples = {
  first: {name: 'opening.pos', buffer: readFileSync(path.join(root, 'examples/opening.pos'))},
  second: {name: 'later.pos', buffer: readFileSync(path.join(root, 'examples/later.pos'))},
};
const golden = readFileSync(path.join(root, 'tests/golden/examples.out'));

// What the command line writes and exits with for these files, by these
// names, in the folder it runs in; a file with `directory` set is a folder.
function runNative(first, second) {
  const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-page-'));
  try {
    for (const file of [first, second]) {
      if (file.directory) {
        mkdirSync(path.join(dir, file.name));
      } else {
        writeFileSync(path.join(dir, file.name), file.buffer);
      }
    }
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
  let point = 0;
  const rows = lines.slice(1).map((line) => {
    if (line.includes('\t')) {
      const [label, first, second] = line.split(/\t+/);
      return [label.replace(/:$/, ''), first, second];
    }
    return [String(point++), ...line.replace('|', ' ').trim().split(/ +/)];
  });
  return {names: [firstName, secondName], rows};
}

// What each engine gives the page, as the manual's NOTES say, file by
// file: 'read' (its bytes, as the command line reads them), 'no bytes',
// 'waits' (a read that never ends), 'refused' (the browser will not read
// it: the page states no command-line outcome), 'a folder' (said to be
// one: "Is a directory", as the command line says); null where no driver
// can choose or drop it.
const kEngineRows = {
  'a device, /dev/zero': {chromium: 'no bytes', firefox: 'read', webkit: 'refused'},
  'a system file, /proc/version': {chromium: 'no bytes', firefox: 'refused', webkit: 'no bytes'},
  'a pipe no program writes to': {chromium: 'no bytes', firefox: 'waits', webkit: 'refused'},
  'a pipe a program writes a file into': {chromium: 'no bytes', firefox: 'read', webkit: 'refused'},
  'a folder in a picker': {chromium: null, firefox: null, webkit: 'refused'},
  'a folder dropped on the page': {chromium: 'a folder', firefox: null, webkit: null},
  'a file changed after it was chosen': {chromium: 'refused', firefox: 'read', webkit: 'refused'},
  'a file empty when chosen, written after': {chromium: 'refused', firefox: 'read', webkit: 'refused'},
};
const engineGives = (row, engine) => kEngineRows[row][engine];

// What the page should say, as the verdict (web/verdict.js) words it, of
// two files by their names as shown: what the browser gave of each
// (`known`: a state of files.js, `size` bytes and the browser's `reason`,
// both as read) and, for what it gave, the command line's result `native`
// with each file's `outcomes` (as the program's result names them).
function expectedSay(names, known, {native = null, outcomes = ['reading', 'reading']} = {}) {
  const rows = native === null ? [] : valuesOfPlainReport(native.stdout).rows.map((cells) => {
    const missing = (cell) => ({missing: cell === '-'});
    return cells.length === 3 ? {kind: 'short field', label: cells[0], values: [missing(cells[1]), missing(cells[2])]} :
        {kind: 'board point', point: Number(cells[0]), values: [missing(cells[1]), missing(cells[3])]};
  });
  const verdict = verdictOf({names, outcomes, rows, status: native?.status ?? 1, messages: native?.stderr ?? ''},
                            known.map((file) => ({reason: null, size: 0, ...file})));
  return {
    status: verdict.status === null ? 'none' : String(verdict.status),
    statusText: statusText(verdict),
    commandLine: textOf(verdict.commandLine ?? []),
    note: textOf(verdict.causes),
    lead: textOf(verdict.messagesLead),
    saved: verdict.save?.name ?? null,
  };
}
const whole = (size = 0) => ({known: kKnown.whole, size});
// What the page says, in the terms of expectedSay().
const said = (state) => ({
  status: state.status, statusText: state.statusText, commandLine: state.commandLine, note: state.note,
  lead: state.lead, saved: state.saveShown ? state.saveName : null,
});
// What it says of a file it would not read since it changed, or changed
// or was removed, after it was chosen (or one of `states`): the engine
// tells which.
const refusedSay = (state, names, which, {other = whole(), states = [kKnown.changed, kKnown.changedOrRemoved]} = {}) => {
  const says = states.map((known) => {
    const files = [other, other];
    files[which] = {known};
    return expectedSay(names, files);
  });
  const now = said(state);
  assert.ok(says.some((say) => JSON.stringify(say) === JSON.stringify(now)),
            `${JSON.stringify(now)} is none of ${JSON.stringify(says)}`);
};

const kBidiControls = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;
// eslint-disable-next-line no-control-regex -- the control characters a shown text must not hold
const kRawControls = /[\u0000-\u001f\u007f-\u009f]/;

// The names in these tests need escaping only for these characters.
function escapedName(name) {
  return name.replaceAll('\\', '\\\\').replaceAll('\u001b', '\\e').replaceAll('\u202e', '\\xe2\\x80\\xae');
}

// What the page shows, read in the page.
function pageState() {
  const $ = (id) => document.getElementById(id);
  const texts = (row) => [...row.cells].map((cell) => cell.textContent);
  const heads = document.querySelectorAll('thead th');
  return {
    names: [heads[1].textContent, heads[2].textContent],
    rows: [...document.querySelectorAll('#fields tr, #board tr:nth-child(n + 3)')].map(texts),
    messages: $('messages').textContent,
    status: $('status').dataset.status ?? null,
    statusText: $('status').textContent,
    commandLine: $('command-line').textContent,
    // The file names in the page's own sentences, each set apart as one.
    namesSaid: [...document.querySelectorAll('#status .name, #messages-lead .name, #browser-note .name, caption .name')]
        .map((name) => name.textContent),
    saveShown: !$('save').hidden,
    saveName: $('download').getAttribute('download'),
    tableShown: !$('result').hidden && $('result').getClientRects().length > 0,
    warning: $('trouble').classList.contains('shown') ? $('warning-label').textContent : null,
    lead: $('messages-lead').textContent,
    note: $('browser-note').textContent,
    caption: $('caption').textContent,
    title: document.title,
    // Less the breaks the view puts into names and texts.
    elements: document.querySelectorAll(':not(wbr, .unbroken)').length,
    images: document.images.length,
    alerts: window.alerts,
  };
}

// The page in a copy whose script is changed by `change(module, page)`,
// the script of the module and the page's own, under the same policy with
// the new script's hash: the page as another emscripten would make it.
function variantPage(dir, change) {
  const html = readFileSync(pagePath, 'utf8');
  const start = html.indexOf('<script>') + '<script>'.length;
  const end = html.lastIndexOf('</script>');
  const script = html.slice(start, end);
  // The page's own scripts, minified, in the one function of their own
  // that web/inline.mjs puts them in, behind the module.
  const split = script.lastIndexOf('(()=>{"use strict";');
  assert.ok(split > 0);
  const changed = change(script.slice(0, split), script.slice(split));
  const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  assert.ok(html.includes(hash(script)));
  const file = path.join(dir, `variant-${createHash('sha256').update(changed).digest('hex').slice(0, 8)}.html`);
  writeFileSync(file, html.slice(0, start).replace(hash(script), hash(changed)) + changed + html.slice(end));
  return pathToFileURL(file).href;
}

export function pageSuite(engine) {
  const missing = browserOf(engine) === null;
  if (missing && process.env.POSCOMPARE_ALL_ENGINES === '1') {
    test(`${engine} is on this machine`, () => assert.fail(`no browser for ${engine}`));
    return;
  }
  describe(`poscompare.html in ${engine}`, {skip: missing && `no browser for ${engine} on this machine`}, () => {
    let driver;
    let files;  // a folder of its own for each file set
    let fileCount = 0;
    const pageUrl = pathToFileURL(pagePath).href;
    let examplesElements;

    // Writes `file` to disk, in a folder of its own, and gives its path.
    const onDisk = ({name, buffer}) => {
      const dir = path.join(files, String(++fileCount));
      mkdirSync(dir);
      const file = path.join(dir, name);
      writeFileSync(file, buffer);
      return file;
    };

    // Counts, in the page, what was chosen or dropped and when the status
    // last came: a report is the page's answer to the latest choice only
    // once a status came after it.
    let inputs = 0;
    const openPage = async (url) => {
      await driver.open(url);
      inputs = 0;
      await driver.evaluate(() => {
        const seen = {inputs: 0, order: 0, lastInput: 0, lastStatus: 0};
        window.inputsSeen = seen;
        for (const type of ['change', 'drop']) {
          document.addEventListener(type, () => {
            ++seen.inputs;
            seen.lastInput = ++seen.order;
          }, true);
        }
        const status = document.getElementById('status');
        new MutationObserver(() => {
          if (status.hasAttribute('data-status')) seen.lastStatus = ++seen.order;
        }).observe(status, {attributes: true, attributeFilter: ['data-status']});
      });
    };
    const setFiles = (selector, paths) => {
      ++inputs;
      return driver.setFiles(selector, paths);
    };

    // Waits for the page's answer to the latest choice, the report on the
    // files named `first` and `second`, and gives what the page shows.
    const answered = async () => {
      await driver.waitFor((count) => {
        const seen = window.inputsSeen;
        return seen.inputs >= count && seen.lastStatus > seen.lastInput;
      }, inputs);
      return driver.evaluate(pageState);
    };
    const shown = async (first, second) => {
      const state = await answered();
      assert.deepEqual(state.names, [escapedName(first), escapedName(second)]);
      return state;
    };

    // Picks the files in the pickers (only `second` when `first` is null,
    // the first staying as it is) and waits for their report.
    const choose = async (first, second, firstName = first?.name) => {
      if (first !== null) await setFiles('#first', [onDisk(first)]);
      await setFiles('#second', [onDisk(second)]);
      return shown(firstName, second.name);
    };
    const download = () => driver.download(() => driver.click('#download'));

    // The page against the command line for the same two files: the same
    // messages, the same status and, when `saved`, the same bytes saved.
    // Chromium stops starting downloads for a page that makes many in a
    // row, so only a few cases save the report.
    const assertSameAsNative = async (first, second, {saved = true, keepFirst = false} = {}) => {
      const shownNow = await choose(keepFirst ? null : first, second, first.name);
      const native = runNative(first, second);
      assert.equal(shownNow.messages, native.stderr);
      assert.equal(shownNow.status, String(native.status));
      if (saved) assert.deepEqual(await download(), native.stdout);
      return {shown: shownNow, native};
    };

    // Stands in for the browser's reading of files: a file of `size`
    // bytes, once read, gives its first `at` bytes and then fails with
    // `reason`, or, with `hang`, waits until window.releaseRead() is called.
    const failReads = (options) => driver.evaluate(({size, at, reason, hang}) => {
      const real = Blob.prototype.stream;
      Blob.prototype.stream = function stream() {
        if (this.size !== size) return real.call(this);
        const source = real.call(this).getReader();
        let sent = 0;
        const released = hang ? new Promise((resolve) => {
          window.releaseRead = resolve;
        }) : null;
        return new ReadableStream({
          async pull(controller) {
            if (released !== null) await released;
            if (!hang && sent >= at) {
              controller.error(new DOMException(reason, 'NotReadableError'));
              return;
            }
            const {done, value} = await source.read();
            if (done) {
              controller.close();
              return;
            }
            const part = hang ? value : value.subarray(0, at - sent);
            sent += part.length;
            controller.enqueue(part);
          },
        });
      };
      window.readsAsBefore = () => {
        Blob.prototype.stream = real;
      };
    }, options);

    before(async () => {
      files = mkdtempSync(path.join(tmpdir(), `poscompare-${engine}-`));
      driver = await launch(engine);
      await openPage(pageUrl);
    });

    after(async () => {
      await driver?.close();
      rmSync(files, {recursive: true, force: true});
    });

    // Now and then WebKit's page crashes under its driver in the middle of
    // hundreds of file choices, and the driver's connection to it ends. A
    // case that ended so runs once more over a new connection, and says so:
    // a crash the page itself causes comes again and fails the case.
    const testPage = (name, ...rest) => {
      const fn = rest.pop();
      return test(name, ...rest, async (t) => {
        try {
          return await fn(t);
        } catch (error) {
          if (!await driver.crashed()) throw error;
          t.diagnostic(`${engine}: the page crashed and the driver lost it (${error.message}); ` +
                       'the case runs again');
          await driver.restart();
          await openPage(pageUrl);
          return fn(t);
        }
      });
    };

    describe('the two examples', () => {
      testPage('show the golden report, saved byte for byte', async (t) => {
        t.diagnostic(`${engine} ${driver.version}`);
        const shownNow = await choose(examples.first, examples.second);
        assert.deepEqual(await download(), golden);
        const say = expectedSay(['opening.pos', 'later.pos'], [whole(), whole()],
                                {native: runNative(examples.first, examples.second)});
        assert.equal(driver.savedName, say.saved);
        assert.deepEqual({names: shownNow.names, rows: shownNow.rows}, valuesOfPlainReport(golden));
        assert.equal(shownNow.status, '0');
        assert.equal(shownNow.messages, '');
        assert.deepEqual(said(shownNow), say);
        assert.deepEqual([shownNow.tableShown, shownNow.warning, shownNow.note], [true, null, '']);
        assert.equal(shownNow.caption, 'Report: opening.pos (first) and later.pos (second)');
        assert.deepEqual(shownNow.namesSaid, ['opening.pos', 'later.pos']);
        assert.equal(shownNow.saveShown, true);
        assert.equal(runNative(examples.first, examples.second).stdout.compare(golden), 0);
        examplesElements = shownNow.elements;
      });

      testPage('every value cell names its own headers: its row, its file and, on the board, which value', async () => {
        const cells = await driver.evaluate(() => [...document.querySelectorAll('td')].map((cell) => ({
          text: cell.textContent,
          heads: cell.getAttribute('headers').split(' ').map((id) => document.getElementById(id).textContent),
        })));
        // Each field's two values and each point's four.
        const reportRows = valuesOfPlainReport(golden).rows;
        const fields = reportRows.filter((cells) => cells.length === 3).length;
        assert.equal(cells.length, reportRows.flatMap((cells) => cells.slice(1)).length);
        assert.deepEqual(cells[0], {text: '1', heads: ['Version', 'opening.pos']});
        assert.deepEqual(cells[3], {text: '0', heads: ['Use caution', 'later.pos']});
        // Point 1: 0 2 | 0 2.
        assert.deepEqual(cells.slice(fields * 2 + 4, fields * 2 + 8), [
          {text: '0', heads: ['1', 'opening.pos', '1st']},
          {text: '2', heads: ['1', 'opening.pos', '2nd']},
          {text: '0', heads: ['1', 'later.pos', '1st']},
          {text: '2', heads: ['1', 'later.pos', '2nd']},
        ]);
      });

      testPage('choosing whole files again replaces the report and its messages', async () => {
        await choose({name: 'cut.pos', buffer: examples.first.buffer.subarray(0, 40)}, examples.second);
        const {shown: shownNow} = await assertSameAsNative(examples.first, examples.second, {saved: false});
        assert.equal(shownNow.messages, '');
        assert.equal(shownNow.status, '0');
        assert.deepEqual(shownNow.rows, valuesOfPlainReport(golden).rows);
      });
    });

    describe('dropped files', () => {
      // A synthetic drop: no driver can drop the system's files.
      const drop = (names, where) => ++inputs && driver.evaluate(([names, where]) => {
        const transfer = new DataTransfer();
        for (const name of names) transfer.items.add(new File([new Uint8Array(window.dropBytes)], name));
        const target = where.on ? document.getElementById(where.on) : document.body;
        const box = target.getBoundingClientRect();
        const x = where.x ?? box.left + box.width / 2;
        const y = where.y ?? box.top + box.height / 2;
        const seen = {};
        for (const type of ['dragenter', 'dragover', 'drop']) {
          target.dispatchEvent(new DragEvent(type, {
            dataTransfer: transfer, clientX: x, clientY: y, bubbles: true, cancelable: true,
          }));
          if (type === 'dragover') {
            seen.targets = ['first-picker', 'second-picker']
                .filter((id) => document.getElementById(id).classList.contains('drop-target'));
          }
        }
        seen.targetsAfter = document.querySelectorAll('.drop-target').length;
        return seen;
      }, [names, where]);
      const pickedNames = () => driver.evaluate(
          () => ['first', 'second'].map((id) => document.getElementById(id).files[0]?.name ?? null));

      before(async () => {
        await driver.evaluate((bytes) => {
          window.dropBytes = bytes;
        }, [...examples.second.buffer]);
      });

      testPage('two at once go in their order, the report as the command line gives it', async () => {
        const seen = await drop(['b-dropped.pos', 'a-dropped.pos'], {x: 5, y: 5});
        assert.deepEqual(seen, {targets: ['first-picker', 'second-picker'], targetsAfter: 0});
        const both = await shown('b-dropped.pos', 'a-dropped.pos');
        const later = examples.second.buffer;
        assert.deepEqual(
            both.rows,
            valuesOfPlainReport(runNative({name: 'b-dropped.pos', buffer: later},
                                          {name: 'a-dropped.pos', buffer: later}).stdout).rows);
        assert.deepEqual(await pickedNames(), ['b-dropped.pos', 'a-dropped.pos']);
      });

      testPage('one, side by side: on a picker or on its half of the page, shown as the target while dragged', async () => {
        await driver.setWindow(1000, 700);
        const width = await driver.evaluate(() => document.documentElement.clientWidth);
        assert.deepEqual(await drop(['on-second.pos'], {on: 'second-picker'}),
                         {targets: ['second-picker'], targetsAfter: 0});
        await shown('b-dropped.pos', 'on-second.pos');
        assert.deepEqual(await drop(['right-half.pos'], {x: width - 5, y: 400}),
                         {targets: ['second-picker'], targetsAfter: 0});
        await shown('b-dropped.pos', 'right-half.pos');
        assert.deepEqual(await drop(['left-half.pos'], {x: 5, y: 400}),
                         {targets: ['first-picker'], targetsAfter: 0});
        await shown('left-half.pos', 'right-half.pos');
        assert.deepEqual(await pickedNames(), ['left-half.pos', 'right-half.pos']);
      });

      testPage('one, the pickers one above the other: on the picker it was dropped on', async (t) => {
        await driver.setWindow(driver.narrowest, 800);
        try {
          assert.ok(await driver.evaluate(() => document.getElementById('first-picker').offsetTop <
                                                 document.getElementById('second-picker').offsetTop));
          // At a phone's width the second picker is on the left half too.
          assert.deepEqual(await drop(['on-second-narrow.pos'], {on: 'second-picker'}),
                           {targets: ['second-picker'], targetsAfter: 0});
          await shown('left-half.pos', 'on-second-narrow.pos');
          assert.deepEqual(await drop(['on-first-narrow.pos'], {on: 'first-picker'}),
                           {targets: ['first-picker'], targetsAfter: 0});
          await shown('on-first-narrow.pos', 'on-second-narrow.pos');
          // Beside both pickers, with both chosen: the page asks.
          assert.deepEqual(await drop(['elsewhere.pos'], {x: 5, y: 5}), {targets: [], targetsAfter: 0});
          assert.equal(await driver.evaluate(() => document.getElementById('note').textContent),
                       'Drop the file on the picker it is for.');
          assert.deepEqual(await pickedNames(), ['on-first-narrow.pos', 'on-second-narrow.pos']);
          if (driver.narrowest > 320) t.diagnostic(`${engine}: its window is no narrower than ${driver.narrowest} px`);
        } finally {
          await driver.setWindow(1280, 720);
        }
      });
    });

    describe('the page from the keyboard, and at any width', () => {
      testPage('Tab order, Space and Enter open each picker, Enter saves, focus shows', async () => {
        await choose(examples.first, examples.second);
        // A picker that opens is a click on its input: counted, and kept
        // from opening a window of its own.
        await driver.evaluate(() => {
          window.opened = [];
          window.stopOpening = (event) => {
            window.opened.push(event.target.id);
            event.preventDefault();
          };
          for (const id of ['first', 'second']) document.getElementById(id).addEventListener('click', window.stopOpening);
          document.getElementById('first').focus();
        });
        const focused = () => driver.evaluate(() => {
          const element = document.activeElement;
          return {
            id: element.id || element.getAttribute('aria-labelledby'),
            outline: getComputedStyle(element).outlineStyle,
          };
        });
        const order = [];
        for (let i = 0; i < 3; ++i) {
          await driver.press('Tab');
          order.push(await focused());
        }
        assert.deepEqual(order.map(({id}) => id), ['second', 'download', 'caption']);
        for (const {id, outline} of order) assert.notEqual(outline, 'none', `${id} shows no focus`);
        const opens = [];
        for (const id of ['first', 'second']) {
          for (const key of ['Space', 'Enter']) {
            await driver.evaluate((css) => {
              window.opened = [];
              document.getElementById(css).focus();
            }, id);
            await driver.press(key);
            opens.push(`${id} ${key}: ${(await driver.evaluate(() => window.opened)).join(' ') || 'not opened'}`);
          }
        }
        assert.deepEqual(opens, ['first Space: first', 'first Enter: first', 'second Space: second', 'second Enter: second']);
        await driver.evaluate(() => {
          for (const id of ['first', 'second']) document.getElementById(id).removeEventListener('click', window.stopOpening);
          document.getElementById('download').focus();
        });
        assert.deepEqual(await driver.download(() => driver.press('Enter')), golden);
      });

      testPage('at a phone\'s width, labels, headings and numbers on one line, the table inside the window', async (t) => {
        // A name of 60 characters with no space, a value wider than the
        // window.
        const long = `${'n'.repeat(56)}.pos`;
        const wide = {name: long, buffer: fixture('long-move')};
        await choose(examples.first, examples.second);
        await driver.setWindow(Math.max(390, driver.narrowest), 640);
        try {
          for (const files of [[examples.first, examples.second], [wide, examples.second]]) {
            await choose(...files);
            const layout = await driver.evaluate(() => {
              // The lines a cell's text takes: the distinct tops of its boxes.
              const lines = (cell) => {
                const range = document.createRange();
                range.selectNodeContents(cell);
                return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
              };
              const box = document.querySelector('.report');
              return {
                page: document.documentElement.scrollWidth,
                window: window.innerWidth,
                box: [box.scrollWidth, box.clientWidth],
                // Every heading but the files' names, which may wrap: a
                // name as short as the examples' takes its two columns
                // whole only in WebKit's wider window.
                wrapped: [...document.querySelectorAll('#fields th, #field-head, #point-head, ' +
                                                       '#board tr:nth-child(2) th, #board th[scope="row"], td:not(.text)')]
                    .filter((cell) => lines(cell) > 1).map((cell) => cell.textContent),
              };
            });
            assert.ok(layout.page <= layout.window, `${layout.page} px of page in ${layout.window} px`);
            assert.deepEqual(layout.wrapped, []);
            assert.ok(layout.box[0] <= layout.box[1], `the table's box scrolls: ${layout.box}`);
          }
          if (driver.narrowest > 390) t.diagnostic(`${engine}: tested at ${driver.narrowest} px, its narrowest window`);
        } finally {
          await driver.setWindow(1280, 720);
        }
      });

      testPage('the report fits the narrowest window and follows the colour scheme', async (t) => {
        await choose(examples.first, examples.second);
        await driver.setWindow(driver.narrowest, 640);
        try {
          const fit = await driver.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
          assert.ok(fit[0] <= fit[1], `${fit[0]} px of page in ${fit[1]} px`);
          if (driver.narrowest > 320) t.diagnostic(`${engine}: tested at ${fit[1]} px, its narrowest window`);
        } finally {
          await driver.setWindow(1280, 720);
        }
        const background = () => driver.evaluate(() => getComputedStyle(document.body).backgroundColor);
        const light = await background();
        const dark = await launch(engine, {dark: true});
        try {
          await dark.open(pageUrl);
          assert.notEqual(await dark.evaluate(() => getComputedStyle(document.body).backgroundColor), light);
        } finally {
          await dark.close();
        }
      });
    });

    describe('a file that ends early', () => {
      // Cut at every length, first file or second, whichever wording the
      // program gives: the page says and shows what the command line does.
      const cutAt = (side, length, options) => {
        const cut = {name: `cut-${length}.pos`, buffer: examples[side].buffer.subarray(0, length)};
        return side === 'first' ?
            assertSameAsNative(cut, examples.second, options) :
            assertSameAsNative(examples.first, cut, {keepFirst: length > 0, ...options});
      };
      for (const side of ['first', 'second']) {
        testPage(`the ${side} file cut at every length`, async () => {
          for (let length = 0; length < examples[side].buffer.length; ++length) {
            const {shown: shownNow, native} = await cutAt(side, length, {saved: false});
            assert.equal(native.status, 1);
            const known = [whole(examples.first.buffer.length), whole(examples.second.buffer.length)];
            const outcomes = ['reading', 'reading'];
            const cut = side === 'first' ? 0 : 1;
            known[cut] = length === 0 ? {known: kKnown.noBytes} : whole(length);
            outcomes[cut] = 'ended';
            const names = side === 'first' ? [`cut-${length}.pos`, 'later.pos'] : ['opening.pos', `cut-${length}.pos`];
            assert.deepEqual(said(shownNow), expectedSay(names, known, {native, outcomes}));
            // Only the report of a file read whole is the command line's.
            assert.equal(shownNow.saveShown, length > 0);
            assert.equal(shownNow.warning, 'Warning');
            const column = side === 'first' ? 1 : 2;
            // The last board point is always missing: "-" in the table.
            assert.deepEqual(shownNow.rows.at(-1).slice(2 * column - 1, 2 * column + 1), ['-', '-']);
            assert.deepEqual(shownNow.rows, valuesOfPlainReport(native.stdout).rows);
          }
        });
      }

      // Empty, in a short field, in a text, in the board: each message in
      // full, as the program words it. Where board point 14 starts, the
      // program says, as its layout has it.
      testPage('the saved report, as the command line writes it', async () => {
        const point = 'board point 14';
        const inBoard = examples.first.buffer.findIndex((byte, length) => runNative(
            {name: 'cut.pos', buffer: examples.first.buffer.subarray(0, length)}, examples.second)
            .stderr.endsWith(`before "${point}"\n`));
        assert.ok(inBoard > 0);
        const messages = {
          0: 'ends after 0 bytes, before "Version"',
          17: 'ends after 17 bytes, in "On roll"',
          40: 'ends after 40 bytes, in "Player 1"',
          [inBoard]: `ends after ${inBoard} bytes, before "${point}"`,
        };
        for (const [length, message] of Object.entries(messages)) {
          const {shown: shownNow} = await cutAt('first', Number(length), {saved: length !== '0'});
          assert.equal(shownNow.messages, `poscompare: cut-${length}.pos: ${message}\n`);
        }
      });
    });

    describe('the page is never stale', () => {
      testPage('one file chosen: the status names the one missing, and nothing can be saved', async () => {
        await openPage(pageUrl);
        // Before any file, nothing that looks like a result.
        const empty = await driver.evaluate(pageState);
        assert.deepEqual([empty.statusText, empty.tableShown, empty.warning], ['Choose two files.', false, null]);
        for (const [picker, missingOne] of [['#first', 'second'], ['#second', 'first']]) {
          await openPage(pageUrl);
          await setFiles(picker, [onDisk(examples.first)]);
          await driver.waitFor((text) => document.getElementById('status').textContent === text,
                               `Choose the ${missingOne} file.`);
          const state = await driver.evaluate(pageState);
          assert.deepEqual([state.rows, state.saveShown, state.status, state.tableShown], [[], false, null, false]);
        }
      });

      testPage('while new files are read, the old report and its link are gone', async () => {
        await choose(examples.first, examples.second);
        const slow = {name: 'slow.pos', buffer: fixture('long-text')};
        await failReads({size: slow.buffer.length, hang: true});
        try {
          await setFiles('#second', [onDisk(slow)]);
          const reading = await driver.waitFor(() => {
            const status = document.getElementById('status');
            return status.textContent === 'Reading the files\u2026' && {
              rows: document.querySelectorAll('#fields tr, #board tr').length,
              saveShown: !document.getElementById('save').hidden,
              tableShown: document.getElementById('result').getClientRects().length > 0,
              names: [...document.querySelectorAll('thead th')].map((head) => head.textContent),
            };
          });
          // Only the board's two heading rows are left, and not shown.
          assert.deepEqual(reading, {rows: 2, saveShown: false, tableShown: false,
                                     names: ['Field', 'First file', 'Second file']});
          await driver.evaluate(() => window.releaseRead());
          assert.equal((await shown('opening.pos', 'slow.pos')).status, '0');
        } finally {
          await driver.evaluate(() => window.readsAsBefore());
        }
      });

      testPage('a file chosen again in its picker after it changed is read again', async (t) => {
        await choose(examples.first, examples.second);
        const file = onDisk({name: 'changing.pos', buffer: examples.first.buffer});
        ++inputs;
        if (await driver.chooseInPicker('#second', [file]) === null) {
          --inputs;
          t.skip(`${engine}: its picker is a window of its own, out of the driver's reach`);
          return;
        }
        await shown('opening.pos', 'changing.pos');
        writeFileSync(file, examples.second.buffer);
        ++inputs;
        await driver.chooseInPicker('#second', [file]);
        const shownNow = await shown('opening.pos', 'changing.pos');
        assert.deepEqual(shownNow.rows,
                         valuesOfPlainReport(runNative(examples.first, {...examples.second, name: 'changing.pos'}).stdout).rows);
      });

      testPage('a module that cannot be loaded is said so, and stays said', async () => {
        const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-variant-'));
        try {
          await openPage(variantPage(dir, (module, page) =>
            `${module}\nloadPoscompare = () => ({ready: Promise.reject(new Error('refused'))});\n${page}`));
          await driver.waitFor(() => document.getElementById('status').textContent.startsWith('This browser'));
          await setFiles('#first', [onDisk(examples.first)]);
          await setFiles('#second', [onDisk(examples.second)]);
          await driver.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
          assert.equal(await driver.evaluate(() => document.getElementById('status').textContent),
                       'This browser cannot run the program: Error: refused');
        } finally {
          await openPage(pageUrl);
          rmSync(dir, {recursive: true, force: true});
        }
      });

      testPage('the module from a factory that gives a promise of it, as later emscripten makes', async () => {
        const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-variant-'));
        try {
          await openPage(variantPage(dir, (module, page) => `${module}
loadPoscompare = ((make) => () => {
  const made = make();
  const ready = made.ready;
  delete made.ready;
  return ready;
})(loadPoscompare);
${page}`));
          const shownNow = await choose(examples.first, examples.second);
          assert.equal(shownNow.status, '0');
          assert.deepEqual(shownNow.rows, valuesOfPlainReport(golden).rows);
        } finally {
          await openPage(pageUrl);
          rmSync(dir, {recursive: true, force: true});
        }
      });

      // The comparison gives no result when memory runs out, and the
      // module aborts when emscripten's allocator does.
      testPage('memory that runs out is said so, with no report and nothing to save', async () => {
        const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-variant-'));
        try {
          for (const runOut of ['() => 0', '() => { throw new WebAssembly.RuntimeError(\'Aborted(OOM)\'); }']) {
            await openPage(variantPage(dir, (module, page) => `${module}
loadPoscompare = ((make) => () => {
  const made = make();
  made.ready = made.ready.then((program) => {
    program._poscompare_compare = ${runOut};
    return program;
  });
  return made;
})(loadPoscompare);
${page}`));
            await setFiles('#first', [onDisk(examples.first)]);
            await setFiles('#second', [onDisk(examples.second)]);
            const status = await driver.waitFor(() => {
              const text = document.getElementById('status').textContent;
              return text.startsWith('This browser') && text;
            });
            assert.match(status, /^This browser cannot run the program: \S*Error: (the program ran out of memory|Aborted\(OOM\))$/);
            assert.deepEqual(await driver.evaluate(() => [document.getElementById('result').hidden,
                                                          document.getElementById('save').hidden]), [true, true]);
            assert.deepEqual(await driver.problems(), []);
          }
        } finally {
          await openPage(pageUrl);
          rmSync(dir, {recursive: true, force: true});
        }
      });
    });

    describe('a file that cannot be read', () => {
      // What the page says of a file that was chosen and is gone now, or
      // another in its place: that the browser would not read it, and no
      // command-line outcome, in every engine (Chromium says a removed file
      // is not found, as it says of one a folder replaced).
      const assertGone = (state, names) => {
        assert.deepEqual([state.rows, state.saveShown, state.tableShown, state.messages], [[], false, false, '']);
        refusedSay(state, names, 0);
        assert.ok(state.namesSaid.includes(names[0]));
      };

      // Removed, or a folder put in its place, after it was read.
      const gone = [
        {what: 'removed', name: 'gone.pos', change: (file) => rmSync(file)},
        {what: 'replaced by a folder', name: 'now-a-folder.pos', change: (file) => {
          rmSync(file);
          mkdirSync(file);
        }},
      ];
      for (const {what, name, change} of gone) {
        testPage(`one ${what} after it was read: that it changed or was removed, not the system's words`, async () => {
          await choose(examples.first, examples.second);
          const file = onDisk({name, buffer: examples.first.buffer});
          await setFiles('#first', [file]);
          await shown(name, 'later.pos');
          change(file);
          const second = `later-after-${name}`;
          await setFiles('#second', [onDisk({...examples.second, name: second})]);
          assertGone(await shown('First file', 'Second file'), [name, second]);
        });
      }

      testPage('one empty when chosen and written after: its bytes as now, or that it changed', async (t) => {
        const file = onDisk({name: 'empty-then.pos', buffer: Buffer.alloc(0)});
        utimesSync(file, new Date(Date.UTC(2020, 0, 2)), new Date(Date.UTC(2020, 0, 2)));
        await setFiles('#first', [file]);
        await setFiles('#second', [onDisk(examples.second)]);
        await shown('empty-then.pos', 'later.pos');
        writeFileSync(file, examples.first.buffer);
        await setFiles('#second', [onDisk({...examples.second, name: 'later-written.pos'})]);
        const state = await answered();
        t.diagnostic(`${engine}: a file empty when chosen and written after gives ${JSON.stringify(state.statusText)}`);
        if (engineGives('a file empty when chosen, written after', engine) === 'read') {
          const native = runNative({name: 'empty-then.pos', buffer: examples.first.buffer},
                                   {...examples.second, name: 'later-written.pos'});
          assert.deepEqual([state.messages, state.status], [native.stderr, String(native.status)]);
          assert.deepEqual(state.rows, valuesOfPlainReport(native.stdout).rows);
        } else {
          // WebKit sees that it changed; Chromium only that it fails now.
          assert.deepEqual([state.messages, state.saveShown, state.rows], ['', false, []]);
          refusedSay(state, ['empty-then.pos', 'later-written.pos'], 0,
                     {states: [kKnown.changedOrRemoved, kKnown.refusedEmpty]});
        }
      });

      testPage('one removed after it was chosen, before it was read: gone, not an empty file', async () => {
        await openPage(pageUrl);
        const file = onDisk({name: 'gone-unread.pos', buffer: examples.first.buffer});
        await setFiles('#first', [file]);
        await driver.waitFor(() => document.getElementById('status').textContent === 'Choose the second file.');
        rmSync(file);
        await setFiles('#second', [onDisk(examples.second)]);
        assertGone(await answered(), ['gone-unread.pos', 'later.pos']);
      });

      // Touched, or rewritten at the same size, after it was chosen: read
      // as it is now, or refused with no exit status and no message.
      testPage('one touched or rewritten at its size after it was chosen: read as now, or refused', async (t) => {
        const expected = engineGives('a file changed after it was chosen', engine);
        for (const [index, after] of [examples.first.buffer, examples.second.buffer].entries()) {
          const file = onDisk({name: 'touched.pos', buffer: examples.first.buffer});
          utimesSync(file, new Date(Date.UTC(2020, 0, 2)), new Date(Date.UTC(2020, 0, 2)));
          await setFiles('#first', [file]);
          await setFiles('#second', [onDisk(examples.second)]);
          await shown('touched.pos', 'later.pos');
          writeFileSync(file, after);
          utimesSync(file, new Date(Date.UTC(2021, 0, 2)), new Date(Date.UTC(2021, 0, 2)));
          const second = {...examples.second, name: `later-touched-${index}.pos`};
          await setFiles('#second', [onDisk(second)]);
          const state = await answered();
          t.diagnostic(`${engine}: a file ${index === 0 ? 'touched' : 'rewritten at its size'} gives ` +
                       JSON.stringify(state.statusText));
          if (expected === 'read') {
            const native = runNative({name: 'touched.pos', buffer: after}, second);
            assert.deepEqual([state.messages, state.status], [native.stderr, String(native.status)]);
            assert.deepEqual(state.rows, valuesOfPlainReport(native.stdout).rows);
          } else {
            assert.deepEqual([state.messages, state.status, state.saveShown, state.rows], ['', 'none', false, []]);
            refusedSay(state, ['touched.pos', second.name], 0);
          }
        }
      });

      // Chosen at one size, rewritten at another before the page reads it
      // again (as it does when the other file is chosen): each engine
      // either reads it whole as it is now, or refuses it, and the page
      // says it changed; never the report of a cut at the old size.
      const rewrites = [
        {what: 'grown', before: examples.first.buffer.subarray(0, 40), after: examples.first.buffer},
        {what: 'shrunk', before: examples.first.buffer, after: examples.first.buffer.subarray(0, 60)},
      ];
      testPage('one rewritten after it was chosen: its bytes as they are now, read whole, or that it changed', async (t) => {
        for (const [index, {what, before, after}] of rewrites.entries()) {
          const file = onDisk({name: 'rewritten.pos', buffer: before});
          // Times of their own, so that every engine sees the change.
          const stamp = (year) => utimesSync(file, new Date(Date.UTC(year, 0, 2)), new Date(Date.UTC(year, 0, 2)));
          stamp(2020);
          await setFiles('#first', [file]);
          await setFiles('#second', [onDisk(examples.second)]);
          const chosen = await shown('rewritten.pos', 'later.pos');
          assert.equal(chosen.messages, runNative({name: 'rewritten.pos', buffer: before}, examples.second).stderr);
          writeFileSync(file, after);
          stamp(2021);
          const second = {...examples.second, name: `later-${index}.pos`};
          await setFiles('#second', [onDisk(second)]);
          const state = await answered();
          if (state.rows.length > 0) {
            t.diagnostic(`${engine}: a file ${what} since it was chosen is read as it is now`);
            assert.equal(engineGives('a file changed after it was chosen', engine), 'read');
            const native = runNative({name: 'rewritten.pos', buffer: after}, second);
            assert.deepEqual([state.messages, state.status], [native.stderr, String(native.status)]);
            assert.deepEqual(state.rows, valuesOfPlainReport(native.stdout).rows);
          } else {
            t.diagnostic(`${engine}: a file ${what} since it was chosen is refused`);
            assert.equal(engineGives('a file changed after it was chosen', engine), 'refused');
            refusedSay(state, ['rewritten.pos', second.name], 0);
            assert.deepEqual([state.messages, state.status, state.saveShown, state.tableShown], ['', 'none', false, false]);
          }
        }
      });

      testPage('a system file the browser gives as empty: the answer for no bytes and a note, or that it refused it', async (t) => {
        const system = '/proc/version';
        if (!existsSync(system)) {
          t.skip(`${system} is not on this machine`);
          return;
        }
        // The command line reads it: not the answer for an empty file.
        const native = runNative({name: 'version', buffer: Buffer.alloc(0)}, examples.second);
        assert.equal(native.stderr, 'poscompare: version: ends after 0 bytes, before "Version"\n');
        const read = spawnSync(nativeProgram, [path.basename(system), path.join(root, 'examples/later.pos')],
                               {cwd: path.dirname(system)});
        assert.notEqual(read.stderr.toString(), native.stderr);
        await setFiles('#first', [system]);
        await setFiles('#second', [onDisk(examples.second)]);
        const state = await answered();
        assert.equal(state.saveShown, false);
        if (engineGives('a system file, /proc/version', engine) === 'refused') {
          // Firefox fails its read as it fails one of a file removed.
          t.diagnostic(`${engine}: ${system} is refused`);
          assert.deepEqual([state.messages, state.rows], ['', []]);
          assert.deepEqual(said(state), expectedSay(['version', 'later.pos'], [{known: kKnown.refusedEmpty}, whole()]));
          return;
        }
        assert.deepEqual(state.names, ['version', 'later.pos']);
        assert.equal(state.warning, 'Warning');
        assert.deepEqual([state.messages, state.status], [native.stderr, String(native.status)]);
        assert.deepEqual(state.rows, valuesOfPlainReport(native.stdout).rows);
        assert.deepEqual(said(state), expectedSay(['version', 'later.pos'], [{known: kKnown.noBytes}, whole()],
                                                  {native, outcomes: ['ended', 'reading']}));
        // A file read whole has no such note.
        assert.equal((await choose(examples.first, examples.second)).note, '');
      });

      // The browser stopped: what arrived is shown, and nothing of the
      // command line's, which reads the file itself.
      testPage('one that fails midway: what arrived, "-" after it, the browser\'s reason, no command-line outcome', async () => {
        const first = {name: 'failing.pos', buffer: fixture('long-text')};
        const reason = 'The file could not be read \u001b[2J';
        for (const at of [1, 40, 120]) {
          await failReads({size: first.buffer.length, at, reason});
          try {
            const shownNow = await choose(first, examples.second);
            const native = runNative({...first, buffer: first.buffer.subarray(0, at)}, examples.second);
            assert.deepEqual(said(shownNow), expectedSay(
                ['failing.pos', 'later.pos'],
                [{known: kKnown.refused, size: at, reason: 'The file could not be read \\e[2J'}, whole()],
                {native, outcomes: ['failed', 'reading']}));
            assert.deepEqual([shownNow.messages, shownNow.status, shownNow.saveShown, shownNow.note], ['', 'none', false, '']);
            assert.deepEqual(shownNow.rows, valuesOfPlainReport(native.stdout).rows);
          } finally {
            await driver.evaluate(() => window.readsAsBefore());
          }
        }
      });

      testPage('a folder: "Is a directory", status 1, and the report of nothing, as the command line gives', async (t) => {
        const native = runNative({name: 'folder', directory: true}, examples.second);
        assert.equal(native.stderr, 'poscompare: folder: Is a directory\n');
        // Dropped: the browser tells the page it is a folder.
        ++inputs;
        await driver.evaluate((bytes) => {
          window.dropBytes = bytes;
          window.realEntry = DataTransferItem.prototype.webkitGetAsEntry;
          DataTransferItem.prototype.webkitGetAsEntry = function entry() {
            return {isDirectory: this.getAsFile()?.name === 'folder'};
          };
          const transfer = new DataTransfer();
          transfer.items.add(new File([], 'folder'));
          transfer.items.add(new File([new Uint8Array(window.dropBytes)], 'later.pos'));
          document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
          DataTransferItem.prototype.webkitGetAsEntry = window.realEntry;
        }, [...examples.second.buffer]);
        const shownNow = await shown('folder', 'later.pos');
        assert.deepEqual([shownNow.messages, shownNow.status], [native.stderr, '1']);
        assert.deepEqual(shownNow.rows, valuesOfPlainReport(native.stdout).rows);
        assert.deepEqual(said(shownNow), expectedSay(
            ['folder', 'later.pos'], [{known: kKnown.system, reason: 'Is a directory'}, whole()],
            {native, outcomes: ['failed', 'reading']}));
        assert.deepEqual(await download(), native.stdout);
        const folder = path.join(files, 'folder');
        mkdirSync(folder, {recursive: true});
        // Dropped as a person drops it, where the driver can: the engine
        // says it is a folder.
        ++inputs;
        if (await driver.dropFiles([folder, onDisk(examples.second)]) === null) {
          --inputs;
          t.diagnostic(`${engine}: its driver drops no folder of the system`);
          assert.equal(engineGives('a folder dropped on the page', engine), null);
        } else {
          assert.equal(engineGives('a folder dropped on the page', engine), 'a folder');
          const real = await shown('folder', 'later.pos');
          assert.deepEqual([real.messages, real.status, real.saveShown], [native.stderr, '1', true]);
        }
        // Chosen in a picker: each engine's own way.
        try {
          await setFiles('#first', [folder]);
        } catch (error) {
          --inputs;
          t.diagnostic(`${engine}: its driver sets no folder in a file input: ${error.message.split('\n')[0]}`);
          assert.equal(engineGives('a folder in a picker', engine), null);
          return;
        }
        const picked = await answered();
        // WebKit hands the page a folder as a file of no bytes that it then
        // will not read: the page names a folder among what it may be.
        t.diagnostic(`${engine}: a folder in the picker gives ${JSON.stringify(picked.statusText)}`);
        assert.equal(engineGives('a folder in a picker', engine), 'refused');
        assert.deepEqual([picked.status, picked.saveShown, picked.messages], ['none', false, '']);
        assert.deepEqual(said(picked), expectedSay(['folder', 'later.pos'], [{known: kKnown.refusedEmpty}, whole()]));
        assert.match(picked.statusText, /\ba folder\b/);
      });
    });

    describe('files the page reads only up to the end of the board', () => {
      const cases = [
        {what: 'the longest complete file', bytes: fixture('longest'), behind: 'x'.repeat(5000), saved: true},
        {what: 'a short file', bytes: fixture('opening'), behind: '\u0000'.repeat(3000), saved: false},
      ];
      for (const {what, bytes, behind, saved} of cases) {
        testPage(`${what}, bytes behind its board`, async () => {
          const file = {name: 'behind.pos', buffer: Buffer.concat([bytes, Buffer.from(behind)])};
          const {shown: shownNow} = await assertSameAsNative(file, {name: 'alone.pos', buffer: bytes}, {saved});
          assert.equal(shownNow.status, '0');
        });
      }
    });

    describe('texts and names that would act on a terminal or a page', () => {
      const first = {name: '<script>alert(2)<script>.pos', buffer: fixture('markup')};
      const second = {name: '\u202ecod.pos\u001b[1m', buffer: fixture('empty-text')};

      testPage('are shown escaped, as text, and saved as stored', async () => {
        const {shown: shownNow, native} = await assertSameAsNative(first, second);
        assert.equal(shownNow.status, '0');
        assert.deepEqual(shownNow.names, [first.name, '\\xe2\\x80\\xaecod.pos\\e[1m']);
        const row = (label) => shownNow.rows.find((cells) => cells[0] === label).slice(1);
        assert.deepEqual(row('Player 1'), ['<img src=x onerror=alert(1)>', '']);
        assert.deepEqual(row('Player 2'), ['\\e]0;pwned\\x07\\e[2J', 'Bob']);
        assert.deepEqual(row('Last move'),
                         ['8/5\\xe2\\x80\\xae 6/5\\xe2\\x81\\xa6 \\xc2\\x9b31m\\x9b\\t\\n\\\\', '8/5 6/5']);
        // Saved as stored: the raw bytes, exactly as the command line writes them.
        assert.ok(native.stdout.includes(Buffer.from('\u001b]0;pwned\u0007')));
        // No text became an element, ran, or reached the title.
        assert.equal(shownNow.elements, examplesElements);
        assert.equal(shownNow.images, 0);
        assert.deepEqual(shownNow.alerts, []);
        assert.equal(shownNow.title, 'poscompare');
        for (const cells of [shownNow.names, ...shownNow.rows, [shownNow.caption]]) {
          for (const text of cells) {
            assert.doesNotMatch(text, kRawControls);
            assert.doesNotMatch(text, kBidiControls);
          }
        }
      });

      testPage('in a message, the name is escaped too', async () => {
        const cut = {name: '\u001b[31mred.pos', buffer: first.buffer.subarray(0, 40)};
        const shownNow = await choose(cut, examples.second);
        assert.equal(shownNow.status, '1');
        assert.equal(shownNow.messages, 'poscompare: \\e[31mred.pos: ends after 40 bytes, in "Player 1"\n');
      });
    });

    describe('accessibility', () => {
      // axe-core, evaluated through the driver: the page's policy refuses a
      // script element.
      const axeSource = readFileSync(path.join(root, 'node_modules/axe-core/axe.min.js'), 'utf8');
      const violations = async (on = driver) => {
        if (await on.evaluate(() => typeof window.axe === 'undefined')) {
          await on.evaluate(`() => { ${axeSource}\n; return true; }`);
        }
        return on.evaluate(async () => {
          const results = await window.axe.run(document, {resultTypes: ['violations']});
          return results.violations.map((violation) =>
            `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
        });
      };

      testPage('axe-core finds nothing in any state of the page', async (t) => {
        const states = {};
        await openPage(pageUrl);
        states['before any file'] = await violations();
        await setFiles('#first', [onDisk(examples.first)]);
        await driver.waitFor(() => document.getElementById('status').textContent === 'Choose the second file.');
        states['one file'] = await violations();
        await choose(null, examples.second, 'opening.pos');
        states['a report'] = await violations();
        await choose({name: 'cut.pos', buffer: examples.first.buffer.subarray(0, 40)}, examples.second);
        states['a status-1 report'] = await violations();
        await choose({name: 'empty.pos', buffer: Buffer.alloc(0)}, examples.second);
        states['a file of no bytes'] = await violations();
        await failReads({size: examples.first.buffer.length, hang: true});
        try {
          await setFiles('#first', [onDisk(examples.first)]);
          await driver.waitFor(() => document.getElementById('status').textContent.startsWith('Still waiting'));
          states['waiting on a file'] = await violations();
          await driver.evaluate(() => window.releaseRead());
          await shown('opening.pos', 'later.pos');
        } finally {
          await driver.evaluate(() => window.readsAsBefore());
        }
        await driver.setWindow(driver.narrowest, 640);
        try {
          states.narrow = await violations();
        } finally {
          await driver.setWindow(1280, 720);
        }
        const dark = await launch(engine, {dark: true});
        try {
          await dark.open(pageUrl);
          await dark.setFiles('#first', [onDisk(examples.first)]);
          await dark.setFiles('#second', [onDisk(examples.second)]);
          await dark.waitFor(() => document.getElementById('status').hasAttribute('data-status'));
          states.dark = await violations(dark);
        } finally {
          await dark.close();
        }
        t.diagnostic(`${engine}: axe-core ${Object.keys(states).length} states`);
        assert.deepEqual(states, Object.fromEntries(Object.keys(states).map((state) => [state, []])));
      });

      testPage('messages and notes are announced', async () => {
        const ids = ['status', 'command-line', 'messages-lead', 'messages', 'note', 'browser-note'];
        const live = await driver.evaluate((all) => all.map((id) => {
          const element = document.getElementById(id);
          return element.getAttribute('role') === 'status' || element.getAttribute('aria-live') === 'polite';
        }), ids);
        assert.deepEqual(live, ids.map(() => true));
      });
    });

    describe('requests and errors', () => {
      testPage('the page requested nothing but itself and logged no error', async (t) => {
        await choose(examples.first, examples.second);
        const requests = driver.requests();
        if (requests === null) {
          t.diagnostic(`${engine}: its driver sees no requests; the page's own resource list stands in`);
          assert.deepEqual(await driver.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name)), []);
        } else {
          assert.deepEqual([...new Set(requests)], [pageUrl]);
        }
        assert.deepEqual(await driver.problems(), []);
      });

      // Last: the refusals are logged as errors.
      testPage('the policy refuses a request from the page, should one be made', async (t) => {
        await openPage(pageUrl);
        const outcomes = await driver.evaluate(async () => {
          const tried = (promise) => promise.then(() => 'made', () => 'refused');
          const image = new Promise((resolve, reject) => {
            const element = new Image();
            element.onload = resolve;
            element.onerror = reject;
            element.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
          });
          const outcome = [
            await tried(fetch('data:text/plain,x')),
            await tried(fetch(location.href)),
            await tried(image),
          ];
          window.seenProblems = [];
          return outcome;
        });
        if (engine === 'firefox') {
          // Firefox's policy does not refuse a fetch of a file: URL; the
          // page makes none.
          t.diagnostic('firefox: its policy lets the page fetch a file: URL');
          assert.deepEqual(outcomes, ['refused', 'made', 'refused']);
        } else {
          assert.deepEqual(outcomes, ['refused', 'refused', 'refused']);
        }
        await openPage(pageUrl);
      });
    });

    describe('what the page knows of a file', () => {
      // The first bytes of `file`, as many as the command line reads of it
      // at most: /dev/zero never ends.
      const firstBytes = (file) => {
        const fd = openSync(file, 'r');
        try {
          const buffer = Buffer.alloc(65536);
          let size = 0;
          for (let got = 1; got > 0 && size < buffer.length; size += got)
            got = readSync(fd, buffer, size, buffer.length - size, null);
          return buffer.subarray(0, size);
        } finally {
          closeSync(fd);
        }
      };

      for (const [system, row] of [['/dev/zero', 'a device, /dev/zero'], ['/proc/version', 'a system file, /proc/version']]) {
        testPage(`${system}: the report of its bytes, or that the browser gave none and what that would mean`,
             {timeout: 60000}, async (t) => {
               if (!existsSync(system)) {
                 t.skip(`${system} is not on this machine`);
                 return;
               }
               const name = path.basename(system);
               await setFiles('#first', [system]);
               await setFiles('#second', [onDisk(examples.second)]);
               const state = await answered();
               const gives = state.rows.length === 0 ? 'refused' : state.rows[0][1] !== '-' ? 'read' : 'no bytes';
               t.diagnostic(`${engine}: ${system} gives ${gives}`);
               assert.equal(gives, engineGives(row, engine));
               if (gives === 'refused') {
                 assert.deepEqual(said(state), expectedSay([name, 'later.pos'], [{known: kKnown.refusedEmpty}, whole()]));
                 return;
               }
               assert.deepEqual(state.names, [name, 'later.pos']);
               if (gives === 'read') {
                 // As the command line reads it, saved as it writes it.
                 const native = runNative({name, buffer: firstBytes(system)}, examples.second);
                 assert.deepEqual([state.messages, state.status, state.lead], [native.stderr, String(native.status), '']);
                 assert.equal(state.saveShown, true);
                 assert.deepEqual(await download(), native.stdout);
                 return;
               }
               // What the command line says of an empty file of that name,
               // said only as what it says if the file is really empty;
               // nothing to save, since the command line may write more.
               const empty = runNative({name, buffer: Buffer.alloc(0)}, examples.second);
               assert.equal(empty.status, 1);
               assert.deepEqual([state.messages, state.status], [empty.stderr, '1']);
               assert.deepEqual(state.rows, valuesOfPlainReport(empty.stdout).rows);
               assert.deepEqual(said(state), expectedSay([name, 'later.pos'], [{known: kKnown.noBytes}, whole()],
                                                         {native: empty, outcomes: ['ended', 'reading']}));
               assert.deepEqual([state.warning, state.saveShown], ['Warning', false]);
               assert.deepEqual(state.namesSaid, [name, 'later.pos', name, name, name, 'later.pos']);
             });
      }

      // Ends a pipe that a reader waits on, as a writer that writes
      // nothing: opened, without waiting, once the reader is there (tried
      // for up to `ms`), and closed.
      const endPipe = async (pipe, ms = 10000) => {
        const end = Date.now() + ms;
        for (;;) {
          try {
            closeSync(openSync(pipe, constants.O_WRONLY | constants.O_NONBLOCK));
            return;
          } catch (error) {
            // ENXIO: no reader yet; ENOENT: no pipe.
            if (error.code !== 'ENXIO' || Date.now() > end) return;
          }
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      };

      testPage('a pipe a program writes a file into: its bytes, or none, as the engine gives them',
           {timeout: 60000}, async (t) => {
             const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-pipe-'));
             const pipe = path.join(dir, 'written.pos');
             let writer = null;
             try {
               assert.equal(spawnSync('mkfifo', [pipe]).status, 0);
               await setFiles('#second', [onDisk(examples.second)]);
               // Waits for a reader, then writes the file and ends.
               writer = spawn('sh', ['-c', 'exec cat -- "$0" > "$1"', path.join(root, 'examples/opening.pos'), pipe],
                              {stdio: 'ignore'});
               await setFiles('#first', [pipe]);
               const state = await answered();
               const gives = state.rows.length === 0 ? 'refused' : state.rows[0][1] !== '-' ? 'read' : 'no bytes';
               t.diagnostic(`${engine}: a pipe a program writes into gives ${gives}`);
               assert.equal(gives, engineGives('a pipe a program writes a file into', engine));
               if (gives === 'refused') {
                 assert.deepEqual(said(state), expectedSay(['written.pos', 'later.pos'],
                                                           [{known: kKnown.refusedEmpty}, whole()]));
               } else if (gives === 'read') {
                 const native = runNative({...examples.first, name: 'written.pos'}, examples.second);
                 assert.deepEqual([state.messages, state.status, state.saveShown], [native.stderr, '0', true]);
                 assert.deepEqual(state.rows, valuesOfPlainReport(native.stdout).rows);
               } else {
                 assert.equal(state.saveShown, false);
                 assert.equal(state.statusText, expectedSay(['written.pos', 'later.pos'], [{known: kKnown.noBytes}, whole()],
                                                            {native: runNative({name: 'written.pos', buffer: Buffer.alloc(0)},
                                                                               examples.second),
                                                             outcomes: ['ended', 'reading']}).statusText);
               }
             } finally {
               writer?.kill();
               rmSync(dir, {recursive: true, force: true});
             }
           });

      // Named to show that the page's own sentences name files as the
      // report does: a right-to-left override, and a backslash before
      // what would read as an escape.
      testPage('a pipe that never writes: the page says it is still waiting on it, and a later choice wins',
           {timeout: 90000}, async (t) => {
             const dir = mkdtempSync(path.join(tmpdir(), 'poscompare-pipe-'));
             const pipe = path.join(dir, 'r\u202egnp.pos');
             const other = {...examples.second, name: 'b\\x1b.pos'};
             try {
               assert.equal(spawnSync('mkfifo', [pipe]).status, 0);
               await openPage(pageUrl);
               await setFiles('#second', [onDisk(other)]);
               await setFiles('#first', [pipe]);
               // Within 10 s: the waiting is said, or there is an answer.
               const seen = await driver.evaluate(() => new Promise((resolve) => {
                 const end = Date.now() + 10000;
                 const look = () => {
                   const status = document.getElementById('status');
                   if (status.textContent.startsWith('Still waiting') || status.hasAttribute('data-status')) {
                     resolve({text: status.textContent, answered: status.hasAttribute('data-status'),
                              refused: status.dataset.status === 'none',
                              names: [...status.querySelectorAll('.name')].map((name) => name.textContent)});
                   } else if (Date.now() > end) {
                     resolve({text: status.textContent, answered: false});
                   } else {
                     setTimeout(look, 20);
                   }
                 };
                 look();
               }));
               t.diagnostic(`${engine}: a pipe that never writes gives ${JSON.stringify(seen.text)}`);
               const [pipeShown, otherShown] = ['r\\xe2\\x80\\xaegnp.pos', 'b\\\\x1b.pos'];
               assert.deepEqual([escapedName(path.basename(pipe)), escapedName(other.name)], [pipeShown, otherShown]);
               assert.doesNotMatch(seen.text, kBidiControls);
               const gives = seen.answered ? (seen.refused ? 'refused' : 'no bytes') : 'waits';
               assert.equal(gives, engineGives('a pipe no program writes to', engine));
               if (seen.answered) {
                 const native = seen.refused ? {} : {native: runNative({name: 'pipe', buffer: Buffer.alloc(0)}, other),
                                                     outcomes: ['ended', 'reading']};
                 assert.equal(seen.text, expectedSay([pipeShown, otherShown],
                                                     [{known: seen.refused ? kKnown.refusedEmpty : kKnown.noBytes}, whole()],
                                                     native).statusText);
                 assert.deepEqual(seen.names, [pipeShown, otherShown]);
               } else {
                 // Firefox's reading of the other file waits behind the pipe.
                 const names = seen.names.length === 1 ? pipeShown : `${pipeShown} and ${otherShown}`;
                 assert.equal(seen.text, `Still waiting on ${names}: a pipe or a device may never end. Choose ` +
                              'another file instead (some browsers read no file at all until it ends).');
                 assert.deepEqual(seen.names, [pipeShown, otherShown].slice(0, seen.names.length));
               }
               // Another file in its place: its report, and never the pipe's
               // once the pipe ends (in Firefox, only then is any file read).
               await driver.evaluate(() => {
                 const status = document.getElementById('status');
                 window.statusesSeen = [];
                 new MutationObserver(() => window.statusesSeen.push(status.textContent))
                     .observe(status, {childList: true, characterData: true, subtree: true});
               });
               await setFiles('#first', [onDisk(examples.first)]);
               if (!seen.answered) await endPipe(pipe);
               const state = await shown('opening.pos', other.name);
               assert.deepEqual([state.status, state.messages, state.lead], ['0', '', '']);
               assert.deepEqual(state.rows, valuesOfPlainReport(golden).rows);
               const statuses = await driver.evaluate(() => window.statusesSeen);
               assert.deepEqual(statuses.filter((text) => !text.startsWith('Still waiting')),
                                ['Reading the files\u2026', state.statusText]);
             } finally {
               await endPipe(pipe, 0);
               rmSync(dir, {recursive: true, force: true});
             }
           });
    });

    describe('at a phone\'s width', () => {
      // Every cell inside the window and whole; no box that hides anything
      // sideways; a line of a name or a text broken only between words or,
      // in a word too long for its cell, where the view marks it (after
      // ".", "-" or "/", or inside a long run with none of those); with
      // `strict`, only between words; a number never.
      // In the page, or in the page's copy in the frame `frame`.
      function fits([frame = null, strict = false] = []) {
        const document = frame === null ? window.document : window.document.querySelector(frame).contentDocument;
        const width = document.documentElement.clientWidth;
        const says = (element) => `${element.tagName.toLowerCase()} ${JSON.stringify(element.textContent)}`;
        const found = {outside: [], clipped: [], scrolls: [], badBreaks: []};
        for (const cell of document.querySelectorAll('th, td, caption')) {
          const box = cell.getBoundingClientRect();
          if (box.left < 0 || box.right > width) found.outside.push(`${says(cell)} ${box.left}..${box.right}`);
          if (cell.scrollWidth > cell.clientWidth) found.clipped.push(says(cell));
        }
        // A picker's own box, drawn by the browser, may cut a long name
        // (Firefox's does): the report names the file whole.
        for (const element of document.querySelectorAll(':root, body, body :not(input)')) {
          // Firefox rounds a row's two widths apart by a pixel.
          if (element.clientWidth > 0 && element.scrollWidth > element.clientWidth + 1)
            found.scrolls.push(`${says(element)} ${element.scrollWidth} > ${element.clientWidth}`);
        }
        // Where each line of a cell starts: the characters whose box is
        // lower than the one before.
        for (const cell of document.querySelectorAll('th, td, caption')) {
          const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
          let before = null;
          let text = '';
          for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
            const unbroken = node.parentElement.classList.contains('unbroken');
            const marked = (unbroken ? node.parentElement : node).previousSibling?.nodeName === 'WBR';
            for (let at = 0; at < node.length; ++at) {
              const range = document.createRange();
              range.setStart(node, at);
              range.setEnd(node, at + 1);
              const box = [...range.getClientRects()].find((rect) => rect.width > 0);
              const char = node.data[at];
              if (box === undefined) {
                text += char;
                continue;
              }
              if (before !== null && box.top > before.top + 1 && /\S/.test(char)) {
                const allowed = cell.tagName !== 'TD' || cell.classList.contains('text');
                const inWord = strict ? false : unbroken || (at === 0 && marked);
                if (!allowed || (!inWord && !/\s$/.test(text)))
                  found.badBreaks.push(`${says(cell)} before ${JSON.stringify(text.slice(-8) + char)}`);
              }
              before = box;
              text += char;
            }
          }
        }
        return found;
      }

      testPage('at a phone\'s width, every cell of the report inside the window, nothing hidden sideways',
           {timeout: 120000}, async (t) => {
             const width = Math.max(390, driver.narrowest);
             const long = (name) => {
               assert.equal(name.length, 40);
               return {...examples.first, name};
             };
             // The examples broken only between words; the longest texts a
             // file holds, and long names, where the view marks it too.
             const pairs = [
               [examples.first, examples.second],
               [long(`${'n'.repeat(36)}.pos`), examples.second],
               [long('money-game.2026-12-25.opening.move-3.pos'), examples.second],
               [long('the first game of the evening, moves.pos'), long('the second game of the evening moves.pos')],
               [{name: 'longest.pos', buffer: fixture('longest')}, {name: 'long-move.pos', buffer: fixture('long-move')}],
             ];
             await driver.setWindow(width, 800);
             try {
               for (const pair of pairs) {
                 const state = await choose(...pair);
                 assert.equal(state.status, '0');
                 const found = await driver.evaluate(fits, [null, pair[0] === examples.first]);
                 assert.deepEqual(found, {outside: [], clipped: [], scrolls: [], badBreaks: []},
                                  `${pair[0].name} at ${width} px`);
               }
               if (width > 390) t.diagnostic(`${engine}: tested at ${width} px, its narrowest window`);
             } finally {
               await driver.setWindow(1280, 720);
             }
           });

      // A window no narrower than 320 px, or, where the engine's window
      // cannot be so narrow, a frame of that width holding a copy of the
      // page as it stands, its script left out.
      testPage('at 320 px, every cell of the report inside the window and whole, the examples\' words too', async (t) => {
        const width = 320;
        for (const pair of [[examples.first, examples.second],
                            [{name: 'longest.pos', buffer: fixture('longest')}, {name: 'long-move.pos', buffer: fixture('long-move')}]]) {
          await choose(...pair);
          await fitsAt320(t, width, pair[0] === examples.first);
        }
      });
      const fitsAt320 = async (t, width, strict) => {
        const inFrame = driver.narrowest > width;
        try {
          if (inFrame) {
            await driver.evaluate((frameWidth) => new Promise((resolve) => {
              const copy = document.documentElement.cloneNode(true);
              for (const script of copy.querySelectorAll('script')) script.remove();
              const frame = document.createElement('iframe');
              frame.id = 'narrow';
              frame.title = 'the page at a narrow width';
              frame.style.cssText = `display: block; width: ${frameWidth}px; height: 800px; border: 0`;
              frame.addEventListener('load', () => resolve(), {once: true});
              frame.srcdoc = `<!DOCTYPE html>\n${copy.outerHTML}`;
              document.body.append(frame);
            }), width);
            t.diagnostic(`${engine}: tested in a frame ${width} px wide, its window being no narrower than ` +
                         `${driver.narrowest} px`);
          } else {
            await driver.setWindow(width, 800);
          }
          const frame = inFrame ? '#narrow' : null;
          assert.equal(await driver.evaluate((selector) => (selector === null ? window :
                                                            document.querySelector(selector).contentWindow).innerWidth,
                                             frame), width);
          assert.deepEqual(await driver.evaluate(fits, [frame, strict]), {outside: [], clipped: [], scrolls: [], badBreaks: []});
        } finally {
          if (inFrame) {
            await driver.evaluate(() => document.getElementById('narrow').remove());
          } else {
            await driver.setWindow(1280, 720);
          }
        }
      };
    });
  });
}
