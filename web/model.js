// The page's model: the bridge to the program compiled to WebAssembly. It
// copies two files into the module, makes the one call that compares them,
// parses the result's JSON, copies the report out and frees it all. Nothing
// here touches the page.
/* exported makeModel -- page.js calls it, in the one script web/inline.mjs joins */
function makeModel(program) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // Copies `bytes` into the module's memory; free the pointer afterwards.
  function copyIn(bytes) {
    const pointer = program._poscompare_alloc(bytes.length);
    if (pointer === 0) throw new Error('the program ran out of memory');
    program.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  // The result at `pointer` (web/page_entry.cpp), as plain data: its
  // status, the report as the command line saves it, the messages, the two
  // names, how far each file was read ('reading' for one read to the end
  // of its board, 'ended', 'failed' or 'not opened') and the rows. Each row
  // has its kind ('short field', 'counted text' or 'board point'), its
  // label or board point, and each file's value: {missing: true}, or its
  // numbers (one for a short field, two for a board point) or its text.
  function resultAt(pointer) {
    const heap = program.HEAPU8;
    const end = heap.indexOf(0, pointer);
    const {names, rows, outcomes, status, messages, reportSize} =
        JSON.parse(decoder.decode(heap.subarray(pointer, end)));
    const value = (stored) => {
      if (stored === null) return {missing: true};
      if (typeof stored === 'string') return {missing: false, text: stored};
      return {missing: false, numbers: typeof stored === 'number' ? [stored] : stored};
    };
    return {
      status,
      asStored: heap.slice(end + 1, end + 1 + reportSize),
      messages,
      names,
      outcomes,
      rows: rows.map(({kind, point, label, values}) => ({kind, point, label, values: values.map(value)})),
    };
  }

  return {
    // `text`, a name or a browser's reason, as the program shows it: as a
    // comparison's result names a file of that name.
    shown(text) {
      const pointer = copyIn(encoder.encode(`${text}\0`));
      let result = 0;
      try {
        result = program._poscompare_shown(pointer);
        if (result === 0) throw new Error('the program ran out of memory');
        return JSON.parse(decoder.decode(program.HEAPU8.subarray(result, program.HEAPU8.indexOf(0, result))));
      } finally {
        for (const freed of [pointer, result]) program._poscompare_free(freed);
      }
    },

    // No file longer than this can give another report: the page reads no
    // more of one.
    longestFile: program._poscompare_longest_file(),

    // Runs the program over two files as they were read: their names, the
    // bytes that arrived and, for one that failed, the browser's reason.
    // Throws when the program could not run.
    compare(first, second) {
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
        if (result === 0) throw new Error('the program ran out of memory');
        return resultAt(result);
      } finally {
        for (const pointer of [...pointers, result]) program._poscompare_free(pointer);
      }
    },
  };
}
