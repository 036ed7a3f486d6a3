'use strict';
// The page: two files in, the program's report out. Everything that comes
// from a file, the file names too, goes into the page as text only
// (textContent), and only as the program escapes it for a terminal.
(() => {
  const $ = (id) => document.getElementById(id);
  const inputs = [$('first'), $('second')];
  const chosen = [null, null];
  let program = null;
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

  // Runs the program over the names and bytes of two files.
  function compare(first, second) {
    const encoder = new TextEncoder();
    const pointers = [];
    const put = (bytes) => {
      const pointer = copyIn(bytes);
      pointers.push(pointer);
      return pointer;
    };
    const name = (text) => {
      const bytes = encoder.encode(text);
      const withZero = new Uint8Array(bytes.length + 1);
      withZero.set(bytes);
      return put(withZero);
    };
    let result = 0;
    try {
      result = program._poscompare_compare(
          name(first.name), put(first.bytes), first.bytes.length,
          name(second.name), put(second.bytes), second.bytes.length);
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

  // The table from the report's rows: the header's two names, then a row
  // for each field and each board point.
  function showReport(rows) {
    if (rows.length === 0) {
      clearReport();
      return;
    }
    const [header, ...items] = rows;
    setNames(header.cells[0], header.cells[1]);
    const fields = $('fields');
    const board = $('board');
    fields.replaceChildren();
    board.replaceChildren(board.rows[0]);
    for (const {point, cells} of items) {
      const row = document.createElement('tr');
      if (point < 0) {
        const [label, first, second] = cells;
        row.append(cell('th', label, {scope: 'row'}),
                   cell('td', first, {colspan: 2}),
                   cell('td', second, {colspan: 2, class: 'second'}));
        fields.append(row);
      } else {
        row.append(cell('th', String(point), {scope: 'row'}),
                   cell('td', cells[0]), cell('td', cells[1]),
                   cell('td', cells[2], {class: 'second'}),
                   cell('td', cells[3]));
        board.append(row);
      }
    }
  }

  function setDownload(bytes) {
    const link = $('download');
    if (downloadUrl !== null) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    link.hidden = bytes === null;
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

  // The file's bytes, or why they could not be read.
  async function readFile(file) {
    // Reading stops at the end of the board, so the bytes behind the
    // longest complete file never change the report.
    const part = file.slice(0, program._poscompare_longest_file());
    try {
      return {name: file.name, bytes: new Uint8Array(await part.arrayBuffer())};
    } catch (error) {
      return {name: file.name, error: error.message || 'read error'};
    }
  }

  // The command line's message for a file that cannot be read.
  function problem(name, reason) {
    const encoder = new TextEncoder();
    const pointers = [name, reason].map(
        (text) => copyIn(encoder.encode(`${text}\0`)));
    let result = 0;
    try {
      result = program._poscompare_problem(...pointers);
      if (result === 0) throw new Error('out of memory');
      return new TextDecoder().decode(
          bytesAt(program._poscompare_messages(result),
                  program._poscompare_messages_size(result)));
    } finally {
      program._poscompare_free(result);
      for (const pointer of pointers) program._poscompare_release(pointer);
    }
  }

  function clearReport() {
    setNames('First file', 'Second file');
    $('fields').replaceChildren();
    $('board').replaceChildren($('board').rows[0]);
    setDownload(null);
  }

  async function update() {
    const mine = ++run;
    showStatus(null, chosen[0] && chosen[1] ? 'Reading the files\u2026' :
                                               'Choose two files.');
    if (!chosen[0] || !chosen[1]) {
      clearReport();
      $('messages').textContent = '';
    }
    if (!chosen[0] || !chosen[1] || program === null) return;
    const files = await Promise.all(chosen.map(readFile));
    if (mine !== run) return;
    const unread = files.filter((file) => file.error !== undefined);
    if (unread.length > 0) {
      // As on the command line: the messages, and no report.
      clearReport();
      $('messages').textContent =
          unread.map((file) => problem(file.name, file.error)).join('');
      showStatus(1, 'Status 1: see the messages below.');
      return;
    }
    const result = compare(files[0], files[1]);
    showReport(result.rows);
    $('messages').textContent = result.messages;
    setDownload(result.asStored);
    showStatus(result.status,
               result.status === 0 ?
                   'Status 0: both files are complete.' :
                   `Status ${result.status}: see the messages below.`);
  }

  // Shows `file` in its picker too, as if it had been chosen there.
  function choose(index, file) {
    chosen[index] = file;
    const transfer = new DataTransfer();
    transfer.items.add(file);
    inputs[index].files = transfer.files;
  }

  inputs.forEach((input, index) => {
    input.addEventListener('change', () => {
      chosen[index] = input.files.length > 0 ? input.files[0] : null;
      $('note').textContent = '';
      update();
    });
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const files = [...event.dataTransfer.files];
    if (files.length === 0) return;
    if (files.length === 1) {
      const right = event.clientX >= document.documentElement.clientWidth / 2;
      choose(right ? 1 : 0, files[0]);
    } else {
      choose(0, files[0]);
      choose(1, files[1]);
    }
    $('note').textContent = files.length > 2 ?
        `${files.length} files were dropped: the first two are compared.` :
        '';
    update();
  });

  // Compiled from the page itself, so nothing is fetched. A browser that
  // does not know the page's policy on WebAssembly refuses to compile it.
  const started = (module) => {
    program = module;
    // Files chosen before the program was ready, or kept by the browser.
    inputs.forEach((input, index) => {
      if (input.files.length > 0) chosen[index] = input.files[0];
    });
    update();
  };
  const failed = (error) => {
    showStatus(null, `This browser cannot run the program: ${error}`);
  };
  try {
    loadPoscompare().ready.then(started, failed);
  } catch (error) {
    failed(error);
  }
})();
