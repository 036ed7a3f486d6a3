// The page's controller: the two pickers, files dropped on the page, and
// what has been chosen. It reads the chosen files, hands them to the model
// once it is there, and the model's result to the view.
/* exported makeController -- page.js calls it, in the one script web/inline.mjs joins */
function makeController(document, view) {
  const $ = (id) => document.getElementById(id);
  const inputs = [$('first'), $('second')];
  const pickers = [$('first-picker'), $('second-picker')];
  const chosen = [null, null];  // a choice() for each picker
  let model = null;
  let loadFailed = false;
  let run = 0;  // the latest comparison; an older one that ends later is dropped
  const kChanged = 'changed after it was chosen; choose it again';
  const kRemovedOrChanged = 'removed or changed after it was chosen; choose it again';

  // What the browser said of a file when it was chosen: a later look that
  // differs tells that the file changed since (WebKit looks again; the
  // other engines keep what they saw, which Chromium then holds the file
  // to).
  const choice = (file, directory) => ({file, directory, size: file.size, lastModified: file.lastModified});

  // Why the browser no longer reads a file chosen as `chosen`, in words,
  // or null when it does read it (the failure was its stream's own): a
  // stream's failure says only "network error" or the like, a read of a
  // byte says what the browser knows. Its words stand where they name
  // the file as gone; where it knows only that the file is not as chosen,
  // or cannot tell, the page says so.
  async function refusal({file, lastModified}) {
    try {
      await file.slice(0, 1).arrayBuffer();
      return null;
    } catch (error) {
      if (file.lastModified !== lastModified) return kRemovedOrChanged;
      if (error?.name === 'NotReadableError') return kChanged;
      if (error?.name === 'NotFoundError') return error.message || 'No such file';
      return kRemovedOrChanged;
    }
  }

  // The file read as a stream, as the command line reads it: the bytes
  // that arrived and, should the browser fail, its reason. A file that gave
  // no byte before it failed could not be opened; a directory opens and
  // fails at its first read, as on the command line. A file the browser
  // gives no bytes for is read as empty, and said to be (`noBytes`).
  async function readFile(chosenFile) {
    const {file, directory} = chosenFile;
    const read = (bytes, reason = null, opened = true) =>
      ({name: file.name, bytes, reason, opened, noBytes: opened && bytes.length === 0 && !directory});
    if (directory) return read(new Uint8Array(0), 'Is a directory');
    const chunks = [];
    let size = 0;
    const bytes = () => {
      const all = new Uint8Array(Math.min(size, model.longestFile));
      let at = 0;
      for (const chunk of chunks) {
        all.set(chunk.subarray(0, all.length - at), at);
        at += chunk.length;
      }
      return all;
    };
    try {
      // The whole file as it is now, not a slice: a slice ends at the size
      // taken when the file was chosen, where a file that grew since is
      // not at its end. Reading stops at the longest complete file: the
      // bytes behind it never change the report.
      const reader = file.stream().getReader();
      while (size < model.longestFile) {
        const {done, value} = await reader.read();
        if (done) return read(bytes());
        chunks.push(value);
        size += value.length;
      }
      reader.cancel().catch(() => {});
      return read(bytes());
    } catch (error) {
      // A file of no bytes when chosen (a system file, a device) that no
      // read gets a byte of either has given all the browser has.
      if (size === 0 && chosenFile.size === 0) return read(bytes());
      const refused = await refusal(chosenFile);
      // A file that changed gives no report, of what came before or after.
      if (refused === kChanged || refused === kRemovedOrChanged) return read(new Uint8Array(0), refused, false);
      if (refused !== null) return read(bytes(), refused, size > 0);
      const reason = (error && (error.message || error.name)) || 'read error';
      return read(bytes(), reason, size > 0);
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
    view.showResult(model.compare(files[0], files[1]), files.map((file) => file.noBytes));
  }

  // Shows `file` in its picker too, as if it had been chosen there.
  function choose(index, file, directory) {
    chosen[index] = choice(file, directory);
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
      chosen[index] = input.files.length > 0 ? choice(input.files[0], false) : null;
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
        if (input.files.length > 0) chosen[index] = choice(input.files[0], false);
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
