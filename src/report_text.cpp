#include "report_text.h"

#include <limits>
#include <string>

#include "terminal_text.h"

namespace {

// What the text shows for a value that a file lacks.
constexpr char kMissingValue[] = "-";
// Board values are right-aligned in two places, like printf's "%2d".
constexpr std::size_t kBoardValueWidth = 2;

constexpr std::size_t longest_label() {
  std::size_t longest = 0;
  for (const FieldLayout& field : kFieldLayout)
    if (std::char_traits<char>::length(field.label) > longest)
      longest = std::char_traits<char>::length(field.label);
  return longest;
}
constexpr std::size_t kLongestLabel = longest_label();

// The longest report line is a text line: label, colon, up to two tabs, a
// text, two tabs, a text, a line feed. A board row is four numbers and the
// spaces and bar between them. Each is written with one call.
constexpr std::size_t kMaxShownText = kMaxShownBytesPerByte * kMaxTextLength;
constexpr std::size_t kIntChars = std::numeric_limits<int>::digits10 + 2;
constexpr std::size_t kFieldLineSize =
    kLongestLabel + 1 + 2 + kMaxShownText + 2 + kMaxShownText + 1;
constexpr std::size_t kBoardRowSize = 4 * kIntChars + 2 + 5 + 2 + 1;
static_assert(kFieldLineSize <= kLineCapacity && kBoardRowSize <= kLineCapacity,
              "a report line fits one output line");

// A field line's start: its label, a colon, and the tabs to the values.
void start_field_line(OutputLine& line, const LayoutItem& item) {
  const std::size_t length = std::char_traits<char>::length(item.label);
  line.add(item.label, length);
  line.add(':');
  for (int tab = 0; tab < field_line_tabs(length); ++tab) line.add('\t');
}

void add_value(OutputLine& line, const std::optional<int>& number,
               std::size_t width) {
  if (number) {
    line.add_number(*number, width);
  } else {
    line.add_right_aligned(kMissingValue, width);
  }
}

void add_text(OutputLine& line, const std::optional<CountedText>& text) {
  line.add_shown(text ? text->chars : kMissingValue);
}

// One file's half of a board row: "%2d  %2d".
void add_board_point(OutputLine& line, const std::optional<BoardPoint>& point) {
  add_value(line, point ? std::optional<int>(point->first) : std::nullopt,
            kBoardValueWidth);
  line.add("  ");
  add_value(line, point ? std::optional<int>(point->second) : std::nullopt,
            kBoardValueWidth);
}

}  // namespace

void TextReport::header(const char* first_name, const char* second_name) {
  OutputLine line(out_);
  line.add("\t\t");
  line.add_shown(first_name);
  line.add('\t');
  line.add_shown(second_name);
  line.add('\n');
  line.write();
}

void TextReport::row(const ReportRow& row) {
  OutputLine line(out_);
  if (row.item.encoding == FieldEncoding::kBoardPoint) {
    add_board_point(line, row.first.point);
    line.add("  |  ");
    add_board_point(line, row.second.point);
  } else {
    start_field_line(line, row.item);
    if (row.item.encoding == FieldEncoding::kShortField) {
      add_value(line, row.first.number, 0);
      line.add("\t\t");
      add_value(line, row.second.number, 0);
    } else {
      add_text(line, row.first.text);
      line.add("\t\t");
      add_text(line, row.second.text);
    }
  }
  line.add('\n');
  line.write();
}
