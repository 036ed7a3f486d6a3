// libFuzzer target: the whole report over two position files cut from one
// input. The first byte picks the display, by its remainder modulo 3: 0 for
// texts as stored, 1 for a UTF-8 terminal's (texts and names escaped), 2
// for another terminal's (bytes of 0x80 and above escaped too). The next two
// bytes (little-endian) give the first file's length, clamped to what follows;
// the rest is the second file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "memory_source.h"
#include "output_stream.h"
#include "position_file.h"
#include "report_json.h"
#include "run_comparison.h"

namespace {

// How long a complete file would be, judged from its length bytes alone; 0
// when the file ends before one of them.
std::size_t complete_length(const std::uint8_t* data, std::size_t size) {
  std::size_t offset = 0;
  for (int index = 0; index < kLayoutItems; ++index) {
    const FieldEncoding encoding = layout_item(index).encoding;
    if (encoding == FieldEncoding::kCountedText) {
      if (offset >= size) return 0;
      offset += data[offset];
    }
    offset += static_cast<std::size_t>(fixed_item_bytes(encoding));
  }
  return offset;
}

bool is_complete(const std::uint8_t* data, std::size_t size) {
  const std::size_t length = complete_length(data, size);
  return length != 0 && size >= length;
}

std::FILE* memory_input(MemorySource& source) {
  std::FILE* file = open_memory_source(source);
  if (file == nullptr) std::abort();
  return file;
}

std::FILE* memory_output(char** text, std::size_t* size) {
  std::FILE* file = open_memstream(text, size);
  if (file == nullptr) std::abort();
  return file;
}

// Whatever the texts hold, the report ends in a row for each board point.
void check_board_rows(std::string_view report) {
  std::size_t rows = 0;
  for (std::size_t end = report.size(); rows < kBoardPoints && end > 0;
       ++rows) {
    std::size_t start = end - 1;
    while (start > 0 && report[start - 1] != '\n') --start;
    const std::string_view row = report.substr(start, end - start);
    if (row.size() < 12 || row.back() != '\n' ||
        row.find("  |  ") == std::string_view::npos)
      std::abort();
    end = start;
  }
  if (rows != kBoardPoints) std::abort();
}

// Escaped, no text or name holds a control character: the only ones are
// the program's own tabs and line feeds, so the lines are those it wrote.
// For a terminal that is not UTF-8, no byte of 0x80 and above either.
void check_escaped(std::string_view text, std::size_t expected_lines,
                   TextDisplay display) {
  std::size_t lines = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') ++lines;
    if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7f)
      std::abort();
    if (byte >= 0x80 && display == TextDisplay::kEscapedAscii) std::abort();
  }
  if (lines != expected_lines) std::abort();
}

// The rows come once each, in layout order, each with no value but the
// one its encoding names; each goes on to the page's JSON too.
class RowChecker final : public ReportRenderer {
 public:
  explicit RowChecker(JsonReport& json) : json_(json) {}
  void header(const char* first_name, const char* second_name) override {
    if (rows != -1) std::abort();
    rows = 0;
    json_.header(first_name, second_name);
  }
  void row(const ReportRow& row) override {
    json_.row(row);
    if (row.item.index != rows++) std::abort();
    for (const ItemValue* value : {&row.first, &row.second}) {
      const FieldEncoding encoding = row.item.encoding;
      if ((value->number && encoding != FieldEncoding::kShortField) ||
          (value->text && encoding != FieldEncoding::kCountedText) ||
          (value->point && encoding != FieldEncoding::kBoardPoint))
        std::abort();
      if (value->number && row.item.display == NumberDisplay::kMagnitude &&
          *value->number < 0)
        std::abort();
    }
  }
  int rows = -1;

 private:
  JsonReport& json_;
};

// The page's JSON holds no control character, whatever the texts and the
// messages hold: its only line feeds are its own, between its rows.
void check_json(std::string_view json) {
  std::size_t lines = 0;
  for (const char c : json) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') ++lines;
    if (byte < 0x20 && byte != '\n') std::abort();
  }
  if (lines != 2 + kLayoutItems || json.substr(json.size() - 2) != "}\n")
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  constexpr TextDisplay kDisplays[] = {TextDisplay::kAsStored,
                                       TextDisplay::kEscaped,
                                       TextDisplay::kEscapedAscii};
  const TextDisplay display = kDisplays[data[0] % 3];
  std::size_t first_size = data[1] + 256U * data[2];
  data += 3;
  size -= 3;
  if (first_size > size) first_size = size;
  const std::uint8_t* second_data = data + first_size;
  const std::size_t second_size = size - first_size;

  char* out_text = nullptr;
  std::size_t out_size = 0;
  char* diagnostics_text = nullptr;
  std::size_t diagnostics_size = 0;
  OutputStream out(memory_output(&out_text, &out_size), "standard output",
                   display);
  OutputStream diagnostics(memory_output(&diagnostics_text, &diagnostics_size),
                           "standard error", display);
  MemorySource first_source{data, first_size};
  MemorySource second_source{second_data, second_size};
  PositionReader first("first\x1b.pos", memory_input(first_source));
  PositionReader second("second.pos", memory_input(second_source));
  char* json_text = nullptr;
  std::size_t json_size = 0;
  OutputStream json(memory_output(&json_text, &json_size), "the result",
                    TextDisplay::kAsStored);
  JsonReport json_rows(json);
  RowChecker rows(json_rows);
  const int status = run_comparison(first, second, out, diagnostics, &rows);
  const bool complete = status == kExitComplete;
  if (out.failed() || !diagnostics.close()) std::abort();
  if (rows.rows != kLayoutItems) std::abort();
  const FileOutcome outcomes[2] = {{true, first.stop().state},
                                   {true, second.stop().state}};
  json_rows.finish(outcomes, status, diagnostics_text, diagnostics_size,
                   out_size);
  if (!json.close()) std::abort();
  check_json(std::string_view(json_text, json_size));

  const bool first_complete = is_complete(data, first_size);
  const bool second_complete = is_complete(second_data, second_size);
  if (complete != (first_complete && second_complete)) std::abort();
  if ((diagnostics_size == 0) != complete) std::abort();
  const std::string_view report(out_text, out_size);
  check_board_rows(report);
  if (display != TextDisplay::kAsStored) {
    check_escaped(report, 1 + kLayoutItems, display);
    check_escaped(std::string_view(diagnostics_text, diagnostics_size),
                  std::size_t{!first_complete} + std::size_t{!second_complete},
                  display);
  }
  std::free(out_text);
  std::free(diagnostics_text);
  std::free(json_text);
  return 0;
}
