// The page's verdict on a comparison: from what is known of the two files
// (files.js) and the program's result (model.js), everything the page says
// of it, in order, and whether the report can be saved. Plain words come
// first; what the command line would give comes after, apart, for those
// who use it. Nothing here touches the page: the view renders the verdict,
// and the verdict's cases run in Node.js (tests/web/verdict_test.mjs).
/* exported verdictOf, textOf */
/* global kKnown -- from files.js, in the same script */

// A sentence's parts: strings and, as {name}, a file's name as the program
// shows it. Its text, names as they are.
const textOf = (parts) => parts.map((part) => (typeof part === 'string' ? part : part.name)).join('');

function verdictOf({status, messages, names, outcomes, rows}, known) {
  const kMissing = '\u201c-\u201d';
  const listed = (files) => files.flatMap((file, at) => (at === 0 ? [{name: names[file]}] : [' and ', {name: names[file]}]));
  const is = (...states) => [0, 1].filter((file) => states.includes(known[file].known));
  const bytes = (size) => `${size} byte${size === 1 ? '' : 's'}`;

  // Where a file's values stop, in the table's words.
  const firstMissing = (file) => {
    const row = rows.find(({values}) => values[file].missing);
    if (row === undefined) return null;
    return row.kind === 'board point' ? `board point ${row.point}` : `\u201c${row.label}\u201d`;
  };
  const fromThere = (file) => {
    const where = firstMissing(file);
    return where === null ? '' : ` From ${where} on, its cells show ${kMissing}: values it does not hold.`;
  };
  const because = (file, fallback) =>
    (known[file].reason === null ? fallback : `: \u201c${known[file].reason}\u201d.`);

  // How far the program read a file the browser gave whole.
  const outcome = (file) => {
    const name = {name: names[file]};
    switch (outcomes[file]) {
      case 'ended':
        return [name, ` ends early, after ${bytes(known[file].size)}.${fromThere(file)}`];
      case 'failed':
        return [name, ` could not be read to its end${because(file, ': the message below says why.')}${fromThere(file)}`];
      case 'not opened':
        return [name, ` could not be opened${because(file, ': the message below says why.')}`];
      default:
        return [name, ' was read to its end.'];
    }
  };

  // Why the browser did not hand over a file whole.
  const unread = (file) => {
    const name = {name: names[file]};
    const again = ' after it was chosen. Choose it again.';
    switch (known[file].known) {
      case kKnown.changed:
        return ['The browser would not read ', name, `: it changed${again}`];
      case kKnown.changedOrRemoved:
        return ['The browser would not read ', name, `: it changed or was removed${again}`];
      case kKnown.refusedEmpty:
        return ['The browser gave no bytes of ', name, ' and then would not read it: it may be a folder, a device, ' +
                'a system file or a pipe, or have changed or been removed after it was chosen. If so, choose it again.'];
      case kKnown.refused:
        return ['The browser stopped reading ', name, ` after ${bytes(known[file].size)}, saying ` +
                `\u201c${known[file].reason}\u201d.`];
      default:
        return ['The browser gave no bytes of ', name, '.'];
    }
  };

  const verdict = {
    files: known.map(({known: state}) => state),
    sentences: [],
    commandLine: null,
    status: null,
    messages: '',
    messagesLead: [],
    causes: [],
    save: null,
  };
  const refused = is(kKnown.refused, kKnown.changed, kKnown.changedOrRemoved, kKnown.refusedEmpty);
  const empty = is(kKnown.noBytes);

  if (refused.length > 0) {
    // Of a file the browser would not hand over, nothing is known of what
    // the command line gives: no status, no message, nothing to save.
    // A file handed over whole was read to its end, whatever the program
    // made of it behind the refused one.
    verdict.sentences = [0, 1].map((file) => {
      if (refused.includes(file) || empty.includes(file)) return unread(file);
      return known[file].known === kKnown.whole ? [{name: names[file]}, ' was read to its end.'] : outcome(file);
    });
    if (rows.length > 0) {
      verdict.sentences.push([`The table shows what the browser gave; ${kMissing} marks a value it did not.`]);
    }
    verdict.commandLine = ['Only the poscompare command line can tell what it gives for ', ...listed(refused), '.'];
    return verdict;
  }

  verdict.status = status;
  verdict.messages = messages;
  const them = listed(empty);
  const one = empty.length === 1;
  if (empty.length > 0) {
    // What the command line gives is known only if such a file is really
    // empty: said so, and nothing saved that it may not write.
    verdict.sentences = [0, 1].map((file) => (empty.includes(file) ?
      ['The browser gave no bytes of ', {name: names[file]}, `, so the table shows it as an empty file: its cells ` +
       `show ${kMissing}.`] :
      outcome(file)));
    verdict.causes = [...them, ` may be really empty, or ${one ? 'be ' : ''}a folder, a device, a system file, a pipe ` +
                      'or a file removed since it was chosen: a browser gives no bytes of those, and only the ' +
                      'poscompare command line reads them.'];
    verdict.messagesLead = ['If ', ...them, ` ${one ? 'is' : 'are'} really empty, the command line says:`];
    verdict.commandLine = ['For the poscompare command line, if ', ...them, ` ${one ? 'is' : 'are'} really empty: ` +
                           `the same, with exit status ${status}.`];
    return verdict;
  }

  // The command line's own result: its report can be saved.
  const whole = outcomes.every((said) => said === 'reading');
  if (whole) {
    verdict.sentences = [[status === 0 ? 'Both files were read to their end: the table sets them side by side.' :
                                         'The report could not be made whole: the message below says why.']];
  } else {
    verdict.sentences = [0, 1].map(outcome);
  }
  verdict.commandLine = [`For the poscompare command line: the same report${messages === '' ? '' : ' and messages'}, ` +
                         `with exit status ${status}${status === 0 ? ', all went well' : ''}.`];
  if (rows.length > 0) verdict.save = {name: savedName(names)};
  return verdict;
}

// The saved report's name, after the two files' names: `poscompare`, then
// each name less its last extension, joined by `-`, then `.txt`. Whatever a
// system forbids or reads as a path (Windows' `<>:"/\|?*`, a control
// character, a space or a dot at either end of a part) is `_`, and the
// leading `poscompare` keeps it clear of Windows' reserved names; each part
// at most 100 bytes of UTF-8, within every system's 255.
function savedName(names) {
  const kLongestPart = 100;
  const encoder = new TextEncoder();
  const part = (name) => {
    // eslint-disable-next-line no-control-regex -- the control characters no file name may hold
    const safe = name.replace(/(?<=.)\.[^.]*$/, '').replace(/[<>:"/\\|?*\u0000-\u001f\u007f]|^[\s.]+|[\s.]+$/g, '_');
    let cut = '';
    for (const char of safe) {
      if (encoder.encode(cut + char).length > kLongestPart) break;
      cut += char;
    }
    return cut || '_';
  };
  return `poscompare-${part(names[0])}-${part(names[1])}.txt`;
}
