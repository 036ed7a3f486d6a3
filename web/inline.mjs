// Puts the page together into one file: the style, the compiled module and
// the page's scripts inline, and a Content-Security-Policy that allows those
// two inline elements, by their hashes, and compiling WebAssembly, and
// nothing else: no request of any kind. The page's scripts go in one
// function of their own, in the order given, so that they share their
// names with each other and with nothing else. Scripts and style are
// minified by esbuild (its package folder ESBUILD, of the project's npm
// packages): the page ships without their comments, and the hashes are of
// what ships.
//
// usage: node inline.mjs ESBUILD PAGE.html PAGE.css MODULE.js OUT.html SCRIPT.js...
import {createHash} from 'node:crypto';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [esbuild, page, style, module, out, ...scripts] = process.argv.slice(2);
if (scripts.length === 0) {
  console.error(
      'usage: node inline.mjs ESBUILD PAGE.html PAGE.css MODULE.js OUT.html SCRIPT.js...');
  process.exit(2);
}
if (!existsSync(path.join(esbuild, 'package.json'))) {
  console.error(`inline.mjs: no esbuild in ${esbuild}: install the npm packages first ` +
                '(npm ci --ignore-scripts --no-audit --no-fund)');
  process.exit(1);
}
const {transformSync} = createRequire(import.meta.url)(path.resolve(esbuild));
const read = (file) => readFileSync(file, 'utf8');

const minified = (text, loader = 'js') =>
  transformSync(text, {loader, minify: true, legalComments: 'none', charset: 'utf8'}).code;
// The module, emscripten's glue and the program's bytes, then the page's
// own scripts.
const js = minified(read(module)) +
    minified(`(() => {\n'use strict';\n${scripts.map(read).join('\n')}})();\n`);
const css = minified(read(style), 'css');
// Inline, either would end its element early.
if (/<\/script|<!--/i.test(js) || /<\/style/i.test(css)) {
  console.error('inline.mjs: a script or style would end its element early');
  process.exit(1);
}
const hash = (text) =>
    `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(js)} 'wasm-unsafe-eval'`,
  `style-src ${hash(css)}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const html = read(page).split('@CSP@').join(policy);
const parts = html.split(/@STYLE@|@SCRIPT@/);
if (parts.length !== 3 || html.indexOf('@STYLE@') > html.indexOf('@SCRIPT@')) {
  console.error(`inline.mjs: ${page} needs @STYLE@, then @SCRIPT@, once each`);
  process.exit(1);
}
writeFileSync(out, parts[0] + css + parts[1] + js + parts[2]);
