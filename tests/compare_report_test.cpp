#include "compare_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "position_file.h"
#include "test_fixtures.h"

namespace {

struct Report {
  std::string out;
  std::string diagnostics;
  int status;
};

// Runs the report over two open files, which it closes.
Report run_report(std::FILE* first, std::FILE* second,
                  const char* first_name = "first.pos",
                  const char* second_name = "second.pos") {
  CapturedStream out = open_capture();
  CapturedStream diagnostics = open_capture();
  Report report;
  report.status = write_compare_report(
      out.file, diagnostics.file, {first_name, first}, {second_name, second});
  report.out = close_capture(out);
  report.diagnostics = close_capture(diagnostics);
  return report;
}

Report run_report(const std::string& first, const std::string& second) {
  return run_report(stream_of(first), stream_of(second));
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::string golden_path(const std::string& name) {
  return std::string(POSCOMPARE_GOLDEN_DIR) + "/" + name + ".out";
}

// Compares against the golden report, or rewrites it when
// POSCOMPARE_UPDATE_GOLDEN is set (review the difference before committing).
void expect_golden(const std::string& name, const std::string& report) {
  const std::string path = golden_path(name);
  if (std::getenv("POSCOMPARE_UPDATE_GOLDEN") != nullptr) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
  }
  EXPECT_EQ(report, read_file(path)) << "golden " << path;
}

PositionFixture with_texts(PositionFixture position, std::string player1,
                           std::string player2, std::string last_move) {
  position.player1 = std::move(player1);
  position.player2 = std::move(player2);
  position.last_move = std::move(last_move);
  return position;
}

// Every short field and board value stored as `stored`.
PositionFixture every_field(int stored) {
  PositionFixture position = sample_position();
  position.leading.fill(stored);
  position.after_players.fill(stored);
  position.die1 = stored;
  position.die2 = stored;
  for (auto& point : position.board) point = {stored, stored};
  return position;
}

std::string cut(const std::string& bytes, std::size_t length) {
  return bytes.substr(0, length);
}

struct GoldenCase {
  const char* name;
  std::string first;
  std::string second;
  const char* diagnostics;
  int status;
};

TEST(CompareReport, MatchesGoldenReports) {
  const std::string sample = encode_position(sample_position());
  const std::string later = encode_position(later_position());
  // 36 leading bytes, "Alice" and "Bob": byte 44 is the length of Last move.
  const std::size_t inside_board = 49 + 5 + 3 + 7 + 7 * 4 + 2;
  const GoldenCase cases[] = {
      {"complete", sample, later, "", 0},
      {"empty_texts",
       encode_position(with_texts(sample_position(), "", "", "")),
       encode_position(with_texts(later_position(), "", "", "")), "", 0},
      {"long_texts",
       encode_position(with_texts(sample_position(), std::string(255, 'L'),
                                  std::string(64, 'M'), std::string(63, 'N'))),
       later, "", 0},
      {"every_field_ff", encode_position(every_field(0xffff)), sample, "", 0},
      {"extremes", encode_position(every_field(0x8000)),
       encode_position(every_field(0x7fff)), "", 0},
      {"zero_byte_text",
       encode_position(with_texts(sample_position(), std::string("Ann\0Lee", 7),
                                  "Bob", std::string("\0hidden", 7))),
       sample, "", 0},
      {"first_empty", "", sample,
       "poscompare: first.pos: ends after 0 bytes, in \"Version\"\n", 1},
      {"second_empty", sample, "",
       "poscompare: second.pos: ends after 0 bytes, in \"Version\"\n", 1},
      {"both_cut", cut(sample, inside_board), cut(later, 40),
       "poscompare: first.pos: ends after 94 bytes, in \"board point 7\"\n"
       "poscompare: second.pos: ends after 40 bytes, in \"Player 1\"\n",
       1},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = run_report(c.first, c.second);
    expect_golden(c.name, report.out);
    EXPECT_EQ(report.diagnostics, c.diagnostics);
    EXPECT_EQ(report.status, c.status);
    EXPECT_EQ(split_lines(report.out).size(), 53u);
  }
}

TEST(CompareReport, BytesBehindTheBoardChangeNothing) {
  const std::string sample = encode_position(sample_position());
  const std::string later = encode_position(later_position());
  const Report plain = run_report(sample, later);
  const Report padded =
      run_report(sample + std::string(5000, '\xff'), later + "more bytes");
  EXPECT_EQ(padded.out, plain.out);
  EXPECT_EQ(padded.diagnostics, "");
  EXPECT_EQ(padded.status, 0);
}

TEST(CompareReport, ReadErrorShowsTheSystemsReason) {
  std::FILE* directory = std::fopen(".", "rb");
  ASSERT_NE(directory, nullptr);
  std::FILE* second = stream_of(encode_position(sample_position()));
  const Report report = run_report(directory, second);
  // The same report as for an empty first file.
  EXPECT_EQ(report.out, read_file(golden_path("first_empty")));
  EXPECT_EQ(report.diagnostics, "poscompare: first.pos: Is a directory\n");
  EXPECT_EQ(report.status, 1);
}

TEST(CompareReport, OutputThatCannotBeWrittenIsAFailure) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* first = stream_of(encode_position(sample_position()));
  std::FILE* second = stream_of(encode_position(later_position()));
  CapturedStream diagnostics = open_capture();
  const int status = write_compare_report(
      full, diagnostics.file, {"first.pos", first}, {"second.pos", second});
  EXPECT_EQ(close_capture(diagnostics),
            "poscompare: standard output: No space left on device\n");
  EXPECT_EQ(status, 1);
  std::fclose(full);
}

// Where each field of later_position() ends, and the label a file cut before
// that end is said to end in.
struct FieldEnd {
  std::size_t end;
  std::string label;
};

std::vector<FieldEnd> later_position_fields() {
  const PositionFixture position = later_position();
  const char* const leading[] = {
      "Version",        "Use caution",   "Not in use",  "Use cube",
      "Use Jacoby",     "Use Beaver",    "Cube value",  "Cube owner",
      "On roll",        "Moves left",    "Moves right", "Not in use",
      "Game or match",  "Opponent",      "Level",       "Match length",
      "Match score P1", "Match score P2"};
  std::vector<FieldEnd> fields;
  std::size_t end = 0;
  auto add = [&](std::size_t size, std::string label) {
    end += size;
    fields.push_back({end, std::move(label)});
  };
  for (const char* label : leading) add(2, label);
  add(1 + position.player1.size(), "Player 1");
  add(1 + position.player2.size(), "Player 2");
  add(2, "Swap dice");
  add(2, "Crawford");
  add(2, "QV played last");
  add(1 + position.last_move.size(), "Last move");
  add(2, "Die 1");
  add(2, "Die 2");
  for (int point = 0; point < kBoardPoints; ++point)
    add(4, "board point " + std::to_string(point));
  return fields;
}

// The complete line with its second column shown as lacking.
std::string with_second_missing(const std::string& line, bool board_row) {
  if (board_row) return line.substr(0, line.find('|')) + "|   -   -\n";
  return line.substr(0, line.rfind("\t\t") + 2) + "-\n";
}

// Cuts a complete file at every length and compares it with itself: every
// field the cut file holds whole matches, every other one shows "-", and the
// message names the first field that is not whole.
TEST(CompareReport, FileCutAtEveryLength) {
  const std::string bytes = encode_position(later_position());
  const std::vector<FieldEnd> fields = later_position_fields();
  ASSERT_EQ(fields.back().end, bytes.size());
  const std::vector<std::string> complete =
      split_lines(run_report(bytes, bytes).out);
  ASSERT_EQ(complete.size(), 53u);

  // Line 0 is the header; the texts are read ahead of the lines that show
  // them, but each line still shows its own field.
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    const Report report = run_report(bytes, cut(bytes, length));
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[0], complete[0]);
    std::size_t first_missing = fields.size();
    for (std::size_t field = 0; field < fields.size(); ++field) {
      const bool whole = fields[field].end <= length;
      if (!whole && first_missing == fields.size()) first_missing = field;
      const std::string& full = complete[field + 1];
      EXPECT_EQ(lines[field + 1],
                whole ? full : with_second_missing(full, field >= 26))
          << fields[field].label;
    }
    if (length == bytes.size()) {
      EXPECT_EQ(report.diagnostics, "");
      EXPECT_EQ(report.status, 0);
    } else {
      EXPECT_EQ(report.diagnostics,
                "poscompare: second.pos: ends after " + std::to_string(length) +
                    " bytes, in \"" + fields[first_missing].label + "\"\n");
      EXPECT_EQ(report.status, 1);
    }
  }
}

}  // namespace
