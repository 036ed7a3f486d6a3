#include "output_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "message_log.h"
#include "position_file.h"
#include "run_comparison.h"
#include "test_fixtures.h"

namespace {

#ifdef __GLIBC__
// A stream whose writes the test sees, each call on its own, and which
// fails the calls it is told to fail.
struct Sink {
  int error = 0;                    // errno of a failing call
  int first_failing = 1;            // the first call that fails, counted from 1
  int failing_calls = 0;            // how many calls fail from there; -1: all
  std::vector<std::string> writes;  // what each call got
  int calls = 0;
  bool close_fails = false;
  int close_error = 0;  // errno of the failing close
  // Where the close is recorded, by `name`, when it is set.
  std::vector<std::string>* closes = nullptr;
  const char* name = "sink";
};

ssize_t sink_write(void* cookie, const char* bytes, std::size_t size) {
  auto* sink = static_cast<Sink*>(cookie);
  ++sink->calls;
  const int failed_before = sink->calls - sink->first_failing;
  if (failed_before >= 0 &&
      (sink->failing_calls < 0 || failed_before < sink->failing_calls)) {
    // Nothing written, as write(2) would leave it; glibc takes a -1 from a
    // cookie for a count.
    errno = sink->error;
    return 0;
  }
  sink->writes.emplace_back(bytes, size);
  return static_cast<ssize_t>(size);
}

int sink_close(void* cookie) {
  auto* sink = static_cast<Sink*>(cookie);
  if (sink->closes != nullptr) sink->closes->emplace_back(sink->name);
  if (!sink->close_fails) return 0;
  errno = sink->close_error;
  return -1;
}

// A sink whose close is recorded in `closes`, by `name`.
Sink recorded_sink(const char* name, std::vector<std::string>& closes) {
  Sink sink;
  sink.name = name;
  sink.closes = &closes;
  return sink;
}

// With `buffer`, of `size` bytes, as the stream's buffer.
std::FILE* open_sink(Sink& sink, int buffering, char* buffer = nullptr,
                     std::size_t size = 0) {
  std::FILE* file =
      fopencookie(&sink, "wb", {nullptr, sink_write, nullptr, sink_close});
  if (file == nullptr || std::setvbuf(file, buffer, buffering, size) != 0)
    std::abort();
  return file;
}
#endif

// The report of the two examples' fixtures to `out`, which fails, and the
// messages of the run.
[[maybe_unused]] std::string report_and_close(OutputStream& out) {
  Capture diagnostics_capture;
  OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                           TextDisplay::kAsStored);
  PositionReader first("first.pos",
                       stream_of(encode_position(opening_position())));
  PositionReader second("second.pos",
                        stream_of(encode_position(later_position())));
  EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitTrouble);
  EXPECT_TRUE(diagnostics.close());
  record_messages(diagnostics_capture.text());
  return diagnostics_capture.text();
}

// Whatever the stream's buffering, the first write the system refuses is
// the last one made, and its reason is the one the message gives. A
// line-buffered stream's fwrite reports success when the flush at a line
// feed fails, as a terminal that hung up makes it.
TEST(OutputStream, FirstFailureIsTheLastWriteAndGivesTheReason) {
#ifdef __GLIBC__
  struct Case {
    const char* name;
    int buffering;
    int error;
    int first_failing;
    int failing_calls;
    const char* message;
  };
  const Case cases[] = {
      {"line-buffered, every call fails", _IOLBF, EIO, 1, -1,
       "poscompare: standard output: Input/output error\n"},
      {"line-buffered, fails from the second line", _IOLBF, EIO, 2, -1,
       "poscompare: standard output: Input/output error\n"},
      {"unbuffered, every call fails", _IONBF, EIO, 1, -1,
       "poscompare: standard output: Input/output error\n"},
      {"unbuffered, fails from the second line", _IONBF, EIO, 2, -1,
       "poscompare: standard output: Input/output error\n"},
      {"fully buffered, every call fails", _IOFBF, ENOSPC, 1, -1,
       "poscompare: standard output: No space left on device\n"},
      {"line-buffered, a full pipe", _IOLBF, EAGAIN, 1, 1,
       "poscompare: standard output: Resource temporarily unavailable\n"},
      {"line-buffered, a pipe full after a line", _IOLBF, EAGAIN, 2, 1,
       "poscompare: standard output: Resource temporarily unavailable\n"},
      {"unbuffered, a full pipe", _IONBF, EAGAIN, 1, 1,
       "poscompare: standard output: Resource temporarily unavailable\n"},
      {"line-buffered, no reason", _IOLBF, 0, 2, -1,
       "poscompare: standard output: write error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sink sink;
    sink.error = c.error;
    sink.first_failing = c.first_failing;
    sink.failing_calls = c.failing_calls;
    OutputStream out(open_sink(sink, c.buffering), "standard output",
                     TextDisplay::kAsStored);
    EXPECT_EQ(report_and_close(out), c.message);
    EXPECT_EQ(sink.calls, c.first_failing);
    EXPECT_EQ(sink.writes.size(),
              static_cast<std::size_t>(c.first_failing - 1));
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error().errno_value, c.error);
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to fail a write";
#endif
}

// On an unbuffered stream each line of the report, and each message, is
// one write to the system.
TEST(OutputStream, EachLineAndMessageIsOneWrite) {
#ifdef __GLIBC__
  Sink sink;
  OutputStream out(open_sink(sink, _IONBF), "standard output",
                   TextDisplay::kEscaped);
  Capture diagnostics_capture;
  OutputStream diagnostics(diagnostics_capture.file(), "d",
                           TextDisplay::kAsStored);
  PositionReader first("a\x1b.pos",
                       stream_of(encode_position(opening_position())));
  PositionReader second("b.pos", stream_of(""));
  EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitTrouble);
  ASSERT_EQ(sink.writes.size(), kReportLines);
  EXPECT_EQ(sink.writes[0], "\t\ta\\e.pos\tb.pos\n");
  for (const std::string& line : sink.writes) {
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  }
  EXPECT_FALSE(out.failed());
  EXPECT_TRUE(diagnostics.close());

  Sink message_sink;
  OutputStream messages(open_sink(message_sink, _IONBF), "standard error",
                        TextDisplay::kEscaped);
  write_problem(messages, "x\x1b]0;t\x07.pos", "No such file or directory");
  EXPECT_EQ(message_sink.writes,
            std::vector<std::string>{"poscompare: x\\e]0;t\\x07.pos: No such "
                                     "file or directory\n"});
  EXPECT_TRUE(messages.close());
#else
  GTEST_SKIP() << "needs the C library's fopencookie to watch the writes";
#endif
}

// A name longer than a line's room is written whole, in pieces that each
// end on a whole character; flushed after each write, a stream's buffer
// never cuts a character in two when it fills.
TEST(OutputStream, LongNameGoesOutInWholeCharacters) {
#ifdef __GLIBC__
  // Placed so that a buffer of 64 KiB fills in the middle of a character.
  std::string name = "ab";
  std::string shown = "ab";
  while (name.size() < 5 * kLineCapacity) {
    name += "\xe5\xb1\x80\x1b";
    shown += "\xe5\xb1\x80\\e";
  }
  for (const bool flush_each_write : {true, false}) {
    SCOPED_TRACE(flush_each_write ? "flushed after each write" : "buffered");
    Sink sink;
    std::vector<char> buffer(std::size_t{1} << 16);
    OutputStream out(open_sink(sink, _IOFBF, buffer.data(), buffer.size()),
                     "standard output", TextDisplay::kEscaped,
                     FileCloser::kStream, flush_each_write);
    OutputLine line(out);
    line.add("\t\t");
    line.add_shown(name.c_str());
    line.add('\n');
    line.write();
    ASSERT_TRUE(out.close());
    std::string written;
    bool cut_character = false;
    for (const std::string& piece : sink.writes) {
      written += piece;
      const auto first = static_cast<unsigned char>(piece[0]);
      if (first >= 0x80 && first <= 0xbf) cut_character = true;
    }
    EXPECT_EQ(written, "\t\t" + shown + "\n");
    EXPECT_EQ(cut_character, !flush_each_write);
    if (flush_each_write) {
      EXPECT_GT(sink.writes.size(), 1u);
      for (const std::string& piece : sink.writes)
        EXPECT_LE(piece.size(), kLineCapacity);
    }
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to watch the writes";
#endif
}

// Output to a device that is full: a buffered stream fails when it is
// flushed, an unbuffered one at its first line; either way the reason is
// the system's, said once.
TEST(OutputStream, DeviceThatIsFull) {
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
    OutputStream out(full, "standard output", TextDisplay::kAsStored);
    EXPECT_EQ(report_and_close(out),
              "poscompare: standard output: No space left on device\n");
    EXPECT_EQ(out.error().errno_value, ENOSPC);
  }
#endif
}

// A close(2) that fails once the whole report was written, as NFS and disk
// quotas make it, is a failure with the system's reason; so is one that
// finds no file behind the stream, as for a standard output the shell
// closed. With no report, nothing written, only the latter is no failure:
// nothing was lost. A full disk or a quota is a failure even then.
TEST(OutputStream, FailedCloseOfOutput) {
#ifdef __GLIBC__
  struct Case {
    bool report;  // both files open, so that a report is written
    int error;
    const char* message;
  };
  const Case cases[] = {
      {true, EIO, "poscompare: standard output: Input/output error\n"},
      {true, EDQUOT, "poscompare: standard output: Disk quota exceeded\n"},
      {true, 0, "poscompare: standard output: write error\n"},
      {true, EBADF, "poscompare: standard output: Bad file descriptor\n"},
      {false, EBADF, ""},
      {false, EIO, "poscompare: standard output: Input/output error\n"},
      {false, ENOSPC, "poscompare: standard output: No space left on device\n"},
      {false, EDQUOT, "poscompare: standard output: Disk quota exceeded\n"},
  };
  const std::string report =
      read_file(std::string(POSCOMPARE_GOLDEN_DIR) + "/complete.out");
  const std::string missing =
      "poscompare: first.pos: No such file or directory\n"
      "poscompare: second.pos: No such file or directory\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.report ? "a report, " : "no report, ") +
                 std::strerror(c.error));
    Sink sink;
    sink.close_fails = true;
    sink.close_error = c.error;
    OutputStream out(open_sink(sink, _IOFBF), "standard output",
                     TextDisplay::kAsStored);
    std::string written;
    if (c.report) {
      EXPECT_EQ(report_and_close(out), c.message);
      for (const std::string& piece : sink.writes) written += piece;
      EXPECT_EQ(written, report);
    } else {
      Capture diagnostics_capture;
      OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                               TextDisplay::kAsStored);
      PositionReader first("first.pos", nullptr, SystemError{ENOENT, 0});
      PositionReader second("second.pos", nullptr, SystemError{ENOENT, 0});
      EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitTrouble);
      EXPECT_TRUE(diagnostics.close());
      record_messages(diagnostics_capture.text());
      EXPECT_EQ(diagnostics_capture.text(), missing + c.message);
      EXPECT_TRUE(sink.writes.empty());
    }
    EXPECT_EQ(out.failed(), c.message[0] != '\0');
    if (out.failed()) {
      EXPECT_EQ(out.error().errno_value, c.error);
    }
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to fail a close";
#endif
}

// A line goes out in one call up to 16384 bytes, the line's room; a longer
// one, only a message or header with a name of many kilobytes, in pieces of
// exactly that much, the last byte kept. As stored, a name is copied byte
// by byte up to the end of the room, never past it.
TEST(OutputStream, LineLengthsAtTheEdgeOfTheRoom) {
#ifdef __GLIBC__
  const std::string start = "poscompare: ";
  const std::string end = ": No such file or directory\n";
  const std::size_t around = start.size() + end.size();
  struct Case {
    std::size_t length;  // of the whole message
    std::vector<std::size_t> writes;
  };
  const Case cases[] = {
      {16383, {16383}},
      {16384, {16384}},
      {16385, {16384, 1}},
      {16386, {16384, 2}},
      {2 * 16384, {16384, 16384}},
      {2 * 16384 + 1, {16384, 16384, 1}},
      {5 * 16384 + 100, {16384, 16384, 16384, 16384, 16384, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string name;
    for (std::size_t i = 0; name.size() < c.length - around; ++i)
      name += static_cast<char>('a' + i % 26);
    Sink sink;
    OutputStream diagnostics(open_sink(sink, _IONBF), "standard error",
                             TextDisplay::kAsStored);
    write_problem(diagnostics, name.c_str(), "No such file or directory");
    EXPECT_TRUE(diagnostics.close());
    std::vector<std::size_t> sizes;
    std::string written;
    for (const std::string& piece : sink.writes) {
      sizes.push_back(piece.size());
      written += piece;
    }
    EXPECT_EQ(sizes, c.writes);
    EXPECT_EQ(written, start + name + end);
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to watch the writes";
#endif
}

// On a terminal, a header longer than a line's room goes out in pieces
// each as long as the next escape lets it be, so each ends on a whole one,
// through a stream set up as the command line sets up a terminal's: line
// buffered in a buffer of its own, flushed after each write. The report's
// other lines follow, a write each.
TEST(OutputStream, EscapedHeaderAtTheEdgeOfTheRoom) {
#ifdef __GLIBC__
  struct Case {
    std::size_t letters;   // the first name's, before its controls
    std::size_t controls;  // each shown as the four bytes "\x01"
    std::vector<std::size_t> writes;
  };
  // The header: two tabs, the first name, a tab, "b" and a line feed, so
  // 5 + letters + 4 * controls bytes; its controls start at byte 2 +
  // letters.
  constexpr std::size_t kOtherLines = kLayoutItems;
  const Case cases[] = {
      {2, 4094, {16383}},
      {3, 4094, {16384}},
      {0, 4095, {16384, 1}},
      {2, 4100, {16384, 23}},
      {0, 4100, {16382, 23}},
      {1, 4100, {16383, 23}},
      {3, 4100, {16381, 27}},
      {2, 8190, {16384, 16383}},
      {3, 8190, {16381, 16384, 3}},
      {0, 8191, {16382, 16384, 3}},
      {2, 8200, {16384, 16384, 39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.letters) + " letters, " +
                 std::to_string(c.controls) + " controls");
    const std::string name =
        std::string(c.letters, 'a') + std::string(c.controls, '\x01');
    std::string shown = std::string(c.letters, 'a');
    for (std::size_t i = 0; i < c.controls; ++i) shown += "\\x01";
    Sink sink;
    std::vector<char> buffer(kLineCapacity);
    OutputStream out(open_sink(sink, _IOLBF, buffer.data(), buffer.size()),
                     "standard output", TextDisplay::kEscaped,
                     FileCloser::kStream,
                     /*flush_each_write=*/true);
    Capture diagnostics_capture;
    OutputStream diagnostics(diagnostics_capture.file(), "standard error",
                             TextDisplay::kAsStored);
    PositionReader first(name.c_str(),
                         stream_of(encode_position(opening_position())));
    PositionReader second("b", stream_of(encode_position(later_position())));
    EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitComplete);
    EXPECT_TRUE(diagnostics.close());
    ASSERT_EQ(sink.writes.size(), c.writes.size() + kOtherLines);
    std::vector<std::size_t> sizes;
    std::string header;
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      sizes.push_back(sink.writes[i].size());
      header += sink.writes[i];
    }
    EXPECT_EQ(sizes, c.writes);
    EXPECT_EQ(header, "\t\t" + shown + "\tb\n");
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to watch the writes";
#endif
}

// Each position file is closed before standard output, so that the close
// of standard output, whose failure is said, is the last thing done; the
// stream for the messages is the caller's to close.
TEST(OutputStream, FilesClosedBeforeStandardOutput) {
#ifdef __GLIBC__
  for (const bool first_opens : {true, false}) {
    SCOPED_TRACE(first_opens ? "both files open" : "the first does not");
    std::vector<std::string> closes;
    Sink first_file = recorded_sink("first", closes);
    Sink second_file = recorded_sink("second", closes);
    Sink out_sink = recorded_sink("standard output", closes);
    Sink diagnostics_sink = recorded_sink("standard error", closes);
    // Files that read as empty: the cookie has no read function.
    PositionReader first("first.pos",
                         first_opens ? open_sink(first_file, _IOFBF) : nullptr,
                         SystemError{ENOENT, 0});
    PositionReader second("second.pos", open_sink(second_file, _IOFBF));
    OutputStream out(open_sink(out_sink, _IOFBF), "standard output",
                     TextDisplay::kAsStored);
    OutputStream diagnostics(open_sink(diagnostics_sink, _IONBF),
                             "standard error", TextDisplay::kAsStored);
    EXPECT_EQ(run_comparison(first, second, out, diagnostics), kExitTrouble);
    std::vector<std::string> wanted = {"first", "second", "standard output"};
    if (!first_opens) wanted.erase(wanted.begin());
    EXPECT_EQ(closes, wanted);
    EXPECT_TRUE(diagnostics.close());
  }
#else
  GTEST_SKIP() << "needs the C library's fopencookie to see the closes";
#endif
}

// A file made for the stream is closed as the stream goes, its bytes
// flushed, unless close() came first; a standard stream is left to the C
// library.
TEST(OutputStream, ClosesItsOwnFileAsItGoes) {
#ifdef __GLIBC__
  std::vector<std::string> closes;
  Sink owned = recorded_sink("owned", closes);
  Sink closed = recorded_sink("closed", closes);
  Sink standard = recorded_sink("standard", closes);
  std::FILE* standard_file = open_sink(standard, _IOFBF);
  {
    OutputStream out(open_sink(owned, _IOFBF), "owned", TextDisplay::kAsStored);
    OutputStream early(open_sink(closed, _IOFBF), "closed",
                       TextDisplay::kAsStored);
    OutputStream kept(standard_file, "standard", TextDisplay::kAsStored,
                      FileCloser::kProcess);
    OutputLine line(out);
    line.add("written\n");
    line.write();
    EXPECT_TRUE(early.close());
  }
  EXPECT_EQ(closes, (std::vector<std::string>{"closed", "owned"}));
  EXPECT_EQ(owned.writes, std::vector<std::string>{"written\n"});
  EXPECT_EQ(std::fclose(standard_file), 0);
  EXPECT_EQ(closes.back(), "standard");
#else
  GTEST_SKIP() << "needs the C library's fopencookie to see the closes";
#endif
}

}  // namespace
