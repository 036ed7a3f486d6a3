'use strict';
// The page: two files in, the program's report out. Everything that comes
// from a file, the file names too, goes into the page as text only
// (textContent), and only as the program escapes it for a terminal.
(() => {
  const $ = (id) => document.getElementById(id);
  const inputs = [$('first'), $('second')];
  const pickers = [$('first-picker'), $('second-picker')];
  const chosen = [null, null];  // {file, directory} for each picker
  let program = null;
  let loadFailed = false;
  let downloadUrl = null;
  let run = 0;  // the latest comparison; an older one that ends later is dropped

  // Copies `bytes` into the module's memory; release the pointer afterwards.
  function copyIn(bytes) {
    const pointer = program._poscompare_alloc(bytes.length);
    program.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  function bytesAt(pointer, size) {
    return program.HEAPU8.slice(pointer, pointer + size);
  }

  // The result's table: each row an array of its cells' texts, with the
  // board point it shows (-1 for the header and the fields).
  function rowsOf(result) {
    const decoder = new TextDecoder();
    const rows = [];
    const count = program._poscompare_rows(result);
    for (let row = 0; row < count; ++row) {
      const cells = [];
      const cellCount = program._poscompare_cells(result, row);
      for (let cell = 0; cell < cellCount; ++cell) {
        cells.push(decoder.decode(
            bytesAt(program._poscompare_cell(result, row, cell),
                    program._poscompare_cell_size(result, row, cell))));
      }
      rows.push({point: program._poscompare_row_board_point(result, row), cells});
    }
    return rows;
  }

  // Runs the program over two files as they were read: their names, the
  // bytes that arrived and, for one that failed, the browser's reason.
  function compare(first, second) {
    const encoder = new TextEncoder();
    const pointers = [];
    const put = (bytes) => {
      const pointer = copyIn(bytes);
      pointers.push(pointer);
      return pointer;
    };
    const text = (value) => put(encoder.encode(`${value}\0`));
    const args = (file) => [
      text(file.name), put(file.bytes), file.bytes.length,
      file.reason === null ? 0 : text(file.reason), file.opened ? 1 : 0,
    ];
    let result = 0;
    try {
      result = program._poscompare_compare(...args(first), ...args(second));
      if (result === 0) throw new Error('out of memory');
      return {
        status: program._poscompare_status(result),
        asStored: bytesAt(program._poscompare_report(result),
                          program._poscompare_report_size(result)),
        rows: rowsOf(result),
        messages: new TextDecoder().decode(
            bytesAt(program._poscompare_messages(result),
                    program._poscompare_messages_size(result))),
      };
    } finally {
      program._poscompare_free(result);
      for (const pointer of pointers) program._poscompare_release(pointer);
    }
  }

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

  // The table from the report's rows: the header's two names, then a row
  // for each field and each board point. Each value cell names its headers:
  // its row's, its file's and, on the board, which of the point's values.
  function showReport(rows) {
    if (rows.length === 0) {
      clearReport();
      return;
    }
    const [header, ...items] = rows;
    setNames(header.cells[0], header.cells[1]);
    $('caption').textContent =
        `Report: ${header.cells[0]} (first) and ${header.cells[1]} (second)`;
    clearRows();
    items.forEach(({point, cells}, index) => {
      const row = document.createElement('tr');
      if (point < 0) {
        const [label, first, second] = cells;
        const id = `field-${index}`;
        row.append(cell('th', label, {scope: 'row', id}),
                   cell('td', first, {colspan: 2, headers: `${id} first-head`}),
                   cell('td', second, {colspan: 2, class: 'second',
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
                   value(cells[0], 'first', 1), value(cells[1], 'first', 2),
                   value(cells[2], 'second', 1, {class: 'second'}),
                   value(cells[3], 'second', 2));
        $('board').append(row);
      }
    });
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

  // The file read as a stream, as the command line reads it: the bytes
  // that arrived and, should the browser fail, its reason. A file that gave
  // no byte before it failed could not be opened; a directory opens and
  // fails at its first read, as on the command line.
  async function readFile({file, directory}) {
    if (directory) {
      return {name: file.name, bytes: new Uint8Array(0), reason: 'Is a directory', opened: true};
    }
    const chunks = [];
    let size = 0;
    const bytes = () => {
      const all = new Uint8Array(size);
      let at = 0;
      for (const chunk of chunks) {
        all.set(chunk, at);
        at += chunk.length;
      }
      return all;
    };
    try {
      // Reading stops at the end of the board, so the bytes behind the
      // longest complete file never change the report.
      const reader = file.slice(0, program._poscompare_longest_file()).stream().getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        size += value.length;
      }
      return {name: file.name, bytes: bytes(), reason: null, opened: true};
    } catch (error) {
      const reason = (error && (error.message || error.name)) || 'read error';
      return {name: file.name, bytes: bytes(), reason, opened: size > 0};
    }
  }

  function clearReport() {
    setNames('First file', 'Second file');
    $('caption').textContent = 'Report';
    clearRows();
    setDownload(null);
  }

  async function update() {
    const mine = ++run;
    // Nothing of an earlier pair stays while this one is read.
    clearReport();
    $('messages').textContent = '';
    if (loadFailed) return;
    const missing = chosen[0] ? (chosen[1] ? null : 'second') : (chosen[1] ? 'first' : 'both');
    showStatus(null, {
      null: 'Reading the files\u2026',
      first: 'Choose the first file.',
      second: 'Choose the second file.',
      both: 'Choose two files.',
    }[missing]);
    if (missing !== null || program === null) return;
    const files = await Promise.all(chosen.map(readFile));
    if (mine !== run) return;
    const result = compare(files[0], files[1]);
    showReport(result.rows);
    $('messages').textContent = result.messages;
    setDownload(result.rows.length > 0 ? result.asStored : null);
    showStatus(result.status,
               result.status === 0 ?
                   'Status 0: both files are complete.' :
                   `Status ${result.status}: see the messages below.`);
  }

  // Shows `file` in its picker too, as if it had been chosen there.
  function choose(index, file, directory) {
    chosen[index] = {file, directory};
    const transfer = new DataTransfer();
    transfer.items.add(file);
    inputs[index].files = transfer.files;
  }

  inputs.forEach((input, index) => {
    // A file chosen again, changed since or not, is read again: the picker
    // is emptied as it opens, so that the same choice is a change too, and
    // given its files back when it is cancelled.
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
      chosen[index] = input.files.length > 0 ? {file: input.files[0], directory: false} : null;
      $('note').textContent = '';
      update();
    });
  });

  const sideBySide = () => pickers[0].offsetTop === pickers[1].offsetTop;
  // The picker a single file dropped at `event` goes to: the one it is on;
  // where the pickers stand side by side, the one on its half of the page;
  // else the first one still empty; or none.
  function pickerFor(event) {
    const on = pickers.findIndex((picker) => picker.contains(event.target));
    if (on >= 0) return on;
    if (sideBySide())
      return event.clientX >= document.documentElement.clientWidth / 2 ? 1 : 0;
    const empty = chosen.findIndex((file) => file === null);
    return empty;
  }
  function showTargets(targets) {
    pickers.forEach((picker, index) =>
      picker.classList.toggle('drop-target', targets.includes(index)));
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    // While dragging, the browser tells how many files but not which.
    const count = event.dataTransfer.items.length;
    const one = pickerFor(event);
    showTargets(count > 1 ? [0, 1] : one >= 0 ? [one] : []);
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) showTargets([]);
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    showTargets([]);
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    const dropped = items.map((item) => ({
      file: item.getAsFile(),
      directory: Boolean(item.webkitGetAsEntry?.()?.isDirectory),
    })).filter(({file}) => file !== null);
    if (dropped.length === 0) return;
    if (dropped.length === 1) {
      const index = pickerFor(event);
      if (index < 0) {
        $('note').textContent = 'Drop the file on the picker it is for.';
        return;
      }
      choose(index, dropped[0].file, dropped[0].directory);
    } else {
      choose(0, dropped[0].file, dropped[0].directory);
      choose(1, dropped[1].file, dropped[1].directory);
    }
    $('note').textContent = dropped.length > 2 ?
        `${dropped.length} files were dropped: the first two are compared.` :
        '';
    update();
  });

  // Compiled from the page itself, so nothing is fetched. A browser that
  // does not know the page's policy on WebAssembly refuses to compile it.
  const started = (module) => {
    program = module;
    // Files chosen before the program was ready, or kept by the browser.
    inputs.forEach((input, index) => {
      if (input.files.length > 0) chosen[index] = {file: input.files[0], directory: false};
    });
    update();
  };
  const failed = (error) => {
    loadFailed = true;
    showStatus(null, `This browser cannot run the program: ${error}`);
  };
  try {
    // One emscripten's factory gives the module, whose `ready` is a promise
    // of it; a later one's gives that promise itself.
    const made = loadPoscompare();
    (typeof made.then === 'function' ? made : made.ready).then(started, failed);
  } catch (error) {
    failed(error);
  }
})();
