#include "compare_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "position_file.h"

namespace {

constexpr const char kMissingValue[] = "-";
constexpr std::size_t kTabWidth = 8;
// Room for "-" or any int in decimal, sign included.
constexpr int kValueTextSize = 12;

struct Column {
  const char* name = nullptr;
  PositionStream stream;
  // The first field this file lacks, for the message after the report.
  const char* missing_field = nullptr;
  int missing_board_point = -1;
};

struct ValueText {
  char chars[kValueTextSize];
};

ValueText value_text(std::optional<int> value) {
  ValueText text;
  if (value) {
    std::snprintf(text.chars, sizeof text.chars, "%d", *value);
  } else {
    std::snprintf(text.chars, sizeof text.chars, "%s", kMissingValue);
  }
  return text;
}

void note_missing(Column& column, const char* label) {
  if (column.missing_field == nullptr) column.missing_field = label;
}

// The values start at the second tab stop, so a label that ends before the
// first one takes two tabs.
void print_field_line(std::FILE* out, const char* label, const char* first,
                      const char* second) {
  const char* gap = std::strlen(label) + 1 < kTabWidth ? "\t\t" : "\t";
  std::fprintf(out, "%s:%s%s\t\t%s\n", label, gap, first, second);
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

void print_short_fields(std::FILE* out, Column& first, Column& second,
                        const char* const* labels, int count) {
  for (int i = 0; i < count; ++i) {
    const ValueText left = value_text(take_short_field(first, labels[i]));
    const ValueText right = value_text(take_short_field(second, labels[i]));
    print_field_line(out, labels[i], left.chars, right.chars);
  }
}

const char* shown_text(const std::optional<CountedText>& text) {
  return text ? text->chars : kMissingValue;
}

// Die 1 is the one field shown without its sign.
std::optional<int> magnitude(std::optional<int> value) {
  if (value && *value < 0) return -*value;
  return value;
}

void print_board_rows(std::FILE* out, Column& first, Column& second) {
  for (int point = 0; point < kBoardPoints; ++point) {
    const std::optional<BoardPoint> left = take_board_point(first, point);
    const std::optional<BoardPoint> right = take_board_point(second, point);
    const ValueText values[] = {
        value_text(left ? std::optional<int>(left->first) : std::nullopt),
        value_text(left ? std::optional<int>(left->second) : std::nullopt),
        value_text(right ? std::optional<int>(right->first) : std::nullopt),
        value_text(right ? std::optional<int>(right->second) : std::nullopt),
    };
    std::fprintf(out, "%2s  %2s  |  %2s  %2s\n", values[0].chars,
                 values[1].chars, values[2].chars, values[3].chars);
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
  print_short_fields(out, first, second, kLeadingFields, kLeadingFieldCount);

  const std::optional<CountedText> first_player1 =
      take_counted_text(first, "Player 1");
  const std::optional<CountedText> first_player2 =
      take_counted_text(first, "Player 2");
  const std::optional<CountedText> second_player1 =
      take_counted_text(second, "Player 1");
  const std::optional<CountedText> second_player2 =
      take_counted_text(second, "Player 2");
  print_field_line(out, "Player 1", shown_text(first_player1),
                   shown_text(second_player1));
  print_field_line(out, "Player 2", shown_text(first_player2),
                   shown_text(second_player2));

  print_short_fields(out, first, second, kFieldsAfterPlayers,
                     kFieldsAfterPlayersCount);

  const std::optional<CountedText> first_move =
      take_counted_text(first, "Last move");
  const std::optional<CountedText> second_move =
      take_counted_text(second, "Last move");
  print_field_line(out, "Last move", shown_text(first_move),
                   shown_text(second_move));

  const ValueText first_die1 =
      value_text(magnitude(take_short_field(first, "Die 1")));
  const ValueText second_die1 =
      value_text(magnitude(take_short_field(second, "Die 1")));
  print_field_line(out, "Die 1", first_die1.chars, second_die1.chars);
  const ValueText first_die2 = value_text(take_short_field(first, "Die 2"));
  const ValueText second_die2 = value_text(take_short_field(second, "Die 2"));
  print_field_line(out, "Die 2", first_die2.chars, second_die2.chars);

  print_board_rows(out, first, second);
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
