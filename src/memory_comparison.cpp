#include "memory_comparison.h"

#include <cerrno>
#include <cstring>

#include "output_stream.h"
#include "position_file.h"
#include "report_json.h"
#include "run_comparison.h"

namespace {

// The bytes a memory stream wrote, freed as they go.
struct StreamBytes {
  StreamBytes() = default;
  StreamBytes(const StreamBytes&) = delete;
  StreamBytes& operator=(const StreamBytes&) = delete;
  ~StreamBytes() { std::free(bytes); }

  char* bytes = nullptr;
  std::size_t size = 0;
};

// A file whose reading failed fails after the bytes that arrived; the
// message gives the file's own reason, not this one.
MemorySource source_of(const HeldFile& file) {
  return MemorySource{file.bytes, file.size, file.reason != nullptr, EIO};
}

void close_each(std::FILE* const (&files)[5]) {
  for (std::FILE* file : files)
    if (file != nullptr) (void)std::fclose(file);
}

// How a comparison for the JSON went: what its end gives.
struct JsonComparison {
  FileOutcome outcomes[2];
  int status = 0;
};

// Runs the comparison of `first` and `second` as run_comparison() does,
// each row to `rows` as well, and writes the header there when no report
// named the files. What `diagnostics` took is then whole, for
// JsonReport::finish().
JsonComparison run_json_comparison(PositionReader& first,
                                   PositionReader& second, OutputStream& out,
                                   OutputStream& diagnostics,
                                   JsonReport& rows) {
  JsonComparison result;
  // Whether each opened, before the comparison closes them.
  result.outcomes[0].opened = first.is_open();
  result.outcomes[1].opened = second.is_open();
  result.status = run_comparison(first, second, out, diagnostics, &rows);
  result.outcomes[0].state = first.stop().state;
  result.outcomes[1].state = second.stop().state;
  if (!rows.has_header()) rows.header(first.name(), second.name());
  return result;
}

}  // namespace

char* compare_held_files(const HeldFile& first, const HeldFile& second,
                         ComparisonMemory& memory) {
  StreamBytes json;
  StreamBytes report;
  StreamBytes messages;
  MemorySource first_source = source_of(first);
  MemorySource second_source = source_of(second);
  std::FILE* const files[5] = {
      memory.open_stream(&json.bytes, &json.size),
      memory.open_stream(&report.bytes, &report.size),
      memory.open_stream(&messages.bytes, &messages.size),
      first.opened ? memory.open_source(first_source) : nullptr,
      second.opened ? memory.open_source(second_source) : nullptr};
  if (files[0] == nullptr || files[1] == nullptr || files[2] == nullptr ||
      (first.opened && files[3] == nullptr) ||
      (second.opened && files[4] == nullptr)) {
    close_each(files);
    return nullptr;
  }
  OutputStream json_out(files[0], "the result", TextDisplay::kAsStored);
  JsonReport rows(json_out);
  JsonComparison result;
  bool messages_whole = false;
  {
    // Both closed as they go, which completes their bytes.
    OutputStream out(files[1], "standard output", TextDisplay::kAsStored);
    OutputStream diagnostics(files[2], "standard error", TextDisplay::kEscaped);
    PositionReader first_reader(first.name, files[3], {}, first.reason);
    PositionReader second_reader(second.name, files[4], {}, second.reason);
    result = run_json_comparison(first_reader, second_reader, out, diagnostics,
                                 rows);
    messages_whole = diagnostics.close();
  }
  if (!messages_whole) return nullptr;
  rows.finish(result.outcomes, result.status, messages.bytes, messages.size,
              report.size);
  if (!json_out.close()) return nullptr;
  auto* block =
      static_cast<char*>(memory.allocate(json.size + 1 + report.size));
  if (block == nullptr) return nullptr;
  if (json.size > 0) std::memcpy(block, json.bytes, json.size);
  block[json.size] = '\0';
  if (report.size > 0)
    std::memcpy(block + json.size + 1, report.bytes, report.size);
  return block;
}

char* compare_held_files(const HeldFile& first, const HeldFile& second) {
  ComparisonMemory memory;
  return compare_held_files(first, second, memory);
}

char* shown_json_string(const char* text) {
  StreamBytes json;
  std::FILE* file = open_memstream(&json.bytes, &json.size);
  if (file == nullptr) return nullptr;
  {
    OutputStream out(file, "the text", TextDisplay::kAsStored);
    OutputLine line(out);
    add_json_string(line, text, std::strlen(text), true);
    line.write();
    if (!out.close()) return nullptr;
  }
  char* shown = json.bytes;
  json.bytes = nullptr;
  return shown;
}
