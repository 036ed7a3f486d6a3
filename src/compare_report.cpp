#include "compare_report.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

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

// On a terminal a byte takes at most four characters: "\xHH".
constexpr std::size_t kEscapedByteChars = 4;
constexpr std::size_t kMaxShownText = kEscapedByteChars * kMaxTextLength;
// The sign and every digit of the widest int.
constexpr std::size_t kIntChars = std::numeric_limits<int>::digits10 + 2;
static_assert(kIntChars >= sizeof "-2147483648" - 1, "room for INT_MIN");

// The longest field line is a text line: label, colon, up to two tabs, a
// text, two tabs, a text, a line feed. A board row is four numbers and the
// spaces and bar between them.
constexpr std::size_t kFieldLineSize =
    longest_label() + 1 + 2 + kMaxShownText + 2 + kMaxShownText + 1;
constexpr std::size_t kBoardRowSize = 4 * kIntChars + 2 + 5 + 2 + 1;
constexpr std::size_t kReportLineSize =
    kFieldLineSize > kBoardRowSize ? kFieldLineSize : kBoardRowSize;
static_assert(kIntChars <= kMaxShownText, "value lines fit as text lines do");

constexpr char kBoardPointLabel[] = "board point";
static_assert(sizeof kBoardPointLabel - 1 <= longest_label(),
              "a board point is named in no more room than a field");

// "ends after N bytes, in \"LABEL K\"", with N a long long and K an int.
constexpr std::size_t kShortFileReasonSize =
    sizeof "ends after  bytes, in \" \"" +
    std::numeric_limits<long long>::digits10 + 2 + longest_label() + kIntChars;

struct Column {
  const char* name;
  PositionStream* stream;
  // The first field this file lacks, for the message after the report.
  const char* missing_field = nullptr;
  int missing_board_point = -1;
};

void write_bytes(OutputStream& out, const char* bytes, std::size_t count) {
  if (out.failed || count == 0) return;
  errno = 0;
  if (std::fwrite(bytes, 1, count, out.file) != count) {
    out.failed = true;
    out.error = errno;
  }
}

void write_string(OutputStream& out, const char* text) {
  write_bytes(out, text, std::strlen(text));
}

// How one character from outside looks on a terminal: up to four bytes of
// valid, harmless UTF-8 as they are, or escapes.
struct ShownCharacter {
  char chars[4 * kEscapedByteChars];
  std::size_t length = 0;
  std::size_t consumed = 0;  // bytes of the text it stands for
};

void add_hex_escape(ShownCharacter& shown, unsigned char byte) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  shown.chars[shown.length++] = '\\';
  shown.chars[shown.length++] = 'x';
  shown.chars[shown.length++] = kHexDigits[byte >> 4];
  shown.chars[shown.length++] = kHexDigits[byte & 0xf];
}

void add_escape(ShownCharacter& shown, char letter) {
  shown.chars[shown.length++] = '\\';
  shown.chars[shown.length++] = letter;
}

// The length of the UTF-8 sequence that `text` starts with, or 0 when it
// does not start with a valid one (a stray continuation byte, an overlong
// form, a surrogate, a code point beyond U+10FFFF, or a cut sequence).
std::size_t utf8_sequence_length(const unsigned char* text,
                                 std::size_t available) {
  const unsigned char lead = text[0];
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (available < length || text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (text[i] < 0x80 || text[i] > 0xbf) return 0;
  return length;
}

unsigned long decode_utf8(const unsigned char* text, std::size_t length) {
  unsigned long code_point = text[0] & (0x7fU >> length);
  for (std::size_t i = 1; i < length; ++i)
    code_point = (code_point << 6) | (text[i] & 0x3fU);
  return code_point;
}

// C1 controls, and the characters that reorder the text around them.
bool acts_on_terminal(unsigned long code_point) {
  return (code_point >= 0x80 && code_point <= 0x9f) ||
         (code_point >= 0x202a && code_point <= 0x202e) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

ShownCharacter shown_character(const unsigned char* text,
                               std::size_t available) {
  ShownCharacter shown;
  const unsigned char byte = text[0];
  shown.consumed = 1;
  if (byte < 0x80) {
    switch (byte) {
      case '\t':
        add_escape(shown, 't');
        break;
      case '\n':
        add_escape(shown, 'n');
        break;
      case '\r':
        add_escape(shown, 'r');
        break;
      case 0x1b:
        add_escape(shown, 'e');
        break;
      case '\\':
        add_escape(shown, '\\');
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          add_hex_escape(shown, byte);
        } else {
          shown.chars[shown.length++] = static_cast<char>(byte);
        }
    }
    return shown;
  }
  const std::size_t length = utf8_sequence_length(text, available);
  if (length == 0) {
    add_hex_escape(shown, byte);
    return shown;
  }
  const bool harmful = acts_on_terminal(decode_utf8(text, length));
  for (std::size_t i = 0; i < length; ++i) {
    if (harmful) {
      add_hex_escape(shown, text[i]);
    } else {
      shown.chars[shown.length++] = static_cast<char>(text[i]);
    }
  }
  shown.consumed = length;
  return shown;
}

// One line of the report, put together here and written with one call.
struct ReportLine {
  char chars[kReportLineSize];
  std::size_t length = 0;
};

void add_char(ReportLine& line, char c) {
  assert(line.length < sizeof line.chars);
  line.chars[line.length++] = c;
}

void add_text(ReportLine& line, const char* text) {
  for (; *text != '\0'; ++text) add_char(line, *text);
}

// Hands `show` each character of `text`, up to its zero byte, as a
// terminal should show it.
template <typename Show>
void show_escaped(const char* text, Show show) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t available = std::strlen(text);
  while (available > 0) {
    const ShownCharacter shown = shown_character(bytes, available);
    show(shown.chars, shown.length);
    bytes += shown.consumed;
    available -= shown.consumed;
  }
}

// A text from a file, up to any zero byte in it.
void add_shown_text(ReportLine& line, const char* text, TextDisplay display) {
  if (display == TextDisplay::kAsStored) {
    add_text(line, text);
    return;
  }
  show_escaped(text, [&line](const char* chars, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) add_char(line, chars[i]);
  });
}

// A file name has no length limit, so it is written piece by piece.
void write_shown_name(OutputStream& out, const char* name) {
  if (out.display == TextDisplay::kAsStored) {
    write_string(out, name);
    return;
  }
  show_escaped(name, [&out](const char* chars, std::size_t length) {
    write_bytes(out, chars, length);
  });
}

// Like printf's "%*d" with `width`, or "-" right-aligned for a value the
// file lacks.
void add_value(ReportLine& line, std::optional<int> value, std::size_t width) {
  char reversed[kIntChars];
  std::size_t count = 0;
  if (value) {
    unsigned magnitude = *value < 0 ? 0U - static_cast<unsigned>(*value)
                                    : static_cast<unsigned>(*value);
    do {
      reversed[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (*value < 0) reversed[count++] = '-';
  } else {
    reversed[count++] = kMissingValue[0];
  }
  for (std::size_t pad = count; pad < width; ++pad) add_char(line, ' ');
  while (count > 0) add_char(line, reversed[--count]);
}

void write_line(OutputStream& out, const ReportLine& line) {
  write_bytes(out, line.chars, line.length);
}

// The values start at the second tab stop, so a label that ends before the
// first one takes two tabs.
void start_field_line(ReportLine& line, const char* label) {
  add_text(line, label);
  add_char(line, ':');
  add_text(line, label_length(label) + 1 < kTabWidth ? "\t\t" : "\t");
}

void note_missing(Column& column, const char* label) {
  if (column.missing_field == nullptr) column.missing_field = label;
}

std::optional<int> take_short_field(Column& column, const char* label) {
  std::optional<int> value = read_short_field(*column.stream);
  if (!value) note_missing(column, label);
  return value;
}

std::optional<CountedText> take_counted_text(Column& column,
                                             const char* label) {
  std::optional<CountedText> text = read_counted_text(*column.stream);
  if (!text) note_missing(column, label);
  return text;
}

std::optional<BoardPoint> take_board_point(Column& column, int point) {
  std::optional<BoardPoint> value = read_board_point(*column.stream);
  if (!value && column.missing_field == nullptr) {
    column.missing_field = kBoardPointLabel;
    column.missing_board_point = point;
  }
  return value;
}

std::optional<int> without_sign(std::optional<int> value) {
  if (value && *value < 0) return -*value;
  return value;
}

void write_field_line(OutputStream& out, Column& first, Column& second,
                      int field) {
  const char* label = kFieldLayout[field].label;
  ReportLine line;
  start_field_line(line, label);
  if (kFieldLayout[field].encoding == FieldEncoding::kCountedText) {
    const std::optional<CountedText> left = take_counted_text(first, label);
    const std::optional<CountedText> right = take_counted_text(second, label);
    add_shown_text(line, left ? left->chars : kMissingValue, out.display);
    add_text(line, "\t\t");
    add_shown_text(line, right ? right->chars : kMissingValue, out.display);
  } else {
    std::optional<int> left = take_short_field(first, label);
    std::optional<int> right = take_short_field(second, label);
    if (field == kDie1Field) {
      left = without_sign(left);
      right = without_sign(right);
    }
    add_value(line, left, 0);
    add_text(line, "\t\t");
    add_value(line, right, 0);
  }
  add_char(line, '\n');
  write_line(out, line);
}

// One file's half of a board row: "%2d  %2d", with " -" for lacking values.
void add_board_point(ReportLine& line, const std::optional<BoardPoint>& point) {
  constexpr std::size_t kWidth = 2;
  add_value(line, point ? std::optional<int>(point->first) : std::nullopt,
            kWidth);
  add_text(line, "  ");
  add_value(line, point ? std::optional<int>(point->second) : std::nullopt,
            kWidth);
}

void write_board_row(OutputStream& out, Column& first, Column& second,
                     int point) {
  const std::optional<BoardPoint> left = take_board_point(first, point);
  const std::optional<BoardPoint> right = take_board_point(second, point);
  ReportLine line;
  add_board_point(line, left);
  add_text(line, "  |  ");
  add_board_point(line, right);
  add_char(line, '\n');
  write_line(out, line);
}

const char* system_reason(int error, const char* fallback) {
  return error != 0 ? std::strerror(error) : fallback;
}

// Says why `column` lacks values, if it does. Returns whether it did.
bool report_short_file(OutputStream& diagnostics, const Column& column) {
  char reason[kShortFileReasonSize];
  switch (column.stream->state) {
    case StreamState::kReading:
      return false;
    case StreamState::kEnded:
      if (column.missing_board_point >= 0) {
        std::snprintf(reason, sizeof reason,
                      "ends after %lld bytes, in \"%s %d\"",
                      column.stream->bytes_read, column.missing_field,
                      column.missing_board_point);
      } else {
        std::snprintf(reason, sizeof reason, "ends after %lld bytes, in \"%s\"",
                      column.stream->bytes_read, column.missing_field);
      }
      write_problem(diagnostics, column.name, reason);
      return true;
    case StreamState::kFailed:
      write_problem(diagnostics, column.name,
                    system_reason(column.stream->error, "read error"));
      return true;
  }
  return true;
}

}  // namespace

void write_usage(OutputStream& out, const char* program) {
  write_string(out, "Usage: ");
  write_string(out, program);
  write_string(out, " <filename.pos> <filename.pos>");
}

void write_problem(OutputStream& diagnostics, const char* name,
                   const char* reason) {
  write_string(diagnostics, "poscompare: ");
  write_shown_name(diagnostics, name);
  write_string(diagnostics, ": ");
  write_string(diagnostics, reason);
  write_string(diagnostics, "\n");
}

int write_compare_report(OutputStream& out, OutputStream& diagnostics,
                         const ReportInput& first_input,
                         const ReportInput& second_input) {
  Column first{first_input.name, first_input.stream};
  Column second{second_input.name, second_input.stream};

  write_string(out, "\t\t");
  write_shown_name(out, first.name);
  write_string(out, "\t");
  write_shown_name(out, second.name);
  write_string(out, "\n");
  for (int field = 0; field < kFieldCount; ++field)
    write_field_line(out, first, second, field);
  for (int point = 0; point < kBoardPoints; ++point)
    write_board_row(out, first, second, point);

  int status = kExitComplete;
  if (report_short_file(diagnostics, first)) status = kExitTrouble;
  if (report_short_file(diagnostics, second)) status = kExitTrouble;
  return status;
}

bool close_output(OutputStream& out, OutputStream& diagnostics,
                  const char* name) {
  if (!out.failed && std::ferror(out.file)) out.failed = true;
  errno = 0;
  if (std::fclose(out.file) != 0 && !out.failed) {
    out.failed = true;
    out.error = errno;
  }
  out.file = nullptr;
  if (out.failed)
    write_problem(diagnostics, name, system_reason(out.error, "write error"));
  return !out.failed;
}
