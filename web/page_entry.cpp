// The page's way into the program: one comparison of two position files
// held in memory, as the command line runs it for two files of these names.
// One call gives the page, from one pass over the files, one block of
// memory: the result as JSON text (src/report_json.h: the names and rows
// as a terminal shows them, how far each file was read, the status, the
// messages), a zero byte, then the report as the command line writes it
// to a file (for the download), of the size the JSON gives. The page
// parses the JSON (web/model.js) and hands the block to poscompare_free,
// as it does the memory it lays the files in. It calls the functions
// below, and nothing else; each is exported by being marked here.
//
// Memory that runs out aborts the module (emscripten's ABORTING_MALLOC,
// on without memory growth): no allocation here returns null, and no
// write to memory fails.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "memory_source.h"
#include "output_stream.h"
#include "position_file.h"
#include "report_json.h"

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
// `opened`, else at the file's open.
EMSCRIPTEN_KEEPALIVE char* poscompare_compare(
    const char* first_name, const unsigned char* first, std::size_t first_size,
    const char* first_reason, int first_opened, const char* second_name,
    const unsigned char* second, std::size_t second_size,
    const char* second_reason, int second_opened) {
  char* json = nullptr;
  std::size_t json_size = 0;
  char* report = nullptr;
  std::size_t report_size = 0;
  char* messages = nullptr;
  std::size_t messages_size = 0;
  {
    OutputStream json_out(open_memstream(&json, &json_size), "the result",
                          TextDisplay::kAsStored);
    JsonReport rows(json_out);
    JsonComparison result;
    {
      // Both closed as they go, which completes their bytes.
      OutputStream out(open_memstream(&report, &report_size), "standard output",
                       TextDisplay::kAsStored);
      OutputStream diagnostics(open_memstream(&messages, &messages_size),
                               "standard error", TextDisplay::kEscaped);
      // A file whose reading failed fails after the bytes that arrived; the
      // message gives the browser's reason, not this one.
      MemorySource first_source{first, first_size, first_reason != nullptr,
                                EIO};
      MemorySource second_source{second, second_size, second_reason != nullptr,
                                 EIO};
      PositionReader first_reader(
          first_name,
          first_opened != 0 ? open_memory_source(first_source) : nullptr, {},
          first_reason);
      PositionReader second_reader(
          second_name,
          second_opened != 0 ? open_memory_source(second_source) : nullptr, {},
          second_reason);
      result = run_json_comparison(first_reader, second_reader, out,
                                   diagnostics, rows);
    }
    rows.finish(result.outcomes, result.status, messages, messages_size,
                report_size);
    json_out.close();
  }
  auto* result = static_cast<char*>(std::malloc(json_size + 1 + report_size));
  std::memcpy(result, json, json_size);
  result[json_size] = '\0';
  std::memcpy(result + json_size + 1, report, report_size);
  std::free(json);
  std::free(report);
  std::free(messages);
  return result;
}

}  // extern "C"
