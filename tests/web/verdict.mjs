// The page's verdict (web/verdict.js), with files.js's states, loaded into
// Node.js as the page joins them, in a context of their own: for its own
// cases (verdict_test.mjs) and for the sentences the browser cases expect.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const page = vm.runInNewContext(
    `${['files.js', 'verdict.js'].map((file) => readFileSync(path.join(root, 'web', file), 'utf8')).join('\n')}
({kKnown, verdictOf, textOf});`, {TextEncoder});

export const {kKnown, textOf} = page;
// As plain data of this context.
export const verdictOf = (result, known) => JSON.parse(JSON.stringify(page.verdictOf(result, known)));
// The status line's text, as the view joins the sentences.
export const statusText = (verdict) => verdict.sentences.map(textOf).join(' ');
