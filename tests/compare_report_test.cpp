#include "compare_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Runs the report over two open files, and closes them.
Report run_report(std::FILE* first, std::FILE* second,
                  TextDisplay display = TextDisplay::kAsStored,
                  const char* first_name = "first.pos",
                  const char* second_name = "second.pos") {
  OutputStream out{open_capture(), display};
  OutputStream diagnostics{open_capture(), display};
  PositionStream first_stream;
  PositionStream second_stream;
  start_position_stream(first_stream, first);
  start_position_stream(second_stream, second);
  Report report;
  report.status =
      write_compare_report(out, diagnostics, {first_name, &first_stream},
                           {second_name, &second_stream});
  std::fclose(first);
  std::fclose(second);
  EXPECT_FALSE(out.failed);
  report.out = close_capture(out.file);
  report.diagnostics = close_capture(diagnostics.file);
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
  PositionFixture position = sample_position();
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
  // 36 leading bytes, "Alice" and "Bob" with their length bytes and three
  // short fields: byte 52 is the length of Last move, "8/5 6/5"; the board
  // starts at byte 64. Cut inside board point 7.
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
      {"long_texts_both",
       encode_position(with_texts(sample_position(), std::string(255, 'L'),
                                  "Bob", std::string(255, 'N'))),
       encode_position(with_texts(later_position(), std::string(255, 'P'),
                                  "Dmitri", std::string(255, 'Q'))),
       "", 0},
      {"high_bytes", encode_named("high-bytes-first"),
       encode_named("high-bytes-second"), "", 0},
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
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not open a directory as a file";
#else
  std::FILE* directory = std::fopen(".", "rb");
  ASSERT_NE(directory, nullptr);
  std::FILE* second = stream_of(encode_position(sample_position()));
  const Report report = run_report(directory, second);
  // The same report as for an empty first file.
  EXPECT_EQ(report.out, read_file(golden_path("first_empty")));
  EXPECT_EQ(report.diagnostics, "poscompare: first.pos: Is a directory\n");
  EXPECT_EQ(report.status, 1);
#endif
}

// A read error part way into a file: what came before it is shown, the rest
// lacks, and the message gives the system's reason, or says "read error"
// when the system gave none.
#ifdef __GLIBC__
struct FailingRead {
  std::string bytes;  // handed out before the error
  int error;
  std::size_t offset = 0;
};

ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<FailingRead*>(cookie);
  if (source->offset == source->bytes.size()) {
    errno = source->error;
    return -1;
  }
  const std::size_t count =
      std::min(size, source->bytes.size() - source->offset);
  std::memcpy(buffer, source->bytes.data() + source->offset, count);
  source->offset += count;
  return static_cast<ssize_t>(count);
}
#endif

TEST(CompareReport, ReadErrorAfterSomeBytes) {
#ifdef __GLIBC__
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
    // Version to Match score P2, and Player 1's length byte.
    FailingRead source{later.substr(0, 37), c.error};
    std::FILE* failing =
        fopencookie(&source, "rb", {read_then_fail, nullptr, nullptr, nullptr});
    ASSERT_NE(failing, nullptr);
    const Report report = run_report(stream_of(later), failing);
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), 53u);
    for (std::size_t line = 0; line <= 18; ++line)
      EXPECT_EQ(lines[line], complete[line]);
    EXPECT_EQ(lines[19], "Player 1:\tCarol Ann\t\t-\n");
    EXPECT_EQ(lines[52], " 1  100  |   -   -\n");
    EXPECT_EQ(report.diagnostics, c.diagnostics);
    EXPECT_EQ(report.status, 1);
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to fail a read";
#endif
}

// Output to a device that is full: a buffered stream fails when it is
// closed, an unbuffered one at its first line; either way the reason is the
// system's, said once.
TEST(CompareReport, OutputThatCannotBeWrittenIsAFailure) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no /dev/full";
#else
  for (const bool buffered : {true, false}) {
    SCOPED_TRACE(buffered ? "buffered" : "unbuffered");
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    if (!buffered) {
      ASSERT_EQ(std::setvbuf(full, nullptr, _IONBF, 0), 0);
    }
    OutputStream out{full, TextDisplay::kAsStored};
    OutputStream diagnostics{open_capture(), TextDisplay::kAsStored};
    PositionStream first;
    PositionStream second;
    std::FILE* first_file = stream_of(encode_position(sample_position()));
    std::FILE* second_file = stream_of(encode_position(later_position()));
    start_position_stream(first, first_file);
    start_position_stream(second, second_file);
    EXPECT_EQ(write_compare_report(out, diagnostics, {"first.pos", &first},
                                   {"second.pos", &second}),
              kExitComplete);
    EXPECT_EQ(out.failed, !buffered);
    EXPECT_FALSE(close_output(out, diagnostics, "standard output"));
    std::fclose(first_file);
    std::fclose(second_file);
    EXPECT_EQ(close_capture(diagnostics.file),
              "poscompare: standard output: No space left on device\n");
  }
#endif
}

// On a terminal, every byte of a text either shows as itself or in an
// escape that cannot be mistaken for stored text.
TEST(CompareReport, TextsEscapedForATerminal) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"plain Alice", "plain Alice"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b[2J\x1b[H", "\\e[2J\\e[H"},
      {"\x1b]0;title\x07", "\\e]0;title\\x07"},
      {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
      {"back\\slash \\x41", "back\\\\slash \\\\x41"},
      {"Jos\xc3\xa9 Zo\xc3\xab", "Jos\xc3\xa9 Zo\xc3\xab"},
      {"\xe5\xb1\x80\xe9\x9d\xa2 \xf0\x9f\x8e\xb2",
       "\xe5\xb1\x80\xe9\x9d\xa2 \xf0\x9f\x8e\xb2"},
      {"\xc2\x80\xc2\x9b[2J\xc2\x9f", "\\xc2\\x80\\xc2\\x9b[2J\\xc2\\x9f"},
      {"\xc2\xa0", "\xc2\xa0"},  // U+00A0, just past the C1 controls
      {"a\xe2\x80\xae"
       "b\xe2\x80\xaa",
       "a\\xe2\\x80\\xaeb\\xe2\\x80\\xaa"},
      {"\xe2\x81\xa6\xe2\x81\xa9", "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
      {"\xe2\x80\xa9\xe2\x81\xaa",
       "\xe2\x80\xa9\xe2\x81\xaa"},  // U+2029, U+206A
      {"\xff\xfe", "\\xff\\xfe"},
      {"\x80 \xbf", "\\x80 \\xbf"},  // continuation bytes alone
      {"\xc3", "\\xc3"},             // cut at the end of the text
      {"\xc3(", "\\xc3("},
      {"\xe5\xb1", "\\xe5\\xb1"},
      {"\xc0\xaf\xc1\xbf", "\\xc0\\xaf\\xc1\\xbf"},  // overlong
      {"\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},           // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},  // overlong
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},      // U+10FFFF itself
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
        with_texts(sample_position(), c.stored, "Bob", c.stored));
    const Report report = run_report(bytes, bytes, TextDisplay::kEscaped);
    const std::vector<std::string> lines = split_lines(report.out);
    ASSERT_EQ(lines.size(), 53u);
    const std::string line = c.shown + "\t\t" + c.shown + "\n";
    EXPECT_EQ(lines[19], "Player 1:\t" + line);
    EXPECT_EQ(lines[24], "Last move:\t" + line);
    EXPECT_EQ(report.status, 0);
  }
}

// The widest a text can be shown: every one of 255 bytes as "\xHH", in both
// columns of two lines.
TEST(CompareReport, LongestEscapedTextsStayWhole) {
  std::string shown;
  for (int i = 0; i < 255; ++i) shown += "\\xff";
  const std::string bytes = encode_position(
      with_texts(sample_position(), std::string(255, '\xff'),
                 std::string(255, '\xff'), std::string(255, '\xff')));
  const Report report = run_report(bytes, bytes, TextDisplay::kEscaped);
  const std::vector<std::string> lines = split_lines(report.out);
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines[19], "Player 1:\t" + shown + "\t\t" + shown + "\n");
  EXPECT_EQ(lines[20], "Player 2:\t" + shown + "\t\t" + shown + "\n");
  EXPECT_EQ(lines[24], "Last move:\t" + shown + "\t\t" + shown + "\n");
}

// File names in the header and in messages are escaped like texts, and only
// on a terminal.
TEST(CompareReport, NamesEscapedForATerminal) {
  const std::string sample = encode_position(sample_position());
  const char* name = "a\x1b]0;x\x07\t\xc3\xa9.pos";
  for (const TextDisplay display :
       {TextDisplay::kAsStored, TextDisplay::kEscaped}) {
    const bool escaped = display == TextDisplay::kEscaped;
    const std::string shown =
        escaped ? "a\\e]0;x\\x07\\t\xc3\xa9.pos" : std::string(name);
    const Report report =
        run_report(stream_of(sample), stream_of(""), display, name, name);
    EXPECT_EQ(split_lines(report.out)[0], "\t\t" + shown + "\t" + shown + "\n");
    EXPECT_EQ(report.diagnostics, "poscompare: " + shown +
                                      ": ends after 0 bytes, in \"Version\"\n");
  }
}

// Where each field of later_position() ends, and the label a file cut before
// that end is said to end in.
struct FieldEnd {
  std::size_t end;
  std::string label;
};

std::vector<FieldEnd> later_position_fields() {
  const PositionFixture position = later_position();
  std::vector<FieldEnd> fields;
  std::size_t end = 0;
  auto add = [&](std::size_t size, std::string label) {
    end += size;
    fields.push_back({end, std::move(label)});
  };
  for (int field = 0; field < kFieldCount; ++field) {
    const bool text =
        kFieldLayout[field].encoding == FieldEncoding::kCountedText;
    add(text ? 1 + position.texts[static_cast<std::size_t>(field)].size() : 2,
        kFieldLayout[field].label);
  }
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
