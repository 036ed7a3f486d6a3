// The page's controller: the two pickers, files dropped on the page, and
// what has been chosen. It reads the chosen files, hands them to the model
// once it is there, and the model's result to the view.
/* exported makeController -- page.js calls it, in the one script web/inline.mjs joins */
function makeController(document, view) {
  const $ = (id) => document.getElementById(id);
  const inputs = [$('first'), $('second')];
  const pickers = [$('first-picker'), $('second-picker')];
  const chosen = [null, null];  // {file, directory} for each picker
  let model = null;
  let loadFailed = false;
  let run = 0;  // the latest comparison; an older one that ends later is dropped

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
      const reader = file.slice(0, model.longestFile).stream().getReader();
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

  async function update() {
    const mine = ++run;
    view.clearResult();
    if (loadFailed) return;
    const missing = chosen[0] ? (chosen[1] ? 'none' : 'second') : (chosen[1] ? 'first' : 'both');
    view.showChoosing(missing);
    if (missing !== 'none' || model === null) return;
    const files = await Promise.all(chosen.map(readFile));
    if (mine !== run) return;
    view.showResult(model.compare(files[0], files[1]));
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
      view.showNote();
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
    return chosen.findIndex((file) => file === null);
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    // While dragging, the browser tells how many files but not which.
    const count = event.dataTransfer.items.length;
    const one = pickerFor(event);
    view.showDropTargets(count > 1 ? [0, 1] : one >= 0 ? [one] : []);
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) view.showDropTargets([]);
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    view.showDropTargets([]);
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    const dropped = items.map((item) => ({
      file: item.getAsFile(),
      directory: Boolean(item.webkitGetAsEntry?.()?.isDirectory),
    })).filter(({file}) => file !== null);
    if (dropped.length === 0) return;
    if (dropped.length === 1) {
      const index = pickerFor(event);
      if (index < 0) {
        view.showNote({unplaced: true});
        return;
      }
      choose(index, dropped[0].file, dropped[0].directory);
    } else {
      choose(0, dropped[0].file, dropped[0].directory);
      choose(1, dropped[1].file, dropped[1].directory);
    }
    view.showNote({dropped: dropped.length});
    update();
  });

  return {
    // The model, once the module is compiled: files chosen before it was
    // ready, or kept by the browser, are compared now.
    start(readyModel) {
      model = readyModel;
      inputs.forEach((input, index) => {
        if (input.files.length > 0) chosen[index] = {file: input.files[0], directory: false};
      });
      update();
    },

    // The module could not be had; that stays said.
    fail(error) {
      loadFailed = true;
      view.showLoadFailure(error);
    },
  };
}
