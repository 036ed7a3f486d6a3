// One small way to drive a page in each browser engine, all from Debian's
// packages: Chromium through playwright-core, Firefox ESR through
// puppeteer-core over WebDriver BiDi, WebKitGTK through WebKitWebDriver
// under xvfb-run, spoken to as plain W3C WebDriver. The page's tests and
// the benchmark use only what is here.
//
// A driver has:
//   engine, version     'chromium', 'firefox' or 'webkit', and the browser's
//   narrowest           the narrowest window it can make, in CSS pixels
//   open(url)           loads the page and starts watching it
//   newTab()            a new tab in place of the one open(), whose
//                       engine has seen no page yet, open() loading in it
//   evaluate(fn, ...a)  runs fn(...a) in the page (fn may be async) and
//                       gives its result, which must survive JSON
//   waitFor(fn, ...a)   evaluates fn(...a) until it is truthy, and gives it
//   setFiles(sel, paths) sets a file input's files ([] clears it)
//   chooseInPicker(sel, paths)  clicks the file input and picks the files
//                       in the picker it opens; null where the engine's
//                       driver cannot see a picker
//   dropFiles(paths)    drops the system's files (folders too) near the
//                       page's top left corner, as a person would; null
//                       where the engine's driver cannot
//   click(sel), press(key)  a mouse click; a key ('Tab', 'Enter', 'Space')
//                       pressed on the focused element
//   setWindow(w, h)     the page's viewport size, as near as the engine can
//   download(trigger)   runs trigger() and gives the bytes it saved;
//                       savedName, then, the name it saved them under
//   problems()          errors the page logged or threw since open()
//   requests()          the URLs it requested, or null where the engine
//                       cannot tell
//   crashed(), restart()  whether the browser dropped its WebDriver
//                       connection to the page because the page crashed;
//                       a new connection to the same browser
//   close()
import {spawn} from 'node:child_process';
import {accessSync, constants, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import path from 'node:path';

export const engines = ['chromium', 'firefox', 'webkit'];

function onPath(names) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  return null;
}

const miniBrowser = () => ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
    .map((dir) => path.join(dir, 'webkit2gtk-4.1/MiniBrowser'))
    .find((file) => existsSync(file)) ?? null;

// Where each engine's browser is, or null when this machine has none.
export function browserOf(engine) {
  switch (engine) {
    case 'chromium':
      return process.env.CHROMIUM ?? onPath(['chromium', 'chromium-browser']);
    case 'firefox':
      return process.env.FIREFOX ?? onPath(['firefox-esr', 'firefox']);
    case 'webkit':
      return onPath(['WebKitWebDriver']) && onPath(['xvfb-run']) && miniBrowser();
    default:
      throw new Error(`no engine ${engine}`);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Errors the page itself sees: they reach every engine's driver this way,
// WebKit's too, which has no console channel for automation. Installed once
// the page has loaded, with a stand-in for alert() that records what a text
// would do should it ever run as script.
function watchPage() {
  window.seenProblems = [];
  window.alerts = [];
  window.alert = (text) => window.alerts.push(String(text));
  window.addEventListener('error', (event) => window.seenProblems.push(`error: ${event.message}`));
  window.addEventListener('unhandledrejection',
                          (event) => window.seenProblems.push(`unhandled rejection: ${event.reason}`));
  document.addEventListener('securitypolicyviolation',
                            (event) => window.seenProblems.push(`refused by the policy: ${event.blockedURI}`));
}

// Evaluates `fn` until it gives something truthy, in the page, so that a
// wait costs one call to the browser.
const waiting = (fn, timeout) => `async (...args) => {
  const check = ${fn};
  const end = Date.now() + ${timeout};
  for (;;) {
    const value = await check(...args);
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + ${JSON.stringify(String(fn))});
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}`;

class Driver {
  constructor(engine, version) {
    this.engine = engine;
    this.version = version;
    this.narrowest = 320;
    this.seen = [];
  }

  waitFor(fn, ...args) {
    return this.evaluate(waiting(fn, 20000), ...args);
  }

  async open(url) {
    this.seen = [];
    await this.load(url);
    await this.evaluate(watchPage);
  }

  // Whether the browser dropped its WebDriver connection to the page
  // because the page crashed; restart() then makes a new one. Only
  // WebKit's driver can tell.
  async crashed() {
    return false;
  }

  async problems() {
    return [...this.seen, ...await this.evaluate(() => window.seenProblems)];
  }

  // The first file to appear whole in `dir` once trigger() has run,
  // taken away again so that the next save has the same name.
  async savedIn(dir, trigger) {
    const files = () => readdirSync(dir, {withFileTypes: true})
        .filter((entry) => entry.isFile() && !entry.name.startsWith('.')).map((entry) => entry.name);
    for (const name of files()) rmSync(path.join(dir, name), {force: true});
    await trigger();
    const end = Date.now() + 20000;
    for (;;) {
      const names = files();
      const done = names.filter((name) => !/\.part$|\.download$/.test(name));
      if (done.length > 0 && names.length === done.length) {
        const file = path.join(dir, done[0]);
        const size = statSync(file).size;
        await sleep(20);
        if (statSync(file).size === size) {
          const bytes = readFileSync(file);
          this.savedName = done[0];
          rmSync(file, {force: true});
          return bytes;
        }
      }
      if (Date.now() > end) throw new Error(`nothing was saved in ${dir}`);
      await sleep(10);
    }
  }
}

// The browsers run in a UTF-8 locale, as on a user's desktop: in the C
// locale they cannot name a file whose name is not ASCII.
const browserEnv = (extra = {}) => ({...process.env, LC_ALL: 'C.UTF-8', ...extra});

class ChromiumDriver extends Driver {
  static async launch(executable, {dark}) {
    const {chromium} = await import('playwright-core');
    const browser = await chromium.launch({
      executablePath: executable,
      env: browserEnv(),
      // Running as root, Chromium has no sandbox to start.
      chromiumSandbox: process.getuid?.() !== 0,
      args: [
        '--headless', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--disable-quic',
      ],
    });
    const driver = new ChromiumDriver('chromium', browser.version());
    driver.browser = browser;
    driver.context = await browser.newContext({acceptDownloads: true, colorScheme: dark ? 'dark' : 'light'});
    driver.urls = [];
    await driver.newTab();
    return driver;
  }
  async newTab() {
    const old = this.page;
    this.page = await this.context.newPage();
    this.page.on('request', (request) => this.urls.push(request.url()));
    this.page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning')
        this.seen.push(`console ${message.type()}: ${message.text()}`);
    });
    this.page.on('pageerror', (error) => this.seen.push(`page error: ${error.message}`));
    await old?.close();
  }
  load(url) {
    this.urls = [];
    return this.page.goto(url);
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(`(${fn})(...${JSON.stringify(args)})`);
  }
  setFiles(selector, paths) {
    return this.page.setInputFiles(selector, paths);
  }
  async chooseInPicker(selector, paths) {
    const [chooser] = await Promise.all([this.page.waitForEvent('filechooser'), this.page.click(selector)]);
    await chooser.setFiles(paths);
  }
  async dropFiles(paths) {
    const session = await this.context.newCDPSession(this.page);
    try {
      const data = {items: [], files: paths, dragOperationsMask: 1};
      for (const type of ['dragEnter', 'dragOver', 'drop'])
        await session.send('Input.dispatchDragEvent', {type, x: 5, y: 5, data});
    } finally {
      await session.detach();
    }
  }
  click(selector) {
    return this.page.click(selector);
  }
  press(key) {
    return this.page.keyboard.press(key);
  }
  setWindow(width, height) {
    return this.page.setViewportSize({width, height});
  }
  async download(trigger) {
    const [saved] = await Promise.all([this.page.waitForEvent('download'), trigger()]);
    this.savedName = saved.suggestedFilename();
    return readFileSync(await saved.path());
  }
  requests() {
    return this.urls;
  }
  close() {
    return this.browser.close();
  }
}

class FirefoxDriver extends Driver {
  static async launch(executable, {dark}) {
    const {default: puppeteer} = await import('puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: executable,
      env: browserEnv(),
      headless: true,
      // 0 dark, 1 light: Firefox has no way to change it once running.
      extraPrefsFirefox: {
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
        // The downloads panel that opens on a save would take the focus.
        'browser.download.alwaysOpenPanel': false,
      },
    });
    const driver = new FirefoxDriver('firefox', await browser.version());
    driver.browser = browser;
    driver.downloads = mkdtempSync(path.join(tmpdir(), 'poscompare-firefox-'));
    driver.context = await browser.createBrowserContext({
      downloadBehavior: {policy: 'allow', downloadPath: driver.downloads},
    });
    await driver.newTab();
    return driver;
  }
  async newTab() {
    const old = this.page;
    this.page = await this.context.newPage();
    this.page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn')
        this.seen.push(`console ${message.type()}: ${message.text()}`);
    });
    this.page.on('pageerror', (error) => this.seen.push(`page error: ${error.message}`));
    await old?.close();
  }
  load(url) {
    return this.page.goto(url);
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(`(${fn})(...${JSON.stringify(args)})`);
  }
  async setFiles(selector, paths) {
    const input = await this.page.$(selector);
    if (paths.length > 0) {
      // Firefox takes files of the names the input holds for the same
      // choice, and tells the page it was cancelled: emptied first, as the
      // page empties a picker that opens, it is a new choice.
      await this.evaluate((css) => {
        document.querySelector(css).value = '';
      }, selector);
      await input.uploadFile(...paths);
    } else {
      // uploadFile() with no file empties the input but tells the page
      // nothing; a person who empties a picker gives it a change.
      await input.uploadFile();
      await this.evaluate((css) => document.querySelector(css).dispatchEvent(new Event('change')), selector);
    }
  }
  async chooseInPicker(selector, paths) {
    const [chooser] = await Promise.all([this.page.waitForFileChooser(), this.page.click(selector)]);
    await chooser.accept(paths);
  }
  dropFiles() {
    return null;  // BiDi drops no files of the system
  }
  click(selector) {
    return this.page.click(selector);
  }
  press(key) {
    return this.page.keyboard.press(key === 'Space' ? ' ' : key);
  }
  setWindow(width, height) {
    return this.page.setViewport({width, height});
  }
  download(trigger) {
    return this.savedIn(this.downloads, trigger);
  }
  requests() {
    return null;  // BiDi reports no network events for file: pages
  }
  async close() {
    await this.browser.close();
    rmSync(this.downloads, {recursive: true, force: true});
  }
}

const freePort = () => new Promise((resolve, reject) => {
  const server = createServer();
  server.unref();
  server.on('error', reject);
  server.listen(0, '127.0.0.1', () => {
    const {port} = server.address();
    server.close(() => resolve(port));
  });
});

const kKeys = {Tab: '\uE004', Enter: '\uE007', Space: '\uE00D'};

class WebKitDriver extends Driver {
  static async launch(binary, {dark}) {
    // WebKit saves downloads in $HOME, whatever else it is told.
    const home = mkdtempSync(path.join(tmpdir(), 'poscompare-webkit-'));
    const port = await freePort();
    const server = spawn('xvfb-run', [
      '-a', '-s', '-screen 0 1280x1024x24 -nolisten tcp',
      'WebKitWebDriver', `--port=${port}`, '--host=127.0.0.1',
    ], {env: browserEnv({HOME: home}), stdio: 'ignore', detached: true});
    const driver = new WebKitDriver('webkit', '');
    driver.narrowest = 447;  // MiniBrowser's window is no narrower
    driver.server = server;
    driver.home = home;
    driver.base = `http://127.0.0.1:${port}`;
    const end = Date.now() + 30000;
    for (;;) {
      try {
        if ((await driver.call('GET', '/status')).ready) break;
      } catch {
        // not listening yet
      }
      if (Date.now() > end) throw new Error('WebKitWebDriver did not start');
      await sleep(50);
    }
    driver.browserOptions = {binary, args: ['--automation', ...(dark ? ['--dark-mode'] : [])]};
    await driver.startSession();
    return driver;
  }
  async startSession() {
    const session = await this.call('POST', '/session', {
      capabilities: {alwaysMatch: {browserName: 'MiniBrowser', 'webkitgtk:browserOptions': this.browserOptions}},
    });
    this.version = session.capabilities.browserVersion;
    this.session = `/session/${session.sessionId}`;
    await this.call('POST', `${this.session}/timeouts`, {script: 60000});
  }
  // WebKitWebDriver drops the connection (a WebDriver "session") to a page
  // that crashed or hung, and says so.
  async crashed() {
    try {
      await this.call('GET', `${this.session}/url`);
      return false;
    } catch (error) {
      return /page crash or hang/.test(error.message);
    }
  }
  async restart() {
    try {
      await this.call('DELETE', this.session);
    } catch {
      // ended with its page already
    }
    await this.startSession();
  }
  async call(method, where, body) {
    const response = await fetch(this.base + where, {
      method,
      headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${where}: ${answer.value?.message ?? response.status}`);
    return answer.value;
  }
  async newTab() {
    const {handle} = await this.call('POST', `${this.session}/window/new`, {type: 'tab'});
    await this.call('DELETE', `${this.session}/window`);
    await this.call('POST', `${this.session}/window`, {handle});
  }
  load(url) {
    return this.call('POST', `${this.session}/url`, {url});
  }
  async evaluate(fn, ...args) {
    const answer = await this.call('POST', `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        const args = Array.prototype.slice.call(arguments, 0, -1);
        Promise.resolve().then(() => (${fn})(...args)).then(
            (value) => done({value: value === undefined ? null : value}),
            (error) => done({error: String(error && error.stack || error)}));`,
      args,
    });
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer.value;
  }
  async element(selector) {
    const found = await this.call('POST', `${this.session}/element`, {using: 'css selector', value: selector});
    return `${this.session}/element/${Object.values(found)[0]}`;
  }
  async setFiles(selector, paths) {
    const element = await this.element(selector);
    if (paths.length > 0) {
      await this.call('POST', `${element}/value`, {text: paths.join('\n')});
    } else {
      await this.call('POST', `${element}/clear`, {});
      await this.evaluate((css) => document.querySelector(css).dispatchEvent(new Event('change')), selector);
    }
  }
  chooseInPicker() {
    return null;  // the picker is a window of its own, out of the driver's reach
  }
  dropFiles() {
    return null;  // WebDriver drops no files of the system
  }
  async click(selector) {
    await this.call('POST', `${await this.element(selector)}/click`, {});
  }
  async press(key) {
    const value = kKeys[key];
    if (value === undefined) throw new Error(`no key ${key}`);
    await this.call('POST', `${this.session}/actions`, {
      actions: [{type: 'key', id: 'keyboard', actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]}],
    });
    await this.call('DELETE', `${this.session}/actions`);
  }
  async setWindow(width, height) {
    // The window's frame around the page is what the engine says it is.
    const inner = await this.evaluate(() => [window.outerWidth - window.innerWidth,
                                             window.outerHeight - window.innerHeight]);
    await this.call('POST', `${this.session}/window/rect`,
                    {width: Math.max(width, this.narrowest) + inner[0], height: height + inner[1]});
  }
  download(trigger) {
    return this.savedIn(this.home, trigger);
  }
  requests() {
    return null;  // WebKitWebDriver reports no network events
  }
  async close() {
    try {
      await this.call('DELETE', this.session);
    } finally {
      try {
        process.kill(-this.server.pid, 'SIGTERM');
      } catch {
        // gone already
      }
      rmSync(this.home, {recursive: true, force: true});
    }
  }
}

// A driver for `engine`, or null when this machine has no such browser.
export async function launch(engine, {dark = false} = {}) {
  const browser = browserOf(engine);
  if (browser === null) return null;
  const kind = {chromium: ChromiumDriver, firefox: FirefoxDriver, webkit: WebKitDriver}[engine];
  return kind.launch(browser, {dark});
}
