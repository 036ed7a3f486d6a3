// The page's controller: what has been chosen, which comparison is the
// latest, and where a dropped file goes. The view tells it what the user
// did; it has the files read (files.js), hands them to the model once the
// model is there, and the model's result to the view.
/* exported makeController -- page.js calls it, in the one script web/inline.mjs joins */
/* global verdictOf -- from verdict.js, in the same script */
function makeController(view, files) {
  const chosen = [null, null];  // a files.choice() for each picker
  let model = null;
  let loadFailed = false;
  let run = 0;  // the latest comparison; an older one that ends later is dropped

  async function update() {
    const mine = ++run;
    view.clearResult();
    if (loadFailed) return;
    const missing = chosen[0] ? (chosen[1] ? 'none' : 'second') : (chosen[1] ? 'first' : 'both');
    view.showChoosing(missing);
    if (missing !== 'none' || model === null) return;
    // The files whose reads have given nothing for a while, by name as
    // the program shows it.
    const waitedOn = [false, false];
    const waiting = (index) => () => {
      waitedOn[index] = true;
      if (mine === run) {
        view.showWaiting(chosen.filter((choice, file) => waitedOn[file]).map(({file}) => model.shown(file.name)));
      }
    };
    const read = await Promise.all(chosen.map((choice, index) => files.read(choice, model.longestFile, waiting(index))));
    if (mine !== run) return;
    let result;
    try {
      result = model.compare(read[0], read[1]);
    } catch (error) {
      view.showLoadFailure(error);
      return;
    }
    // What is known of each file (files.js), with the browser's reason as
    // the program shows it and how many bytes arrived: the verdict
    // (verdict.js) says what follows.
    const known = read.map(({known, reason, bytes}) =>
      ({known, reason: reason === null ? null : model.shown(reason), size: bytes.length}));
    view.showResult(result, verdictOf(result, known));
  }

  // The picker a single file dropped at `place` goes to: the one it is on;
  // where the pickers stand side by side, the one on its half of the page;
  // else the first one still empty; or none (-1).
  const pickerFor = ({on, half}) => {
    if (on >= 0) return on;
    if (half !== null) return half;
    return chosen.findIndex((choice) => choice === null);
  };

  // A file chosen in a picker, or none when it was emptied.
  view.bindChoose((index, file) => {
    chosen[index] = file === null ? null : files.choice(file, false);
    view.showNote();
    update();
  });

  // While dragging, the browser tells how many files but not which.
  view.bindDrag((place) => {
    if (place === null) {
      view.showDropTargets([]);
      return;
    }
    const one = pickerFor(place);
    view.showDropTargets(place.count > 1 ? [0, 1] : one >= 0 ? [one] : []);
  });

  // Files dropped, each {file, directory}: two or more fill both pickers,
  // in their order; one goes where pickerFor() says.
  view.bindDrop((dropped, place) => {
    view.showDropTargets([]);
    if (dropped.length === 0) return;
    const put = (index, {file, directory}) => {
      chosen[index] = files.choice(file, directory);
      view.showChosen(index, file);
    };
    if (dropped.length === 1) {
      const index = pickerFor(place);
      if (index < 0) {
        view.showNote({unplaced: true});
        return;
      }
      put(index, dropped[0]);
    } else {
      put(0, dropped[0]);
      put(1, dropped[1]);
    }
    view.showNote({dropped: dropped.length});
    update();
  });

  return {
    // The model, once the module is compiled: files chosen before it was
    // ready, or kept by the browser, are compared now.
    start(readyModel) {
      model = readyModel;
      view.chosenFiles().forEach((file, index) => {
        if (file !== null) chosen[index] = files.choice(file, false);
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
