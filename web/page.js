// The page: two files in, the program's report out. The model is the
// bridge to the program (model.js), the view owns the page's elements and
// events (view.js), files.js reads the files chosen, and the controller
// holds what was chosen and decides what happens (controller.js). The
// module is compiled from the page itself, so nothing is fetched; a
// browser that does not know the page's policy on WebAssembly refuses to
// compile it.
/* global makeModel, makeView, makeFiles, makeController -- from model.js, view.js, files.js and controller.js, joined before this by web/inline.mjs */
const controller = makeController(makeView(document), makeFiles());
try {
  // One emscripten's factory gives the module, whose `ready` is a promise
  // of it; a later one's gives that promise itself.
  const made = loadPoscompare();
  (typeof made.then === 'function' ? made : made.ready).then(
      (program) => controller.start(makeModel(program)),
      (error) => controller.fail(error));
} catch (error) {
  controller.fail(error);
}
