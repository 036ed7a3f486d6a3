// The page's view: renders what it is handed, and nothing else. Everything
// that comes from a file, the file names too, goes into the page as text
// only (textContent), as the program escaped it for a terminal. How the
// table shows its values (a missing one, a number) is decided here and in
// page.css alone.
/* exported makeView -- page.js calls it, in the one script web/inline.mjs joins */
function makeView(document) {
  const $ = (id) => document.getElementById(id);
  const pickers = [$('first-picker'), $('second-picker')];
  let downloadUrl = null;

  const kMissing = '-';
  const shownValue = (value, which = 0) => {
    if (value.missing) return kMissing;
    return value.text ?? String(value.numbers[which]);
  };

  function cell(tag, text, attributes = {}) {
    const element = document.createElement(tag);
    element.textContent = text;
    for (const [key, value] of Object.entries(attributes))
      element.setAttribute(key, value);
    return element;
  }

  function setNames(first, second) {
    for (const head of document.querySelectorAll('.first-name'))
      head.textContent = first;
    for (const head of document.querySelectorAll('.second-name'))
      head.textContent = second;
  }

  // The board's two heading rows stay; the rest is the report's.
  function clearRows() {
    $('fields').replaceChildren();
    const board = $('board');
    board.replaceChildren(board.rows[0], board.rows[1]);
  }

  function setDownload(bytes) {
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
  }

  function showStatus(status, text) {
    const element = $('status');
    element.textContent = text;
    if (status === null) {
      element.removeAttribute('data-status');
    } else {
      element.dataset.status = String(status);
    }
  }

  function clearReport() {
    setNames('First file', 'Second file');
    $('caption').textContent = 'Report';
    clearRows();
    setDownload(null);
  }

  // The table from the report's rows: the two names, then a row for each
  // field and each board point. Each value cell names its headers: its
  // row's, its file's and, on the board, which of the point's values.
  function showRows(names, rows) {
    setNames(names[0], names[1]);
    $('caption').textContent = `Report: ${names[0]} (first) and ${names[1]} (second)`;
    clearRows();
    rows.forEach(({kind, point, label, values: [first, second]}, index) => {
      const row = document.createElement('tr');
      if (kind !== 'board point') {
        const id = `field-${index}`;
        row.append(cell('th', label, {scope: 'row', id}),
                   cell('td', shownValue(first), {colspan: 2, headers: `${id} first-head`}),
                   cell('td', shownValue(second), {colspan: 2, class: 'second',
                                                   headers: `${id} second-head`}));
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

  return {
    // Nothing of an earlier pair stays: no report, no messages.
    clearResult() {
      clearReport();
      $('messages').textContent = '';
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

    // A comparison's result, as the model gives it.
    showResult({status, asStored, messages, names, rows}) {
      if (rows.length === 0) {
        clearReport();
      } else {
        showRows(names, rows);
      }
      $('messages').textContent = messages;
      setDownload(rows.length > 0 ? asStored : null);
      showStatus(status,
                 status === 0 ?
                     'Status 0: both files are complete.' :
                     `Status ${status}: see the messages below.`);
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

    // The pickers, by index, that a drag would go to.
    showDropTargets(targets) {
      pickers.forEach((picker, index) =>
        picker.classList.toggle('drop-target', targets.includes(index)));
    },
  };
}
