// The page's reading of files, through the browser's File API: what the
// browser said of a file when it was chosen, its bytes as the command line
// would read them, and what the page knows of each file once it is read
// (verdict.js says what follows from it). Nothing here touches the page.
/* exported makeFiles, kKnown -- page.js calls makeFiles, verdict.js reads kKnown, in the one script web/inline.mjs joins */

// What the page knows of a file once the browser has read it, as read()
// says (`known`):
//   whole      read to its end (or as far as any report goes): the report
//              is the command line's for it
//   system     dropped, and the browser says it is a folder: "Is a
//              directory", as the command line says
//   no bytes   the browser gave no bytes: empty, or a folder, a device, a
//              system file or a pipe, which only the command line can tell
//              apart
//   refused    the browser stopped reading it, with its reason: what the
//              command line would give is not known
//   changed    refused: it changed after it was chosen
//   changed or removed  refused: it changed, or was removed (a folder put
//              in its place, say), since
//   refused when empty  of no bytes when chosen, then refused: changed or
//              removed since, or a folder, a device, a system file or a
//              pipe that the browser will not read
const kKnown = Object.freeze({
  whole: 'whole', system: 'system', noBytes: 'no bytes', refused: 'refused', changed: 'changed',
  changedOrRemoved: 'changed or removed', refusedEmpty: 'refused when empty',
});

function makeFiles() {
  const kChanged = 'changed after it was chosen; choose it again';
  const kRemovedOrChanged = 'removed or changed after it was chosen; choose it again';
  // The system's own words, as the command line gives them on Linux, for
  // a folder that the browser says is one.
  const kIsADirectory = 'Is a directory';
  // A read that gives nothing for this long is said to be waited on.
  const kWaitMs = 3000;

  // Why the browser no longer reads a file chosen as `chosen`, or null
  // when it does read it (the failure was its stream's own): a stream's
  // failure says only "network error" or the like, a read of a byte says
  // what the browser knows. One it cannot find may have been removed or
  // have become a folder (Chromium says the same of both), which the
  // command line tells apart: the page says only that it changed.
  async function refusal({file, lastModified}) {
    try {
      await file.slice(0, 1).arrayBuffer();
      return null;
    } catch (error) {
      if (file.lastModified === lastModified && error?.name === 'NotReadableError') {
        return {known: kKnown.changed, reason: kChanged};
      }
      return {known: kKnown.changedOrRemoved, reason: kRemovedOrChanged};
    }
  }

  return {
    // What the browser said of a file when it was chosen: a later look
    // that differs tells that the file changed since (WebKit looks again;
    // the other engines keep what they saw, which Chromium then holds the
    // file to).
    choice: (file, directory) => ({file, directory, size: file.size, lastModified: file.lastModified}),

    // The file read as a stream, as the command line reads it, up to
    // `longest` bytes: the bytes that arrived, should the browser fail its
    // reason, and what that tells (`known`, one of kKnown). A file that
    // gave no byte before it failed could not be opened; a directory opens
    // and fails at its first read, as on the command line. A file the
    // browser gives no bytes for is read as empty. `waiting()` is called
    // whenever a read has given nothing for a few seconds.
    async read(chosenFile, longest, waiting) {
      const {file, directory} = chosenFile;
      const read = (bytes, reason = null, opened = true, known = null) => ({
        name: file.name, bytes, reason, opened,
        known: known ?? (bytes.length === 0 && reason === null ? kKnown.noBytes : kKnown.whole),
      });
      if (directory) return read(new Uint8Array(0), kIsADirectory, true, kKnown.system);
      const chunks = [];
      let size = 0;
      const bytes = () => {
        const all = new Uint8Array(Math.min(size, longest));
        let at = 0;
        for (const chunk of chunks) {
          all.set(chunk.subarray(0, all.length - at), at);
          at += chunk.length;
        }
        return all;
      };
      let timer = null;
      const watch = () => {
        clearTimeout(timer);
        timer = setTimeout(waiting, kWaitMs);
      };
      try {
        // The whole file as it is now, not a slice: a slice ends at the
        // size taken when the file was chosen, where a file that grew since
        // is not at its end. Reading stops at the longest complete file:
        // the bytes behind it never change the report.
        watch();
        const reader = file.stream().getReader();
        while (size < longest) {
          const {done, value} = await reader.read();
          if (done) return read(bytes());
          watch();
          chunks.push(value);
          size += value.length;
        }
        reader.cancel().catch(() => {});
        return read(bytes());
      } catch (error) {
        // A file of no bytes when chosen fails when it was written or
        // removed since, and a folder, a device, a system file or a pipe
        // fails in some engines: only a changed date tells, where the
        // engine looks again.
        if (size === 0 && chosenFile.size === 0) {
          if (chosenFile.file.lastModified !== chosenFile.lastModified) {
            return read(new Uint8Array(0), kRemovedOrChanged, false, kKnown.changedOrRemoved);
          }
          return read(new Uint8Array(0), kRemovedOrChanged, false, kKnown.refusedEmpty);
        }
        const refused = await refusal(chosenFile);
        if (refused === null) {
          const reason = (error && (error.message || error.name)) || 'read error';
          return read(bytes(), reason, size > 0, kKnown.refused);
        }
        // A file that changed gives no report, of what came before or after.
        return read(new Uint8Array(0), refused.reason, false, refused.known);
      } finally {
        clearTimeout(timer);
      }
    },
  };
}
