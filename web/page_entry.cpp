// The page's way into the program: one comparison of two position files
// held in memory, as the command line runs it for two files of these names.
// It gives the page, from one pass over the files, the report's rows with
// their texts and names as a terminal shows them (for the table), the report
// as the command line writes it to a file (for the download), the messages
// as a terminal shows them, and the status. The page calls the functions
// below, and nothing else; each is exported by being marked here.
#include <emscripten/emscripten.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "memory_source.h"
#include "output_stream.h"
#include "position_file.h"
#include "report_rows.h"
#include "run_comparison.h"
#include "terminal_text.h"

namespace {

struct Buffer {
  char* bytes = nullptr;
  std::size_t size = 0;
};

// `text` as a terminal shows it.
std::string shown(const char* text) {
  std::string result;
  show_text(text, std::strlen(text), TerminalCharset::kUtf8,
            [&result](const ShownCharacter& character) {
              result.append(character.chars, character.length);
            });
  return result;
}

std::string shown(const std::optional<int>& number) {
  return number ? std::to_string(*number) : std::string(kMissingValue);
}

// One row of the page's table: the header (the two names), a field (its
// label and the two values) or a board point (the first file's two values,
// then the second file's).
struct TableRow {
  int board_point;  // -1 for the header and the fields
  std::vector<std::string> cells;
};

class PageTable final : public ReportRenderer {
 public:
  explicit PageTable(std::vector<TableRow>& rows) : rows_(rows) {}

  void header(const char* first_name, const char* second_name) override {
    rows_.push_back({-1, {shown(first_name), shown(second_name)}});
  }

  void row(const ReportRow& row) override {
    TableRow table_row{row.item.board_point, {}};
    std::vector<std::string>& cells = table_row.cells;
    switch (row.item.encoding) {
      case FieldEncoding::kShortField:
        cells = {row.item.label, shown(row.first.number),
                 shown(row.second.number)};
        break;
      case FieldEncoding::kCountedText:
        cells = {
            row.item.label,
            row.first.text ? shown(row.first.text->chars) : kMissingValue,
            row.second.text ? shown(row.second.text->chars) : kMissingValue};
        break;
      case FieldEncoding::kBoardPoint:
        for (const ItemValue* value : {&row.first, &row.second}) {
          cells.push_back(shown(value->point
                                    ? std::optional<int>(value->point->first)
                                    : std::nullopt));
          cells.push_back(shown(value->point
                                    ? std::optional<int>(value->point->second)
                                    : std::nullopt));
        }
        break;
    }
    rows_.push_back(std::move(table_row));
  }

 private:
  std::vector<TableRow>& rows_;
};

}  // namespace

// What one call gives the page, until it hands it to poscompare_free.
struct PageResult {
  int status = kExitTrouble;
  Buffer report;    // as the command line writes it to a file
  Buffer messages;  // as a terminal shows them
  std::vector<TableRow> rows;
};

namespace {

const TableRow* row_of(const PageResult* result, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < result->rows.size()
             ? &result->rows[static_cast<std::size_t>(row)]
             : nullptr;
}

const std::string* cell_of(const PageResult* result, int row, int cell) {
  const TableRow* table_row = row_of(result, row);
  return table_row != nullptr && cell >= 0 &&
                 static_cast<std::size_t>(cell) < table_row->cells.size()
             ? &table_row->cells[static_cast<std::size_t>(cell)]
             : nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* poscompare_alloc(std::size_t size) {
  return std::malloc(size > 0 ? size : 1);
}
EMSCRIPTEN_KEEPALIVE void poscompare_release(void* bytes) { std::free(bytes); }

// No longer file can give another report.
EMSCRIPTEN_KEEPALIVE int poscompare_longest_file() { return kLongestFileBytes; }

// The comparison of two files as the page read them, each named `name`:
// `size` bytes at `bytes`, then the file's end or, with a `reason` (the
// browser's words), a failure for that reason, after those bytes when
// `opened`, else at the file's open. Null when there is no memory.
EMSCRIPTEN_KEEPALIVE PageResult* poscompare_compare(
    const char* first_name, const unsigned char* first, std::size_t first_size,
    const char* first_reason, int first_opened, const char* second_name,
    const unsigned char* second, std::size_t second_size,
    const char* second_reason, int second_opened) {
  auto* result = new PageResult;
  std::FILE* report =
      open_memstream(&result->report.bytes, &result->report.size);
  std::FILE* messages =
      open_memstream(&result->messages.bytes, &result->messages.size);
  if (report == nullptr || messages == nullptr) {
    if (report != nullptr) (void)std::fclose(report);
    if (messages != nullptr) (void)std::fclose(messages);
    return result;
  }
  OutputStream out(report, "standard output", TextDisplay::kAsStored);
  OutputStream diagnostics(messages, "standard error", TextDisplay::kEscaped);
  PageTable table(result->rows);
  // A file whose reading failed fails after the bytes that arrived; the
  // message gives the browser's reason, not this one.
  MemorySource first_source{first, first_size, first_reason != nullptr, EIO};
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
  result->status =
      run_comparison(first_reader, second_reader, out, diagnostics, &table);
  return result;
}

EMSCRIPTEN_KEEPALIVE int poscompare_status(const PageResult* result) {
  return result->status;
}

EMSCRIPTEN_KEEPALIVE const char* poscompare_report(const PageResult* result) {
  return result->report.bytes;
}
EMSCRIPTEN_KEEPALIVE std::size_t poscompare_report_size(
    const PageResult* result) {
  return result->report.size;
}
EMSCRIPTEN_KEEPALIVE const char* poscompare_messages(const PageResult* result) {
  return result->messages.bytes;
}
EMSCRIPTEN_KEEPALIVE std::size_t poscompare_messages_size(
    const PageResult* result) {
  return result->messages.size;
}

// The table: row 0 is the header, then one row for each item of the layout;
// none when there is no report.
EMSCRIPTEN_KEEPALIVE int poscompare_rows(const PageResult* result) {
  return static_cast<int>(result->rows.size());
}
// The board point (0 to 25) a row shows, or -1 for the header or a field.
EMSCRIPTEN_KEEPALIVE int poscompare_row_board_point(const PageResult* result,
                                                    int row) {
  const TableRow* table_row = row_of(result, row);
  return table_row != nullptr ? table_row->board_point : -1;
}
EMSCRIPTEN_KEEPALIVE int poscompare_cells(const PageResult* result, int row) {
  const TableRow* table_row = row_of(result, row);
  return table_row != nullptr ? static_cast<int>(table_row->cells.size()) : 0;
}
// A cell's text in UTF-8, and its size in bytes.
EMSCRIPTEN_KEEPALIVE const char* poscompare_cell(const PageResult* result,
                                                 int row, int cell) {
  const std::string* text = cell_of(result, row, cell);
  return text != nullptr ? text->data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::size_t poscompare_cell_size(const PageResult* result,
                                                      int row, int cell) {
  const std::string* text = cell_of(result, row, cell);
  return text != nullptr ? text->size() : 0;
}

EMSCRIPTEN_KEEPALIVE void poscompare_free(PageResult* result) {
  if (result == nullptr) return;
  std::free(result->report.bytes);
  std::free(result->messages.bytes);
  delete result;
}

}  // extern "C"
