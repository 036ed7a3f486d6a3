#include "compare_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "position_file.h"

namespace {

constexpr char kMissingValue[] = "-";
constexpr std::size_t kTabWidth = 8;
// A label, the tabs and two texts at their longest, with room to spare.
constexpr std::size_t kReportLineSize = 2 * kTextBufferSize + 64;
// Digits of the widest int, and its sign.
constexpr int kIntDigits = 11;

struct Column {
  const char* name = nullptr;
  PositionStream stream;
  // The first field this file lacks, for the message after the report.
  const char* missing_field = nullptr;
  int missing_board_point = -1;
};

// One line of the report, put together here and written with one call.
// Formatting 53 short lines through printf, piece by piece, would cost more
// than all the rest of the program.
struct ReportLine {
  char chars[kReportLineSize];
  std::size_t length = 0;
};

void add_char(ReportLine& line, char c) {
  if (line.length < sizeof line.chars) line.chars[line.length++] = c;
}

void add_text(ReportLine& line, const char* text) {
  for (; *text != '\0'; ++text) add_char(line, *text);
}

// Like printf's "%*d" with `width`, or "-" right-aligned for a value the
// file lacks.
void add_value(ReportLine& line, std::optional<int> value, std::size_t width) {
  char reversed[kIntDigits + 1];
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

void write_line(std::FILE* out, const ReportLine& line) {
  std::fwrite(line.chars, 1, line.length, out);
}

// The values start at the second tab stop, so a label that ends before the
// first one takes two tabs.
void start_field_line(ReportLine& line, const char* label) {
  add_text(line, label);
  add_char(line, ':');
  add_text(line, std::strlen(label) + 1 < kTabWidth ? "\t\t" : "\t");
}

void write_value_line(std::FILE* out, const char* label,
                      std::optional<int> first, std::optional<int> second) {
  ReportLine line;
  start_field_line(line, label);
  add_value(line, first, 0);
  add_text(line, "\t\t");
  add_value(line, second, 0);
  add_char(line, '\n');
  write_line(out, line);
}

const char* shown_text(const std::optional<CountedText>& text) {
  return text ? text->chars : kMissingValue;
}

void write_text_line(std::FILE* out, const char* label,
                     const std::optional<CountedText>& first,
                     const std::optional<CountedText>& second) {
  ReportLine line;
  start_field_line(line, label);
  add_text(line, shown_text(first));
  add_text(line, "\t\t");
  add_text(line, shown_text(second));
  add_char(line, '\n');
  write_line(out, line);
}

void note_missing(Column& column, const char* label) {
  if (column.missing_field == nullptr) column.missing_field = label;
}

std::optional<int> take_short_field(Column& column, const char* label) {
  std::optional<int> value = read_short_field(column.stream);
  if (!value) note_missing(column, label);
  return value;
}

std::optional<CountedText> take_counted_text(Column& column,
                                             const char* label) {
  std::optional<CountedText> text = read_counted_text(column.stream);
  if (!text) note_missing(column, label);
  return text;
}

std::optional<BoardPoint> take_board_point(Column& column, int point) {
  std::optional<BoardPoint> value = read_board_point(column.stream);
  if (!value && column.missing_field == nullptr) {
    column.missing_field = "board point";
    column.missing_board_point = point;
  }
  return value;
}

void write_short_field_lines(std::FILE* out, Column& first, Column& second,
                             const char* const* labels, int count) {
  for (int i = 0; i < count; ++i) {
    const std::optional<int> left = take_short_field(first, labels[i]);
    const std::optional<int> right = take_short_field(second, labels[i]);
    write_value_line(out, labels[i], left, right);
  }
}

// Die 1 is the one field shown without its sign.
std::optional<int> without_sign(std::optional<int> value) {
  if (value && *value < 0) return -*value;
  return value;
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

void write_board_rows(std::FILE* out, Column& first, Column& second) {
  for (int point = 0; point < kBoardPoints; ++point) {
    const std::optional<BoardPoint> left = take_board_point(first, point);
    const std::optional<BoardPoint> right = take_board_point(second, point);
    ReportLine line;
    add_board_point(line, left);
    add_text(line, "  |  ");
    add_board_point(line, right);
    add_char(line, '\n');
    write_line(out, line);
  }
}

// Says why `column` lacks values, if it does. Returns whether it did.
bool report_short_file(std::FILE* diagnostics, const Column& column) {
  switch (column.stream.state) {
    case StreamState::kReading:
      return false;
    case StreamState::kEnded:
      if (column.missing_board_point >= 0) {
        std::fprintf(diagnostics,
                     "poscompare: %s: ends after %lld bytes, in \"%s %d\"\n",
                     column.name, column.stream.bytes_read,
                     column.missing_field, column.missing_board_point);
      } else {
        std::fprintf(
            diagnostics, "poscompare: %s: ends after %lld bytes, in \"%s\"\n",
            column.name, column.stream.bytes_read, column.missing_field);
      }
      return true;
    case StreamState::kFailed:
      std::fprintf(diagnostics, "poscompare: %s: %s\n", column.name,
                   std::strerror(column.stream.error));
      return true;
  }
  return true;
}

constexpr const char* kLeadingFields[] = {
    "Version",        "Use caution",    "Not in use",  "Use cube",
    "Use Jacoby",     "Use Beaver",     "Cube value",  "Cube owner",
    "On roll",        "Moves left",     "Moves right", "Not in use",
    "Game or match",  "Opponent",       "Level",       "Match length",
    "Match score P1", "Match score P2",
};
constexpr const char* kFieldsAfterPlayers[] = {"Swap dice", "Crawford",
                                               "QV played last"};
constexpr int kLeadingFieldCount =
    sizeof kLeadingFields / sizeof kLeadingFields[0];
constexpr int kFieldsAfterPlayersCount =
    sizeof kFieldsAfterPlayers / sizeof kFieldsAfterPlayers[0];

}  // namespace

int write_compare_report(std::FILE* out, std::FILE* diagnostics,
                         ReportInput first_input, ReportInput second_input) {
  Column first;
  first.name = first_input.name;
  start_position_stream(first.stream, first_input.file);
  Column second;
  second.name = second_input.name;
  start_position_stream(second.stream, second_input.file);

  std::fprintf(out, "\t\t%s\t%s\n", first.name, second.name);
  write_short_field_lines(out, first, second, kLeadingFields,
                          kLeadingFieldCount);

  const std::optional<CountedText> first_player1 =
      take_counted_text(first, "Player 1");
  const std::optional<CountedText> first_player2 =
      take_counted_text(first, "Player 2");
  const std::optional<CountedText> second_player1 =
      take_counted_text(second, "Player 1");
  const std::optional<CountedText> second_player2 =
      take_counted_text(second, "Player 2");
  write_text_line(out, "Player 1", first_player1, second_player1);
  write_text_line(out, "Player 2", first_player2, second_player2);

  write_short_field_lines(out, first, second, kFieldsAfterPlayers,
                          kFieldsAfterPlayersCount);

  const std::optional<CountedText> first_move =
      take_counted_text(first, "Last move");
  const std::optional<CountedText> second_move =
      take_counted_text(second, "Last move");
  write_text_line(out, "Last move", first_move, second_move);

  const std::optional<int> first_die1 = take_short_field(first, "Die 1");
  const std::optional<int> second_die1 = take_short_field(second, "Die 1");
  write_value_line(out, "Die 1", without_sign(first_die1),
                   without_sign(second_die1));
  const std::optional<int> first_die2 = take_short_field(first, "Die 2");
  const std::optional<int> second_die2 = take_short_field(second, "Die 2");
  write_value_line(out, "Die 2", first_die2, second_die2);

  write_board_rows(out, first, second);
  // Nothing more is read, and closing now leaves the C library nothing to
  // tidy up in the files at exit.
  (void)std::fclose(first.stream.file);
  (void)std::fclose(second.stream.file);

  int status = 0;
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  const int flush_errno = errno;
  if (report_short_file(diagnostics, first)) status = 1;
  if (report_short_file(diagnostics, second)) status = 1;
  if (!flushed || std::ferror(out)) {
    std::fprintf(diagnostics, "poscompare: standard output: %s\n",
                 flush_errno != 0 ? std::strerror(flush_errno) : "write error");
    status = 1;
  }
  return status;
}

#ifndef POSCOMPARE_NO_MAIN

namespace {

std::FILE* open_position_file(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    const int saved_errno = errno;
    std::fprintf(stderr, "poscompare: %s: %s\n", name,
                 std::strerror(saved_errno));
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    // Linux hands an exec with no arguments at all an empty argv[0].
    const bool named = argc > 0 && argv[0][0] != '\0';
    std::printf("Usage: %s <filename.pos> <filename.pos>",
                named ? argv[0] : "poscompare");
    return -1;
  }
  std::FILE* first = open_position_file(argv[1]);
  std::FILE* second = open_position_file(argv[2]);
  if (first == nullptr || second == nullptr) return 1;
  return write_compare_report(stdout, stderr, {argv[1], first},
                              {argv[2], second});
}

#endif  // POSCOMPARE_NO_MAIN
