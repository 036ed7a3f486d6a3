// The page's verdict (web/verdict.js) in Node.js, without a browser: every
// state of files.js, alone and paired, against the sentences, the status,
// the messages and the Save it gives; and the saved report's name.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {kKnown, statusText, textOf, verdictOf} from './verdict.mjs';

// A result of the program for two files: its rows, each file's values
// missing from row `cut[file]` on (Infinity: none missing).
const kRows = [
  {kind: 'short field', label: 'Version'},
  {kind: 'counted text', label: 'Player 1'},
  {kind: 'board point', point: 0},
  {kind: 'board point', point: 1},
];
function resultOf({names = ['a.pos', 'b.pos'], outcomes = ['reading', 'reading'], status = 0, messages = '',
  cut = [Infinity, Infinity], rows = kRows} = {}) {
  return {
    names, outcomes, status, messages,
    rows: rows.map((row, index) => ({...row, values: cut.map((from) => ({missing: index >= from}))})),
  };
}

// What the page knows of one file in each state, and what the program
// gives for it: its outcome, and the row its values stop at.
const kStates = {
  'whole': {known: {known: kKnown.whole, reason: null, size: 153}, outcome: 'reading', cut: Infinity},
  'system': {known: {known: kKnown.system, reason: 'Is a directory', size: 0}, outcome: 'failed', cut: 0},
  'no bytes': {known: {known: kKnown.noBytes, reason: null, size: 0}, outcome: 'ended', cut: 0},
  'refused': {known: {known: kKnown.refused, reason: 'network error', size: 40}, outcome: 'failed', cut: 1},
  'changed': {known: {known: kKnown.changed, reason: 'changed', size: 0}, outcome: 'not opened', cut: 0},
  'changed or removed': {known: {known: kKnown.changedOrRemoved, reason: 'gone', size: 0}, outcome: 'not opened', cut: 0},
  'refused when empty': {known: {known: kKnown.refusedEmpty, reason: 'gone', size: 0}, outcome: 'not opened', cut: 0},
};
const kRefusals = ['refused', 'changed', 'changed or removed', 'refused when empty'];
const kChangedSince = ['changed', 'changed or removed', 'refused when empty'];

describe('the verdict on each state of a file, alone and paired', () => {
  test('every state of files.js has a case', () => {
    assert.deepEqual(Object.values(kKnown).sort(), Object.values(kStates).map(({known}) => known.known).sort());
  });

  for (const [firstState, first] of Object.entries(kStates)) {
    for (const [secondState, second] of Object.entries(kStates)) {
      test(`${firstState} and ${secondState}`, () => {
        const pair = [first, second];
        const opened = pair.every(({outcome}) => outcome !== 'not opened');
        const status = pair.every(({outcome}) => outcome === 'reading') ? 0 : 1;
        const result = resultOf({
          outcomes: pair.map(({outcome}) => outcome), status, messages: status === 0 ? '' : 'poscompare: trouble\n',
          cut: pair.map(({cut}) => cut), rows: opened ? kRows : [],
        });
        const verdict = verdictOf(result, pair.map(({known}) => known));
        const states = [firstState, secondState];
        const text = statusText(verdict);
        assert.deepEqual(verdict.files, pair.map(({known}) => known.known));
        assert.doesNotMatch(textOf(verdict.sentences[0]), /exit status|command line/);
        for (const [file, name] of result.names.entries()) {
          if (states[file] !== 'whole' || status !== 0) assert.ok(text.includes(name), `${text} names ${name}`);
          if (kChangedSince.includes(states[file])) {
            assert.match(text, new RegExp(`${name}[^.]*changed[^.]* after it was chosen\\. (If so, c|C)hoose it again\\.`));
          }
        }
        const commandLine = textOf(verdict.commandLine);
        if (states.some((state) => kRefusals.includes(state))) {
          // Nothing of the command line's is known.
          assert.deepEqual([verdict.status, verdict.messages, verdict.save, verdict.causes], [null, '', null, []]);
          assert.match(commandLine, /^Only the poscompare command line can tell what it gives for /);
          assert.doesNotMatch(text + commandLine, /exit status/);
        } else if (states.includes('no bytes')) {
          // Only if it is really empty.
          assert.deepEqual([verdict.status, verdict.messages, verdict.save], [status, result.messages, null]);
          assert.match(commandLine, /really empty: the same, with exit status 1\.$/);
          assert.match(textOf(verdict.causes), /really empty, or (be )?a folder, /);
        } else {
          assert.deepEqual([verdict.status, verdict.messages], [status, result.messages]);
          assert.deepEqual(verdict.save, {name: 'poscompare-a-b.txt'});
          assert.match(commandLine, new RegExp(`with exit status ${status}`));
        }
      });
    }
  }
});

describe('the verdict in words', () => {
  const whole = kStates.whole.known;
  const cases = [
    {what: 'two files read to their end', result: {}, known: [whole, whole],
      sentences: 'Both files were read to their end: the table sets them side by side.',
      commandLine: 'For the poscompare command line: the same report, with exit status 0, all went well.'},
    {what: 'a file cut in a text', result: {outcomes: ['ended', 'reading'], status: 1, messages: 'm\n', cut: [1, Infinity]},
      known: [{...whole, size: 40}, whole],
      sentences: 'a.pos ends early, after 40 bytes. From \u201cPlayer 1\u201d on, its cells show \u201c-\u201d: values ' +
                 'it does not hold. b.pos was read to its end.',
      commandLine: 'For the poscompare command line: the same report and messages, with exit status 1.'},
    {what: 'a file cut in the board', result: {outcomes: ['reading', 'ended'], status: 1, messages: 'm\n', cut: [Infinity, 3]},
      known: [whole, {...whole, size: 1}],
      sentences: 'a.pos was read to its end. b.pos ends early, after 1 byte. From board point 1 on, its cells show ' +
                 '\u201c-\u201d: values it does not hold.'},
    {what: 'a folder dropped', result: {outcomes: ['failed', 'reading'], status: 1, messages: 'm\n', cut: [0, Infinity]},
      known: [kStates.system.known, whole],
      sentences: 'a.pos could not be read to its end: \u201cIs a directory\u201d. From \u201cVersion\u201d on, its cells ' +
                 'show \u201c-\u201d: values it does not hold. b.pos was read to its end.'},
    {what: 'no bytes of both', result: {outcomes: ['ended', 'ended'], status: 1, messages: 'm\n', cut: [0, 0]},
      known: [kStates['no bytes'].known, kStates['no bytes'].known],
      sentences: 'The browser gave no bytes of a.pos, so the table shows it as an empty file: its cells show \u201c-\u201d. ' +
                 'The browser gave no bytes of b.pos, so the table shows it as an empty file: its cells show \u201c-\u201d.',
      commandLine: 'For the poscompare command line, if a.pos and b.pos are really empty: the same, with exit status 1.',
      causes: 'a.pos and b.pos may be really empty, or a folder, a device, a system file, a pipe or a file removed since ' +
              'it was chosen: a browser gives no bytes of those, and only the poscompare command line reads them.',
      messagesLead: 'If a.pos and b.pos are really empty, the command line says:'},
    {what: 'one stopped midway, one of no bytes',
      result: {outcomes: ['failed', 'ended'], status: 1, messages: 'm\n', cut: [1, 0]},
      known: [kStates.refused.known, kStates['no bytes'].known],
      sentences: 'The browser stopped reading a.pos after 40 bytes, saying \u201cnetwork error\u201d. The browser gave no ' +
                 'bytes of b.pos. The table shows what the browser gave; \u201c-\u201d marks a value it did not.',
      commandLine: 'Only the poscompare command line can tell what it gives for a.pos.'},
    {what: 'one empty when chosen, then refused', result: {outcomes: ['not opened', 'reading'], status: 1, rows: []},
      known: [kStates['refused when empty'].known, whole],
      sentences: 'The browser gave no bytes of a.pos and then would not read it: it may be a folder, a device, a system ' +
                 'file or a pipe, or have changed or been removed after it was chosen. If so, choose it again. b.pos was ' +
                 'read to its end.'},
  ];
  for (const {what, result, known, ...expected} of cases) {
    test(what, () => {
      const verdict = verdictOf(resultOf(result), known);
      const said = {
        sentences: statusText(verdict), commandLine: textOf(verdict.commandLine),
        causes: textOf(verdict.causes), messagesLead: textOf(verdict.messagesLead),
      };
      for (const [key, text] of Object.entries(expected)) assert.equal(said[key], text, key);
    });
  }
});

describe('the saved report\'s name', () => {
  const whole = kStates.whole.known;
  const saved = (names) => verdictOf(resultOf({names}), [whole, whole]).save.name;
  const cases = [
    [['opening.pos', 'later.pos'], 'poscompare-opening-later.txt'],
    [['game', 'match.2026.pos'], 'poscompare-game-match.2026.txt'],
    // What Windows forbids, and what reads as a path anywhere.
    [['a<b>c:d"e.pos', 'f/g\\h|i?j*k.pos'], 'poscompare-a_b_c_d_e-f_g_h_i_j_k.txt'],
    [['\\e[31mred.pos', '\u00e9t\u00e9.pos'], 'poscompare-_e[31mred-\u00e9t\u00e9.txt'],
    // Windows' reserved names, and names of dots and spaces only.
    [['CON', 'nul.pos'], 'poscompare-CON-nul.txt'],
    [['..', ' .pos'], 'poscompare-_-_.txt'],
    [['.hidden', 'end. .pos'], 'poscompare-_hidden-end_.txt'],
  ];
  for (const [names, name] of cases) {
    test(`${JSON.stringify(names)}: ${name}`, () => assert.equal(saved(names), name));
  }

  test('a long name is cut to fit every system\'s 255 bytes', () => {
    for (const char of ['n', '\u00e9', '\u{1F3B2}']) {
      const name = saved([`${char.repeat(300)}.pos`, `${char.repeat(300)}.pos`]);
      assert.ok(Buffer.byteLength(name) <= 255, `${Buffer.byteLength(name)} bytes`);
      assert.match(name, new RegExp(`^poscompare-(${char})+-(${char})+\\.txt$`, 'u'));
    }
  });
});
