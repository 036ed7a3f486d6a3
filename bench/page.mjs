// The page's speed in each browser engine, the median of 20 each, in one
// run: the cost of opening it from disk, over that of a blank page opened
// from disk beside it (the two in turn, each in a new tab, from the start
// of its navigation to its load event, which the page's script, compiling
// the module from the page's own bytes, holds back), and from the second
// file chosen to the report's table in the page, measured in the page
// itself (the change event's time to the status that follows the table).
// The page's size first. Printed, not asserted: one frame, 16 ms, is the
// bound to stay under. An engine whose browser is not on this machine is
// said so and skipped. Other builds of the page, named after RUNS, are
// measured beside it in the same run, in turn with it, each figure of each
// page on a line of its own: an old build against a new one, say.
//
// usage: node bench/page.mjs [RUNS [PAGE...]]   (default 20)
// Needs the page built (build-web/poscompare.html, or POSCOMPARE_PAGE) and
// the project's npm packages installed; bench/page does both.
import {mkdtempSync, copyFileSync, mkdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {engines, launch} from '../tests/web/drivers.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pagePaths = [process.env.POSCOMPARE_PAGE ?? path.join(root, 'build-web/poscompare.html'), ...process.argv.slice(3)]
    .map((page) => path.resolve(page));
const runs = Number(process.argv[2] ?? 20);
const scratch = mkdtempSync(path.join(tmpdir(), 'poscompare-bench-page-'));
const blankPath = path.join(scratch, 'blank.html');
writeFileSync(blankPath, '<!DOCTYPE html>\n<html lang="en"><title>blank</title></html>\n');
const blank = pathToFileURL(blankPath).href;

// A copy of an example in a folder of its own: each choice is a new file.
let copies = 0;
const copyOf = (name) => {
  const dir = path.join(scratch, String(++copies));
  mkdirSync(dir);
  copyFileSync(path.join(root, 'examples', name), path.join(dir, name));
  return path.join(dir, name);
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// From the start of the navigation to `url`, in a new tab, to its load
// event, in ms.
async function opening(driver, url) {
  await driver.newTab();
  await driver.open(url);
  return driver.waitFor(() => performance.getEntriesByType('navigation')[0]?.loadEventStart);
}

const figures = (values) => `${median(values).toFixed(1)} ms (least ${Math.min(...values).toFixed(1)}, ` +
                            `most ${Math.max(...values).toFixed(1)})`;

const named = (pagePath) => path.relative(root, pagePath);
try {
  for (const pagePath of pagePaths) {
    console.log(`page: ${named(pagePath)}, ${statSync(pagePath).size.toLocaleString('en')} bytes`);
  }
  for (const engine of engines) {
    const driver = await launch(engine);
    if (driver === null) {
      console.log(`page, ${engine}: no browser on this machine, not measured`);
      continue;
    }
    try {
      // The blank page and each page in turn, the first of each a warm-up.
      const opened = pagePaths.map(() => ({blank: [], page: [], over: []}));
      for (let run = 0; run <= runs; ++run) {
        for (const [index, pagePath] of pagePaths.entries()) {
          const times = {blank: await opening(driver, blank), page: await opening(driver, pathToFileURL(pagePath).href)};
          if (run === 0) continue;
          opened[index].blank.push(times.blank);
          opened[index].page.push(times.page);
          opened[index].over.push(times.page - times.blank);
        }
      }
      for (const [index, pagePath] of pagePaths.entries()) {
        const {blank: blanks, page: pages, over} = opened[index];
        console.log(`page ${named(pagePath)}, ${engine} ${driver.version}: opened from disk, over a blank page, ` +
                    `median of ${runs}: ${figures(over)}; the page ${median(pages).toFixed(1)} ms, ` +
                    `the blank page ${median(blanks).toFixed(1)} ms`);
      }
      for (const pagePath of pagePaths) await chosenToTable(driver, engine, pagePath);
    } finally {
      await driver.close();
    }
  }
} finally {
  rmSync(scratch, {recursive: true, force: true});
}

// From the second file chosen to the table, `runs` times and a warm-up.
async function chosenToTable(driver, engine, pagePath) {
  await driver.open(pathToFileURL(pagePath).href);
  await driver.evaluate(() => {
    const status = document.getElementById('status');
    window.timings = [];
    // Before the page's own listener: from the moment the page is told.
    document.addEventListener('change', (event) => {
      if (event.target.id === 'second') window.chosenAt = performance.now();
    }, true);
    new MutationObserver(() => {
      if (status.hasAttribute('data-status')) window.timings.push(performance.now() - window.chosenAt);
    }).observe(status, {attributes: true, attributeFilter: ['data-status']});
  });
  await driver.setFiles('#first', [copyOf('opening.pos')]);
  for (let run = 0; run <= runs; ++run) {
    await driver.setFiles('#second', [copyOf('later.pos')]);
    await driver.waitFor((count) => window.timings.length >= count, run + 1);
  }
  // One report for each run, the first of them a warm-up.
  const timings = (await driver.evaluate(() => window.timings)).slice(1);
  console.log(`page ${named(pagePath)}, ${engine} ${driver.version}: second file chosen to table, ` +
              `median of ${timings.length}: ${figures(timings)}; one frame is 16 ms`);
}
