#include "run_comparison.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "message_log.h"
#include "position_file.h"
#include "test_fixtures.h"

namespace {

struct Report {
  std::string out;
  std::string diagnostics;
  int status;
};

// Runs the comparison over two open files.
Report run_report(std::FILE* first, std::FILE* second,
                  TextDisplay display = TextDisplay::kAsStored,
                  const char* first_name = "first.pos",
                  const char* second_name = "second.pos") {
  Capture out_capture;
  Capture diagnostics_capture;
  OutputStream out(out_capture.file(), "standard output", display);
  OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                           display);
  Report report;
  PositionReader first_reader(first_name, first);
  PositionReader second_reader(second_name, second);
  report.status = run_comparison(first_reader, second_reader, out, diagnostics);
  EXPECT_FALSE(out.failed());
  EXPECT_TRUE(diagnostics.close());
  report.out = out_capture.text();
  report.diagnostics = diagnostics_capture.text();
  record_messages(report.diagnostics);
  return report;
}

Report run_report(const std::string& first, const std::string& second,
                  TextDisplay display = TextDisplay::kAsStored) {
  return run_report(stream_of(first), stream_of(second), display);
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

PositionFixture with_texts(PositionFixture position, const std::string& player1,
                           const std::string& player2,
                           const std::string& last_move) {
  set_texts(position, player1, player2, last_move);
  return position;
}

// Every short field and board value stored as `stored`.
PositionFixture every_field(int stored) {
  PositionFixture position = opening_position();
  position.stored.fill(stored);
  for (auto& point : position.board) point = {stored, stored};
  return position;
}

std::string encode_named(const char* name) {
  PositionFixture position;
  EXPECT_TRUE(named_position(name, position)) << name;
  return encode_position(position);
}

std::string cut(const std::string& bytes, std::size_t length) {
  return bytes.substr(0, length);
}

// The report's line for the first field with `label`.
std::size_t line_of(const char* label) {
  return 1 + static_cast<std::size_t>(field_of(label));
}

// Where the first field with `label` starts in `position`'s file.
std::size_t start_of(const PositionFixture& position, const char* label) {
  return item_start(position, field_of(label));
}

struct GoldenCase {
  const char* name;
  std::string first;
  std::string second;
  std::string diagnostics;
  bool complete;
};

TEST(RunComparison, MatchesGoldenReports) {
  const std::string sample = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  // Two bytes into board point 7, four into Player 1.
  const std::size_t inside_board =
      item_start(opening_position(), kFieldCount + 7) + 2;
  const std::size_t inside_player1 = start_of(later_position(), "Player 1") + 4;
  const GoldenCase cases[] = {
      {"complete", sample, later, "", true},
      {"empty_texts",
       encode_position(with_texts(opening_position(), "", "", "")),
       encode_position(with_texts(later_position(), "", "", "")), "", true},
      {"long_texts",
       encode_position(with_texts(opening_position(), std::string(255, 'L'),
                                  std::string(64, 'M'), std::string(63, 'N'))),
       later, "", true},
      {"long_texts_both",
       encode_position(with_texts(opening_position(), std::string(255, 'L'),
                                  "Bob", std::string(255, 'N'))),
       encode_position(with_texts(later_position(), std::string(255, 'P'),
                                  "Dmitri", std::string(255, 'Q'))),
       "", true},
      {"high_bytes", encode_named("high-bytes-first"),
       encode_named("high-bytes-second"), "", true},
      {"every_field_ff", encode_position(every_field(0xffff)), sample, "",
       true},
      {"extremes", encode_position(every_field(0x8000)),
       encode_position(every_field(0x7fff)), "", true},
      {"zero_byte_text",
       encode_position(with_texts(opening_position(),
                                  std::string("Ann\0Lee", 7), "Bob",
                                  std::string("\0hidden", 7))),
       sample, "", true},
      {"first_empty", "", sample,
       "poscompare: first.pos: ends after 0 bytes, before \"Version\"\n",
       false},
      {"second_empty", sample, "",
       "poscompare: second.pos: ends after 0 bytes, before \"Version\"\n",
       false},
      {"both_cut", cut(sample, inside_board), cut(later, inside_player1),
       "poscompare: first.pos: ends after " + std::to_string(inside_board) +
           " bytes, in \"board point 7\"\n"
           "poscompare: second.pos: ends after " +
           std::to_string(inside_player1) + " bytes, in \"Player 1\"\n",
       false},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = run_report(c.first, c.second);
    expect_golden(c.name, report.out);
    EXPECT_EQ(report.diagnostics, c.diagnostics);
    EXPECT_EQ(report.status, c.complete ? kExitComplete : kExitTrouble);
    EXPECT_EQ(split_lines(report.out).size(), kReportLines);
  }
}

TEST(RunComparison, BytesBehindTheBoardChangeNothing) {
  const std::string sample = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  const Report plain = run_report(sample, later);
  const Report padded =
      run_report(sample + std::string(5000, '\xff'), later + "more bytes");
  EXPECT_EQ(padded.out, plain.out);
  EXPECT_EQ(padded.diagnostics, "");
  EXPECT_EQ(padded.status, kExitComplete);
}

TEST(RunComparison, ReadErrorShowsTheSystemsReason) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not open a directory as a file";
#else
  std::FILE* directory = std::fopen(".", "rb");
  ASSERT_NE(directory, nullptr);
  std::FILE* second = stream_of(encode_position(opening_position()));
  const Report report = run_report(directory, second);
  // The same report as for an empty first file.
  EXPECT_EQ(report.out, read_file(golden_path("first_empty")));
  EXPECT_EQ(report.diagnostics, "poscompare: first.pos: Is a directory\n");
  EXPECT_EQ(report.status, kExitTrouble);
#endif
}

// A read error part way into a file: what came before it is shown, the rest
// lacks, and the message gives the system's reason, or says "read error"
// when the system gave none.
TEST(RunComparison, ReadErrorAfterSomeBytes) {
#ifndef _WIN32
  const std::string later = encode_position(later_position());
  struct Case {
    int error;
    const char* diagnostics;
  };
  const Case cases[] = {
      {EIO, "poscompare: second.pos: Input/output error\n"},
      {0, "poscompare: second.pos: read error\n"},
  };
  const std::vector<std::string> complete =
      split_lines(run_report(later, later).out);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diagnostics);
    // The fields before Player 1, and Player 1's length byte.
    MemorySource source{later.data(),
                        start_of(later_position(), "Player 1") + 1, true,
                        c.error};
    const Report report = run_report(stream_of(later), stream_of(source));
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), kReportLines);
    for (std::size_t line = 0; line < line_of("Player 1"); ++line)
      EXPECT_EQ(lines[line], complete[line]);
    EXPECT_EQ(lines[line_of("Player 1")], "Player 1:\tCarol Ann\t\t-\n");
    EXPECT_EQ(lines[kLayoutItems], " 1  100  |   -   -\n");
    EXPECT_EQ(report.diagnostics, c.diagnostics);
    EXPECT_EQ(report.status, kExitTrouble);
  }
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make, to fail a read";
#endif
}

// A source that words its own failures (the page's browser) has its words
// in the message, escaped on a terminal like any text from outside: for a
// read that fails midway, after the report of what arrived, and for a file
// that did not open, alone.
TEST(RunComparison, SourceGivesItsOwnReason) {
#ifndef _WIN32
  const std::string later = encode_position(later_position());
  const char* const reason = "NotReadableError: gone\x1b[2J";
  struct Case {
    TextDisplay display;
    bool opened;
    const char* diagnostics;
    std::size_t report_lines;
  };
  const Case cases[] = {
      {TextDisplay::kAsStored, true,
       "poscompare: second.pos: NotReadableError: gone\x1b[2J\n", kReportLines},
      {TextDisplay::kEscaped, true,
       "poscompare: second.pos: NotReadableError: gone\\e[2J\n", kReportLines},
      {TextDisplay::kEscaped, false,
       "poscompare: second.pos: NotReadableError: gone\\e[2J\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diagnostics);
    MemorySource source{later.data(),
                        start_of(later_position(), "Player 1") + 1, true, EIO};
    Capture out_capture;
    Capture diagnostics_capture;
    OutputStream out(out_capture.file(), "standard output", c.display);
    OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                             c.display);
    PositionReader first("first.pos", stream_of(later));
    PositionReader second("second.pos", c.opened ? stream_of(source) : nullptr,
                          SystemError{ENOENT, 0}, reason);
    EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitTrouble);
    EXPECT_TRUE(diagnostics.close());
    const std::vector<std::string> lines = split_lines(out_capture.text());
    EXPECT_EQ(lines.size(), c.report_lines);
    if (c.report_lines > 0) {
      EXPECT_EQ(lines[line_of("Player 1")], "Player 1:\tCarol Ann\t\t-\n");
      EXPECT_EQ(lines[kLayoutItems], " 1  100  |   -   -\n");
    }
    EXPECT_EQ(diagnostics_capture.text(), c.diagnostics);
  }
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make, to fail a read";
#endif
}

// On a terminal, every byte of a text either shows as itself or in an
// escape that cannot be mistaken for stored text.
TEST(RunComparison, TextsEscapedForATerminal) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  // The escaper's own cases are in terminal_text_test.cpp; these show that
  // the report's texts go through it, whole, in both columns.
  const Case cases[] = {
      {"plain Alice", "plain Alice"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b]0;title\x07", "\\e]0;title\\x07"},
      {"Jos\xc3\xa9 \xe5\xb1\x80", "Jos\xc3\xa9 \xe5\xb1\x80"},
      {"a\xe2\x80\xae"
       "b\xc2\x9b",
       "a\\xe2\\x80\\xaeb\\xc2\\x9b"},
      {"\xff\xc3", "\\xff\\xc3"},
      {"-", "-"},
      {"", ""},
      {std::string(255, '\x1b'),
       [] {
         std::string shown;
         for (int i = 0; i < 255; ++i) shown += "\\e";
         return shown;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string bytes = encode_position(
        with_texts(opening_position(), c.stored, "Bob", c.stored));
    const Report report = run_report(bytes, bytes, TextDisplay::kEscaped);
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), kReportLines);
    const std::string line = c.shown + "\t\t" + c.shown + "\n";
    EXPECT_EQ(lines[line_of("Player 1")], "Player 1:\t" + line);
    EXPECT_EQ(lines[line_of("Last move")], "Last move:\t" + line);
    EXPECT_EQ(report.status, kExitComplete);
  }
}

// The widest a text can be shown: every one of 255 bytes as "\xHH", in both
// columns of two lines.
TEST(RunComparison, LongestEscapedTextsStayWhole) {
  std::string shown;
  for (int i = 0; i < 255; ++i) shown += "\\xff";
  const std::string bytes = encode_position(
      with_texts(opening_position(), std::string(255, '\xff'),
                 std::string(255, '\xff'), std::string(255, '\xff')));
  const Report report = run_report(bytes, bytes, TextDisplay::kEscaped);
  const std::vector<std::string> lines = split_lines(report.out);
  ASSERT_EQ(lines.size(), kReportLines);
  for (const char* label : {"Player 1", "Player 2", "Last move"}) {
    EXPECT_EQ(lines[line_of(label)],
              std::string(label) + ":\t" + shown + "\t\t" + shown + "\n");
  }
}

// File names in the header and in messages are escaped like texts, and only
// on a terminal.
TEST(RunComparison, NamesEscapedForATerminal) {
  const std::string sample = encode_position(opening_position());
  const char* name = "a\x1b]0;x\x07\t\xc3\xa9.pos";
  for (const TextDisplay display :
       {TextDisplay::kAsStored, TextDisplay::kEscaped}) {
    const bool escaped = display == TextDisplay::kEscaped;
    const std::string shown =
        escaped ? "a\\e]0;x\\x07\\t\xc3\xa9.pos" : std::string(name);
    const Report report =
        run_report(stream_of(sample), stream_of(""), display, name, name);
    EXPECT_EQ(split_lines(report.out)[0], "\t\t" + shown + "\t" + shown + "\n");
    EXPECT_EQ(
        report.diagnostics,
        "poscompare: " + shown + ": ends after 0 bytes, before \"Version\"\n");
  }
}

// The complete line with its second column shown as lacking.
std::string with_second_missing(const std::string& line, bool board_row) {
  if (board_row) return line.substr(0, line.find('|')) + "|   -   -\n";
  return line.substr(0, line.rfind("\t\t") + 2) + "-\n";
}

// Cuts a complete file at every length and compares it with itself: every
// field the cut file holds whole matches, every other one shows "-", and the
// message names the first field that is not whole.
TEST(RunComparison, FileCutAtEveryLength) {
  const std::string bytes = encode_position(later_position());
  const std::vector<std::size_t> ends = item_ends(later_position());
  ASSERT_EQ(ends.back(), bytes.size());
  const std::vector<std::string> complete =
      split_lines(run_report(bytes, bytes).out);
  ASSERT_EQ(complete.size(), kReportLines);

  // Line 0 is the header; line 1 + N shows item N.
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    const Report report = run_report(bytes, cut(bytes, length));
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), kReportLines);
    EXPECT_EQ(lines[0], complete[0]);
    std::size_t first_missing = ends.size();
    for (std::size_t item = 0; item < ends.size(); ++item) {
      const bool whole = ends[item] <= length;
      if (!whole && first_missing == ends.size()) first_missing = item;
      const std::string& full = complete[item + 1];
      EXPECT_EQ(lines[item + 1],
                whole ? full : with_second_missing(full, item >= kFieldCount))
          << "item " << item;
    }
    if (length == bytes.size()) {
      EXPECT_EQ(report.diagnostics, "");
      EXPECT_EQ(report.status, kExitComplete);
    } else {
      // At the end of an item the file ends before the next one.
      const LayoutItem item = layout_item(static_cast<int>(first_missing));
      std::string label = item.label;
      if (item.board_point >= 0)
        label += " " + std::to_string(item.board_point);
      const std::size_t start =
          first_missing == 0 ? 0 : ends[first_missing - 1];
      const bool at_boundary = length == start;
      EXPECT_EQ(report.diagnostics,
                "poscompare: second.pos: ends after " + std::to_string(length) +
                    (length == 1 ? " byte, " : " bytes, ") +
                    (at_boundary ? "before" : "in") + " \"" + label + "\"\n");
      EXPECT_EQ(report.status, kExitTrouble);
    }
  }
}

// What a renderer other than the text report is handed: each row once, in
// layout order, with the values as the report shows them.
class RowRecorder final : public ReportRenderer {
 public:
  void header(const char* first_name, const char* second_name) override {
    names = std::string(first_name) + "|" + second_name;
  }
  void row(const ReportRow& row) override {
    indexes.push_back(row.item.index);
    if (std::string(row.item.label) == "Die 1") {
      die1 = {row.first.number.value_or(-1), row.second.number.value_or(-1)};
    }
    if (row.item.encoding == FieldEncoding::kBoardPoint)
      second_points += row.second.point.has_value();
    if (row.item.encoding == FieldEncoding::kCountedText)
      first_texts += row.first.text ? row.first.text->chars : "?";
  }
  std::string names;
  std::vector<int> indexes;
  std::pair<int, int> die1;
  int second_points = 0;
  std::string first_texts;
};

TEST(RunComparison, RowsGoToASecondRendererAsShown) {
  const std::string later = encode_position(later_position());
  const std::string opening = encode_position(opening_position());
  // The second file lacks its last three board points and a byte of the
  // one before them.
  const std::string cut_later =
      cut(later, later.size() - 3 * kBoardPointBytes - 1);
  Capture out_capture;
  Capture diagnostics_capture;
  OutputStream out(out_capture.file(), "standard output",
                   TextDisplay::kAsStored);
  OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                           TextDisplay::kAsStored);
  PositionReader first("first.pos", stream_of(later));
  PositionReader second("second.pos", stream_of(cut_later));
  RowRecorder rows;
  EXPECT_EQ(run_comparison(first, second, out, diagnostics, &rows),
            kExitTrouble);
  EXPECT_TRUE(diagnostics.close());
  EXPECT_EQ(rows.names, "first.pos|second.pos");
  std::vector<int> in_order;
  for (int index = 0; index < kLayoutItems; ++index) in_order.push_back(index);
  EXPECT_EQ(rows.indexes, in_order);
  // Die 1 is stored as -4 in both, shown as 4.
  EXPECT_EQ(rows.die1, std::make_pair(4, 4));
  EXPECT_EQ(rows.second_points, kBoardPoints - 4);
  EXPECT_EQ(rows.first_texts, "Carol AnnDmitribar/22 13/11*");
  // The text report is the same with or without the second renderer.
  EXPECT_EQ(out_capture.text(), run_report(later, cut_later).out);
}

}  // namespace
