// Writing: the streams the program writes to, and the lines it writes.
#ifndef POSCOMPARE_OUTPUT_STREAM_H_
#define POSCOMPARE_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform.h"

// How bytes that come from outside the program (the texts of a file, file
// names, the program's name) are shown.
enum class TextDisplay {
  kAsStored,  // exactly as stored, byte for byte
  kEscaped,   // so that they cannot act on a terminal: "\e", "\x9b", ...
  // The same on a terminal whose character set is not UTF-8: every byte of
  // 0x80 and above escaped too, so that only printable ASCII goes out.
  kEscapedAscii,
};

// Who closes a stream's file if close() was not called.
enum class FileCloser {
  kStream,   // the OutputStream, as it goes: a file made for it
  kProcess,  // the C library, at exit: a standard stream, which the program
             // may still write to after the OutputStream has gone
};

// A stream the program writes to. The first call that fails is remembered
// with the system's reason, and nothing more is written after it.
class OutputStream {
 public:
  // `name` is how messages name the stream ("standard output"). With
  // `flush_each_write`, each write is flushed at once, so that the stream's
  // buffer never holds part of a character when it fills.
  OutputStream(std::FILE* file, const char* name, TextDisplay display,
               FileCloser closer = FileCloser::kStream,
               bool flush_each_write = false);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Hands the bytes to the C library in one call.
  void write(const char* bytes, std::size_t count);
  // Hands everything written so far to the system.
  void flush();
  // Flushes and closes the stream. Returns false when anything written to
  // it was lost or its close failed, error() then saying why; a stream
  // never written to whose close finds no file behind it has lost nothing.
  bool close();

  const char* name() const { return name_; }
  TextDisplay display() const { return display_; }
  bool failed() const { return failed_; }
  // Why the failed call failed; may be no reason at all.
  const SystemError& error() const { return error_; }

 private:
  void check(bool succeeded, const SystemError& error);

  std::FILE* file_;
  const char* name_;
  TextDisplay display_;
  FileCloser closer_;
  bool flush_each_write_;
  bool written_ = false;  // anything at all was handed to the C library
  bool failed_ = false;
  SystemError error_;
};

// One line of output, of up to kLineCapacity bytes, put together here and
// handed to its stream with one call, so that on an unbuffered stream a
// line is one write to the system.
class OutputLine {
 public:
  // The characters are left unset: only those added are ever written.
  // cppcheck-suppress uninitMemberVar
  explicit OutputLine(OutputStream& out) : out_(out) {}
  OutputLine(const OutputLine&) = delete;
  OutputLine& operator=(const OutputLine&) = delete;

  // Kept here, in line, since the report adds most of its characters one
  // at a time.
  void add(char c) {
    make_room(1);
    chars_[length_++] = c;
  }
  // The program's own text.
  void add(const char* text) {
    for (; *text != '\0'; ++text) add(*text);
  }
  void add(const char* chars, std::size_t count) {
    make_room(count);
    std::memcpy(chars_ + length_, chars, count);
    length_ += count;
  }
  // Text from outside, up to its zero byte, as the stream's display shows
  // it. A text longer than the line's room goes out in more than one call,
  // each ending on a whole character.
  void add_shown(const char* text);
  // Like printf's "%*d" and "%*lld" with `width`.
  void add_number(int value, std::size_t width = 0);
  void add_number(long long value, std::size_t width = 0);
  // The program's own text, right-aligned in `width` like a number.
  void add_right_aligned(const char* text, std::size_t width);
  // Hands the line to the stream.
  void write();

 private:
  template <typename Number>
  void add_formatted(Number value, std::size_t width);
  // Only a long name fills a line; every other line has room by its size.
  void make_room(std::size_t count) {
    if (sizeof chars_ - length_ < count) write();
  }

  OutputStream& out_;
  std::size_t length_ = 0;
  char chars_[kLineCapacity];
};

// Starts a message about `name`: "poscompare: NAME: ". The reason and a
// line feed follow; the line is then written in one call.
void start_problem(OutputLine& line, const char* name);

// "poscompare: NAME: REASON" and a line feed, in one call.
void write_problem(OutputStream& diagnostics, const char* name,
                   const char* reason);

// Closes `out`. Returns false, and says why on `diagnostics`, when anything
// written to it was lost.
bool close_output(OutputStream& out, OutputStream& diagnostics);

#endif  // POSCOMPARE_OUTPUT_STREAM_H_
