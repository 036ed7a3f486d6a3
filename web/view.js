// The page's view: every element and event of the page. It renders what
// it is handed, and tells the controller what the user did through the
// callbacks it is bound to. Everything that comes from a file, the file
// names too, goes into the page as text only (textContent), as the
// program escaped it for a terminal. How the table shows its values (a
// missing one, a number) is decided here and in page.css alone.
/* exported makeView -- page.js calls it, in the one script web/inline.mjs joins */
function makeView(document) {
  const $ = (id) => document.getElementById(id);
  const inputs = [$('first'), $('second')];
  const pickers = [$('first-picker'), $('second-picker')];
  let downloadUrl = null;

  const kMissing = '-';
  const shownValue = (value, which = 0) => {
    if (value.missing) return kMissing;
    return value.text ?? String(value.numbers[which]);
  };

  // A text from a file, or a name, that may wrap: between words and, in a
  // word longer than kLongRun characters, also after `.`, `-` and `/`, and
  // anywhere in a run of more than kLongRun characters with none of those
  // (class "unbroken", in page.css). A shorter word stays whole: a name, a
  // move, as wide as a phone.
  const kLongRun = 11;
  function setText(element, text) {
    const parts = [];
    const add = (piece) => {
      if (piece.trimEnd().length <= kLongRun) {
        parts.push(document.createTextNode(piece));
        return;
      }
      const run = document.createElement('span');
      run.className = 'unbroken';
      run.textContent = piece;
      parts.push(run);
    };
    for (const word of text.split(/(?<=\s)/)) {
      if (word.trimEnd().length <= kLongRun) {
        add(word);
        continue;
      }
      word.split(/(?<=[./-])/).forEach((piece, at) => {
        if (at > 0) parts.push(document.createElement('wbr'));
        add(piece);
      });
    }
    element.replaceChildren(...parts);
  }

  function cell(tag, text, attributes = {}, wraps = false) {
    const element = document.createElement(tag);
    if (wraps) {
      setText(element, text);
    } else {
      element.textContent = text;
    }
    for (const [key, value] of Object.entries(attributes))
      element.setAttribute(key, value);
    return element;
  }

  // A sentence of the page's own: its parts, each a string or, as
  // {name}, a file's name as the program shows it, set apart as a name.
  function say(element, parts) {
    element.replaceChildren(...parts.map((part) => {
      if (typeof part === 'string') return document.createTextNode(part);
      const name = document.createElement('code');
      name.className = 'name';
      setText(name, part.name);
      return name;
    }));
  }

  // The names as a list in a sentence's parts: "A" or "A and B".
  const listed = (names) => names.flatMap((name, at) => (at === 0 ? [{name}] : [' and ', {name}]));

  function setNames(first, second) {
    for (const head of document.querySelectorAll('.first-name'))
      setText(head, first);
    for (const head of document.querySelectorAll('.second-name'))
      setText(head, second);
  }

  // The board's two heading rows stay; the rest is the report's.
  function clearRows() {
    $('fields').replaceChildren();
    const board = $('board');
    board.replaceChildren(board.rows[0], board.rows[1]);
  }

  function setDownload(bytes, name = null) {
    const link = $('download');
    if (downloadUrl !== null) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    $('save').hidden = bytes === null;
    if (bytes === null) {
      link.setAttribute('href', '#');
      return;
    }
    downloadUrl = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.setAttribute('href', downloadUrl);
    link.setAttribute('download', name);
  }

  // The status line, and the exit status it states (`data-status`): null
  // while there is no result, 'none' for a result that states none.
  function showStatus(status, parts) {
    const element = $('status');
    say(element, typeof parts === 'string' ? [parts] : parts);
    if (status === null) {
      element.removeAttribute('data-status');
    } else {
      element.dataset.status = String(status);
    }
  }

  // No table before there is a report: nothing that looks like a result.
  function clearReport() {
    setNames('First file', 'Second file');
    $('caption').textContent = 'Report';
    clearRows();
    $('result').hidden = true;
    setDownload(null);
    say($('command-line'), []);
  }

  // The command line's messages, what they hold true for, and the page's
  // note about files the browser did not hand over whole, marked as a
  // warning when there are messages or a note.
  function showTrouble(messages, lead = [], note = []) {
    say($('messages-lead'), lead);
    $('messages').textContent = messages;
    say($('browser-note'), note);
    const shown = messages !== '' || note.length > 0;
    $('warning-label').textContent = shown ? 'Warning' : '';
    $('trouble').classList.toggle('shown', shown);
  }

  // The table from the report's rows: the two names, then a row for each
  // field and each board point. Each value cell names its headers: its
  // row's, its file's and, on the board, which of the point's values.
  function showRows(names, rows) {
    setNames(names[0], names[1]);
    say($('caption'), ['Report: ', {name: names[0]}, ' (first) and ', {name: names[1]}, ' (second)']);
    clearRows();
    $('result').hidden = false;
    rows.forEach(({kind, point, label, values: [first, second]}, index) => {
      const row = document.createElement('tr');
      if (kind !== 'board point') {
        const id = `field-${index}`;
        // A text wraps; a number or a missing value never does.
        const wraps = first.text !== undefined || second.text !== undefined;
        row.append(cell('th', label, {scope: 'row', id}),
                   cell('td', shownValue(first), {colspan: 2, headers: `${id} first-head`,
                                                  ...(wraps && {class: 'text'})}, wraps),
                   cell('td', shownValue(second), {colspan: 2, class: wraps ? 'second text' : 'second',
                                                   headers: `${id} second-head`}, wraps));
        $('fields').append(row);
      } else {
        const id = `point-${point}`;
        const value = (text, file, which, extra = {}) =>
            cell('td', text, {
              headers: `${id} board-${file}-head ${file}-value-${which}`,
              ...extra,
            });
        row.append(cell('th', String(point), {scope: 'row', id}),
                   value(shownValue(first, 0), 'first', 1), value(shownValue(first, 1), 'first', 2),
                   value(shownValue(second, 0), 'second', 1, {class: 'second'}),
                   value(shownValue(second, 1), 'second', 2));
        $('board').append(row);
      }
    });
  }

  // Where a drag or a drop is, as the controller needs it: how many files
  // are dragged (the browser tells how many, not which), the picker it is
  // on (-1: none) and, where the pickers stand side by side, the half of
  // the page it is on (0 or 1; else null).
  function place(event) {
    const sideBySide = pickers[0].offsetTop === pickers[1].offsetTop;
    return {
      count: event.dataTransfer.items.length,
      on: pickers.findIndex((picker) => picker.contains(event.target)),
      half: sideBySide ? Number(event.clientX >= document.documentElement.clientWidth / 2) : null,
    };
  }

  return {
    // Nothing of an earlier pair stays: no report, no messages.
    clearResult() {
      clearReport();
      showTrouble('');
    },

    // Which file is still missing: 'first', 'second', 'both', or 'none'
    // while the two are read.
    showChoosing(missing) {
      showStatus(null, {
        none: 'Reading the files\u2026',
        first: 'Choose the first file.',
        second: 'Choose the second file.',
        both: 'Choose two files.',
      }[missing]);
    },

    // A comparison's result, as the model gives it, and the verdict on it
    // (verdict.js): its table, its sentences, and the report to save.
    showResult({asStored, names, rows}, verdict) {
      if (rows.length === 0) {
        clearReport();
      } else {
        showRows(names, rows);
      }
      setDownload(verdict.save === null ? null : asStored, verdict.save?.name);
      showTrouble(verdict.messages, verdict.messagesLead, verdict.causes);
      showStatus(verdict.status ?? 'none', verdict.sentences.flatMap((parts, at) => (at === 0 ? parts : [' ', ...parts])));
      say($('command-line'), verdict.commandLine ?? []);
    },

    // The files, by name as the program shows it, whose reads have given
    // nothing for a while.
    showWaiting(names) {
      showStatus(null, ['Still waiting on ', ...listed(names), ': a pipe or a device may never end. Choose ' +
                        'another file instead (some browsers read no file at all until it ends).']);
    },

    showLoadFailure(error) {
      showStatus(null, `This browser cannot run the program: ${error}`);
    },

    // After a choice or a drop: nothing, or that a dropped file found no
    // picker, or how many files came when only two are compared.
    showNote({unplaced = false, dropped = 0} = {}) {
      $('note').textContent = unplaced ? 'Drop the file on the picker it is for.' :
          dropped > 2 ? `${dropped} files were dropped: the first two are compared.` : '';
    },

    // handler(index, file): a file chosen in picker `index` (0 or 1), or
    // null when it was emptied. A file chosen again, changed since or not,
    // is a new choice: the picker is emptied as it opens, so that the same
    // choice is a change too, and given its files back when it is
    // cancelled.
    bindChoose(handler) {
      inputs.forEach((input, index) => {
        let before = null;
        input.addEventListener('click', () => {
          before = input.files;
          input.value = '';
        });
        input.addEventListener('cancel', () => {
          if (before !== null) input.files = before;
          before = null;
        });
        input.addEventListener('change', () => {
          before = null;
          handler(index, input.files[0] ?? null);
        });
      });
    },

    // handler(place) while files are dragged over the page, and
    // handler(null) once they leave it; place() says where.
    bindDrag(handler) {
      document.addEventListener('dragover', (event) => {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
        handler(place(event));
      });
      document.addEventListener('dragleave', (event) => {
        if (event.relatedTarget === null) handler(null);
      });
    },

    // handler(dropped, place): the files dropped on the page, each {file,
    // directory}, in the browser's order, and where (place()).
    bindDrop(handler) {
      document.addEventListener('drop', (event) => {
        event.preventDefault();
        const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
        const dropped = items.map((item) => ({
          file: item.getAsFile(),
          directory: Boolean(item.webkitGetAsEntry?.()?.isDirectory),
        })).filter(({file}) => file !== null);
        handler(dropped, place(event));
      });
    },

    // Shows `file` in picker `index`, as if it had been chosen there.
    showChosen(index, file) {
      const transfer = new DataTransfer();
      transfer.items.add(file);
      inputs[index].files = transfer.files;
    },

    // The file in each picker, or null: those the browser kept, say.
    chosenFiles: () => inputs.map((input) => input.files[0] ?? null),

    // The pickers, by index, that a drag would go to.
    showDropTargets(targets) {
      pickers.forEach((picker, index) =>
        picker.classList.toggle('drop-target', targets.includes(index)));
    },
  };
}
