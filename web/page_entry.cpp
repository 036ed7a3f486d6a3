// The page's way into the program: one comparison of two position files
// held in memory, as the command line runs it for two files of these names.
// One call gives the page, from one pass over the files, a PageResult: the
// status, the report as the command line writes it to a file (for the
// download), the messages as a terminal shows them, and the report's rows
// as data, with their texts and names as a terminal shows them (for the
// table). The page reads the result in place (web/model.js) and hands it
// back to poscompare_free. It calls the functions below, and nothing else;
// each is exported by being marked here.
//
// Memory that runs out aborts the module (emscripten's ABORTING_MALLOC,
// on without memory growth): no allocation here returns null.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "memory_source.h"
#include "output_stream.h"
#include "position_file.h"
#include "report_rows.h"
#include "run_comparison.h"
#include "terminal_text.h"

// The result's layout, which web/model.js reads word by word: every member
// is a 32-bit word, a pointer or a size on wasm32, or a struct of them.

// Bytes of the result's own.
struct PageBuffer {
  char* bytes = nullptr;
  std::size_t size = 0;
};

// A text in PageResult::texts, UTF-8.
struct PageText {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

enum PageRowKind : std::int32_t {
  kPageShortField = 0,
  kPageText = 1,
  kPageBoardPoint = 2,
};

// One file's value of a row: a short field's number, a board point's two
// numbers, or a text as a terminal shows it; none of them when the file
// lacks it.
struct PageValue {
  std::int32_t present = 0;
  std::int32_t numbers[2] = {};
  PageText text;
};

struct PageRow {
  std::int32_t kind = kPageShortField;  // a PageRowKind
  std::int32_t board_point = -1;        // 0 to 25, or -1 for a field
  PageText label;                       // a field's, or empty
  PageValue values[2];                  // the first file's, the second's
};

// How far each file was read, for the page to say in words.
enum PageFileOutcome : std::int32_t {
  kPageReadWhole = 0,  // to the end of its board
  kPageEndedEarly = 1,
  kPageReadFailed = 2,
  kPageNotOpened = 3,
};

struct PageResult {
  std::int32_t status = kExitTrouble;
  PageBuffer report;      // as the command line writes it to a file
  PageBuffer messages;    // as a terminal shows them
  PageBuffer texts;       // every PageText below, one after another
  PageText names[2];      // the two files' names, as a terminal shows them
  std::int32_t rows = 0;  // kLayoutItems, or 0 when there is no report
  std::int32_t outcomes[2] = {};  // a PageFileOutcome for each file
  PageRow row[kLayoutItems];
};

static_assert(std::is_standard_layout<PageResult>::value &&
                  sizeof(void*) == 4 && sizeof(PageValue) == 5 * 4 &&
                  sizeof(PageRow) == 14 * 4 &&
                  sizeof(PageResult) == (14 + 14 * kLayoutItems) * 4,
              "web/model.js reads the result word by word");

namespace {

// The report's rows into a PageResult, each text as a terminal shows it.
class PageTable final : public ReportRenderer {
 public:
  explicit PageTable(PageResult& result) : result_(result) {}

  void header(const char* first_name, const char* second_name) override {
    result_.names[0] = shown(first_name);
    result_.names[1] = shown(second_name);
  }

  void row(const ReportRow& row) override {
    PageRow& page_row = result_.row[result_.rows++];
    page_row.board_point = row.item.board_point;
    const ItemValue* values[] = {&row.first, &row.second};
    switch (row.item.encoding) {
      case FieldEncoding::kShortField:
        page_row.kind = kPageShortField;
        page_row.label = added(row.item.label);
        for (int file = 0; file < 2; ++file) {
          const std::optional<int>& number = values[file]->number;
          page_row.values[file].present = number.has_value();
          page_row.values[file].numbers[0] = number.value_or(0);
        }
        break;
      case FieldEncoding::kCountedText:
        page_row.kind = kPageText;
        page_row.label = added(row.item.label);
        for (int file = 0; file < 2; ++file) {
          const std::optional<CountedText>& text = values[file]->text;
          page_row.values[file].present = text.has_value();
          if (text) page_row.values[file].text = shown(text->chars);
        }
        break;
      case FieldEncoding::kBoardPoint:
        page_row.kind = kPageBoardPoint;
        for (int file = 0; file < 2; ++file) {
          const std::optional<BoardPoint>& point = values[file]->point;
          if (point)
            page_row.values[file] = {1, {point->first, point->second}, {}};
        }
        break;
    }
  }

  // Hands the texts to the result.
  void finish() {
    result_.texts.size = texts_.size();
    result_.texts.bytes = static_cast<char*>(std::malloc(texts_.size() + 1));
    std::memcpy(result_.texts.bytes, texts_.data(), texts_.size());
  }

 private:
  PageText added(const char* text) {
    PageText added{static_cast<std::uint32_t>(texts_.size()), 0};
    texts_ += text;
    added.size = static_cast<std::uint32_t>(texts_.size()) - added.offset;
    return added;
  }

  PageText shown(const char* text) {
    PageText added{static_cast<std::uint32_t>(texts_.size()), 0};
    show_text(text, std::strlen(text), TerminalCharset::kUtf8,
              [this](const ShownCharacter& character) {
                texts_.append(character.chars, character.length);
              });
    added.size = static_cast<std::uint32_t>(texts_.size()) - added.offset;
    return added;
  }

  PageResult& result_;
  std::string texts_;
};

PageFileOutcome outcome(bool opened, const ReadStop& stop) {
  if (!opened) return kPageNotOpened;
  switch (stop.state) {
    case ReadState::kReading:
      return kPageReadWhole;
    case ReadState::kEnded:
      return kPageEndedEarly;
    case ReadState::kFailed:
      return kPageReadFailed;
  }
  return kPageReadFailed;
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
// `opened`, else at the file's open.
EMSCRIPTEN_KEEPALIVE PageResult* poscompare_compare(
    const char* first_name, const unsigned char* first, std::size_t first_size,
    const char* first_reason, int first_opened, const char* second_name,
    const unsigned char* second, std::size_t second_size,
    const char* second_reason, int second_opened) {
  auto* result = new PageResult;
  PageTable table(*result);
  {
    // Both closed as they go, which completes their bytes.
    OutputStream out(
        open_memstream(&result->report.bytes, &result->report.size),
        "standard output", TextDisplay::kAsStored);
    OutputStream diagnostics(
        open_memstream(&result->messages.bytes, &result->messages.size),
        "standard error", TextDisplay::kEscaped);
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
    const bool opened[] = {first_reader.is_open(), second_reader.is_open()};
    result->status =
        run_comparison(first_reader, second_reader, out, diagnostics, &table);
    const PositionReader* readers[] = {&first_reader, &second_reader};
    for (int file = 0; file < 2; ++file)
      result->outcomes[file] = outcome(opened[file], readers[file]->stop());
  }
  // With no report there was no header to name the files.
  if (result->rows == 0) table.header(first_name, second_name);
  table.finish();
  return result;
}

EMSCRIPTEN_KEEPALIVE void poscompare_free(PageResult* result) {
  std::free(result->report.bytes);
  std::free(result->messages.bytes);
  std::free(result->texts.bytes);
  delete result;
}

}  // extern "C"
