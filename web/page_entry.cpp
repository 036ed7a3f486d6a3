// The page's way into the program: one comparison of two position files
// held in memory, as the command line runs it for two files of these names.
// One call gives the page, from one pass over the files, one block of
// memory (src/memory_comparison.h): the result as JSON text
// (src/report_json.h: the names and rows as a terminal shows them, how far
// each file was read, the status, the messages), a zero byte, then the
// report as the command line writes it to a file (for the download), of
// the size the JSON gives. The page parses the JSON (web/model.js) and
// hands the block to poscompare_free, as it does the memory it lays the
// files in. It calls the functions below, and nothing else; each is
// exported by being marked here.
//
// Memory that runs out aborts the module (emscripten's ABORTING_MALLOC,
// on without memory growth); were it to give null instead, the comparison
// would give null, which the page tells as a failure.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>

#include "memory_comparison.h"
#include "position_file.h"

extern "C" {

// Memory for `size` bytes that the page lays in, at least one.
EMSCRIPTEN_KEEPALIVE void* poscompare_alloc(std::size_t size) {
  return std::malloc(size > 0 ? size : 1);
}

// Frees what poscompare_alloc or poscompare_compare gave.
EMSCRIPTEN_KEEPALIVE void poscompare_free(void* bytes) { std::free(bytes); }

// The bytes of the longest complete file: no byte behind them changes the
// report, so the page reads no more of a file.
EMSCRIPTEN_KEEPALIVE int poscompare_longest_file() { return kLongestFileBytes; }

// The comparison of two files as the page read them, each named `name`:
// `size` bytes at `bytes`, then the file's end or, with a `reason` (the
// browser's words), a failure for that reason, after those bytes when
// `opened`, else at the file's open. Null when memory ran out.
EMSCRIPTEN_KEEPALIVE char* poscompare_compare(
    const char* first_name, const unsigned char* first, std::size_t first_size,
    const char* first_reason, int first_opened, const char* second_name,
    const unsigned char* second, std::size_t second_size,
    const char* second_reason, int second_opened) {
  return compare_held_files(
      {first_name, first, first_size, first_reason, first_opened != 0},
      {second_name, second, second_size, second_reason, second_opened != 0});
}

// `text` (a file's name, a browser's reason) as the page shows it: the
// JSON string, quotes included, that the result of poscompare_compare
// would hold for a name of those bytes, for the page's own sentences
// before there is one. Freed by poscompare_free; null when memory ran out.
EMSCRIPTEN_KEEPALIVE char* poscompare_shown(const char* text) {
  return shown_json_string(text);
}

}  // extern "C"
