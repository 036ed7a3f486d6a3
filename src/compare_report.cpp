#include "compare_report.h"

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>

#include "terminal_text.h"

namespace {

constexpr char kMissingValue[] = "-";
constexpr std::size_t kTabWidth = 8;

constexpr std::size_t label_length(const char* label) {
  std::size_t length = 0;
  while (label[length] != '\0') ++length;
  return length;
}

constexpr std::size_t longest_label() {
  std::size_t longest = 0;
  for (const FieldLayout& field : kFieldLayout)
    if (label_length(field.label) > longest)
      longest = label_length(field.label);
  return longest;
}

constexpr bool same_label(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a) ++b;
  return *a == *b;
}

constexpr int field_index(const char* label) {
  for (int i = 0; i < kFieldCount; ++i)
    if (same_label(kFieldLayout[i].label, label)) return i;
  return -1;
}

// Die 1 is the one field shown without its sign.
constexpr int kDie1Field = field_index("Die 1");
static_assert(kDie1Field >= 0 && kFieldLayout[kDie1Field].encoding ==
                                     FieldEncoding::kShortField,
              "Die 1 is a short field");

// The longest report line is a text line: label, colon, up to two tabs, a
// text, two tabs, a text, a line feed. A board row is four numbers and the
// spaces and bar between them. Each is written with one call.
constexpr std::size_t kMaxShownText = kMaxShownBytesPerByte * kMaxTextLength;
constexpr std::size_t kIntChars = std::numeric_limits<int>::digits10 + 2;
constexpr std::size_t kFieldLineSize =
    longest_label() + 1 + 2 + kMaxShownText + 2 + kMaxShownText + 1;
constexpr std::size_t kBoardRowSize = 4 * kIntChars + 2 + 5 + 2 + 1;
static_assert(kFieldLineSize <= kLineCapacity && kBoardRowSize <= kLineCapacity,
              "a report line fits one output line");

static_assert(sizeof kBoardPointLabel - 1 <= longest_label(),
              "a board point is named in no more room than a field");
// "ends after N bytes, before \"LABEL K\"", with N a long long and K an int.
constexpr std::size_t kStopReasonSize =
    sizeof "ends after  bytes, before \" \"" +
    std::numeric_limits<long long>::digits10 + 2 + longest_label() + kIntChars;

// The values start at the second tab stop, so a label that ends before the
// first one takes two tabs.
void start_field_line(OutputLine& line, const char* label) {
  line.add(label);
  line.add(':');
  line.add(label_length(label) + 1 < kTabWidth ? "\t\t" : "\t");
}

std::optional<int> without_sign(std::optional<int> value) {
  if (value && *value < 0) return -*value;
  return value;
}

void add_text(OutputLine& line, const std::optional<CountedText>& text) {
  line.add_shown(text ? text->chars : kMissingValue);
}

// One file's half of a board row: "%2d  %2d", with " -" for lacking values.
void add_board_point(OutputLine& line, const std::optional<BoardPoint>& point) {
  constexpr std::size_t kWidth = 2;
  line.add_number(point ? std::optional<int>(point->first) : std::nullopt,
                  kWidth);
  line.add("  ");
  line.add_number(point ? std::optional<int>(point->second) : std::nullopt,
                  kWidth);
}

// The line of one item, its value from the first file on the left and from
// the second on the right.
void write_item_line(OutputStream& out, int index, const FieldValue& left,
                     const FieldValue& right) {
  OutputLine line(out);
  switch (left.item.encoding) {
    case FieldEncoding::kShortField: {
      start_field_line(line, left.item.label);
      const bool unsigned_field = index == kDie1Field;
      line.add_number(unsigned_field ? without_sign(left.number) : left.number,
                      0);
      line.add("\t\t");
      line.add_number(
          unsigned_field ? without_sign(right.number) : right.number, 0);
      break;
    }
    case FieldEncoding::kCountedText:
      start_field_line(line, left.item.label);
      add_text(line, left.text);
      line.add("\t\t");
      add_text(line, right.text);
      break;
    case FieldEncoding::kBoardPoint:
      add_board_point(line, left.point);
      line.add("  |  ");
      add_board_point(line, right.point);
      break;
  }
  line.add('\n');
  line.write();
}

void write_report(OutputStream& out, PositionReader& first,
                  PositionReader& second) {
  OutputLine header(out);
  header.add("\t\t");
  header.add_shown(first.name());
  header.add('\t');
  header.add_shown(second.name());
  header.add('\n');
  header.write();
  for (int index = 0; index < kLayoutItems; ++index) {
    const FieldValue left = first.read_next_field();
    const FieldValue right = second.read_next_field();
    write_item_line(out, index, left, right);
  }
}

// Says why `reader` stopped short of the end of its board, if it did.
// Returns whether it did.
bool report_stop(OutputStream& diagnostics, const PositionReader& reader) {
  const ReadStop& stop = reader.stop();
  switch (stop.state) {
    case ReadState::kReading:
      return false;
    case ReadState::kEnded: {
      char reason[kStopReasonSize];
      const char* where = stop.inside_item ? "in" : "before";
      if (stop.item.board_point >= 0) {
        std::snprintf(reason, sizeof reason,
                      "ends after %lld bytes, %s \"%s %d\"", stop.bytes_read,
                      where, stop.item.label, stop.item.board_point);
      } else {
        std::snprintf(reason, sizeof reason, "ends after %lld bytes, %s \"%s\"",
                      stop.bytes_read, where, stop.item.label);
      }
      write_problem(diagnostics, reader.name(), reason);
      return true;
    }
    case ReadState::kFailed:
      write_problem(diagnostics, reader.name(),
                    system_reason(stop.error, "read error"));
      return true;
  }
  return true;
}

}  // namespace

bool compare_position_files(OutputStream& out, OutputStream& diagnostics,
                            PositionReader& first, PositionReader& second) {
  if (!first.is_open() || !second.is_open()) {
    for (const PositionReader* reader : {&first, &second})
      if (!reader->is_open())
        write_problem(diagnostics, reader->name(),
                      system_reason(reader->open_error(), "cannot open"));
    return false;
  }
  write_report(out, first, second);
  // The messages follow the report, wherever the two streams go.
  out.flush();
  const bool first_stopped = report_stop(diagnostics, first);
  const bool second_stopped = report_stop(diagnostics, second);
  return !first_stopped && !second_stopped;
}
