// The page's reading of files, through the browser's File API: what the
// browser said of a file when it was chosen, its bytes as the command line
// would read them, and the one judgement of what the page knows of each
// file once it is read. Nothing here touches the page.
/* exported makeFiles, kKnown -- page.js calls makeFiles, view.js reads kKnown, in the one script web/inline.mjs joins */

// What the page knows of a file once the browser has read it, as read()
// says (`known`):
//   whole      read to its end (or as far as any report goes): the report
//              is the command line's for it
//   system     the browser says what the system would (no such file, a
//              folder), in the system's words: the command line's outcome
//   no bytes   the browser gave no bytes: empty, or a device, a system file
//              or a pipe, which only the command line can tell apart
//   refused    the browser stopped reading it, with its reason: what the
//              command line would give is not known
//   changed    refused: it changed after it was chosen
//   changed or removed  refused: it changed, or was removed, since
const kKnown = Object.freeze({
  whole: 'whole', system: 'system', noBytes: 'no bytes', refused: 'refused', changed: 'changed',
  changedOrRemoved: 'changed or removed',
});

function makeFiles() {
  const kChanged = 'changed after it was chosen; choose it again';
  const kRemovedOrChanged = 'removed or changed after it was chosen; choose it again';
  // The system's own words, as the command line gives them on Linux, for
  // what the page stands in for the system on.
  const kNoSuchFile = 'No such file or directory';
  const kIsADirectory = 'Is a directory';
  // A read that gives nothing for this long is said to be waited on.
  const kWaitMs = 3000;

  // Why the browser no longer reads a file chosen as `chosen`, or null
  // when it does read it (the failure was its stream's own): a stream's
  // failure says only "network error" or the like, a read of a byte says
  // what the browser knows. A file it says is gone is gone for the command
  // line too, in the system's words; where it knows only that the file is
  // not as chosen, or cannot tell, the page says so.
  async function refusal({file, lastModified}) {
    try {
      await file.slice(0, 1).arrayBuffer();
      return null;
    } catch (error) {
      const changedOrRemoved = {known: kKnown.changedOrRemoved, reason: kRemovedOrChanged};
      if (file.lastModified !== lastModified) return changedOrRemoved;
      if (error?.name === 'NotReadableError') return {known: kKnown.changed, reason: kChanged};
      if (error?.name === 'NotFoundError') return {known: kKnown.system, reason: kNoSuchFile};
      return changedOrRemoved;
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
        // A file of no bytes when chosen (a system file, a device) that no
        // read gets a byte of either has given all the browser has.
        if (size === 0 && chosenFile.size === 0) return read(bytes());
        const refused = await refusal(chosenFile);
        if (refused === null) {
          const reason = (error && (error.message || error.name)) || 'read error';
          return read(bytes(), reason, size > 0, kKnown.refused);
        }
        // Gone before its first byte, it is gone for the command line too;
        // after some, the command line would read on from the file it has
        // open.
        if (refused.known === kKnown.system) {
          return read(bytes(), refused.reason, size > 0, size > 0 ? kKnown.refused : kKnown.system);
        }
        // A file that changed gives no report, of what came before or after.
        return read(new Uint8Array(0), refused.reason, false, refused.known);
      } finally {
        clearTimeout(timer);
      }
    },
  };
}
