// The page's model: the bridge to the program compiled to WebAssembly. It
// copies two files into the module, makes the one call that compares them,
// reads the result in place as data and frees it. Nothing here touches the
// page.
/* exported makeModel -- page.js calls it, in the one script web/inline.mjs joins */
function makeModel(program) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const kinds = ['short field', 'text', 'board point'];
  const outcomes = ['read whole', 'ended early', 'read failed', 'not opened'];
  // The layout of PageResult in web/page_entry.cpp, in 32-bit words.
  const kResultWords = 14;
  const kRowWords = 14;
  const kValueWords = 5;

  // Copies `bytes` into the module's memory; release the pointer afterwards.
  function copyIn(bytes) {
    const pointer = program._poscompare_alloc(bytes.length);
    program.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  // The result at `pointer`, as plain data: its status, the report as the
  // command line saves it, the messages, the two names, how far each file
  // was read ('read whole', 'ended early', 'read failed' or 'not opened')
  // and the rows. Each row has its kind ('short field', 'text' or 'board
  // point'), its label or board point, and each file's value: {missing:
  // true}, or its numbers (one for a short field, two for a board point)
  // or its text.
  function resultAt(pointer) {
    const words = program.HEAP32;
    const at = pointer / 4;
    const bytes = (word) => {
      const start = words[at + word] >>> 0;
      return program.HEAPU8.slice(start, start + (words[at + word + 1] >>> 0));
    };
    const texts = bytes(5);
    const text = (word) => decoder.decode(
        texts.subarray(words[word], words[word] + words[word + 1]));
    const value = (word, kind) => {
      if (words[word] === 0) return {missing: true};
      if (kind === 'text') return {missing: false, text: text(word + 3)};
      const count = kind === 'board point' ? 2 : 1;
      return {missing: false, numbers: Array.from(words.subarray(word + 1, word + 1 + count))};
    };
    const rows = [];
    for (let row = 0; row < words[at + 11]; ++row) {
      const word = at + kResultWords + row * kRowWords;
      const kind = kinds[words[word]];
      rows.push({
        kind,
        point: words[word + 1],
        label: text(word + 2),
        values: [value(word + 4, kind), value(word + 4 + kValueWords, kind)],
      });
    }
    return {
      status: words[at],
      asStored: bytes(1),
      messages: decoder.decode(bytes(3)),
      names: [text(at + 7), text(at + 9)],
      outcomes: [outcomes[words[at + 12]], outcomes[words[at + 13]]],
      rows,
    };
  }

  return {
    // No file longer than this can give another report: the page reads no
    // more of one.
    longestFile: program._poscompare_longest_file(),

    // Runs the program over two files as they were read: their names, the
    // bytes that arrived and, for one that failed, the browser's reason.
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
        return resultAt(result);
      } finally {
        if (result !== 0) program._poscompare_free(result);
        for (const pointer of pointers) program._poscompare_release(pointer);
      }
    },
  };
}
