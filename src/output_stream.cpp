#include "output_stream.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "terminal_text.h"

OutputStream::OutputStream(std::FILE* file, const char* name,
                           TextDisplay display, FileCloser closer,
                           bool flush_each_write)
    : file_(file),
      name_(name),
      display_(display),
      closer_(closer),
      flush_each_write_(flush_each_write) {}

// Whoever wanted to know whether anything was lost called close() first.
OutputStream::~OutputStream() {
  if (closer_ == FileCloser::kStream && file_ != nullptr) (void)close();
}

// A failed flush on a line-buffered or unbuffered stream may leave the call
// that caused it returning success; only the stream's error flag, read at once
// while the system still holds the reason, tells.
void OutputStream::check(bool succeeded, const SystemError& error) {
  if (failed_ || (succeeded && !std::ferror(file_))) return;
  failed_ = true;
  error_ = error;
}

void OutputStream::write(const char* bytes, std::size_t count) {
  if (failed_ || count == 0) return;
  written_ = true;
  clear_system_error();
  const bool written = std::fwrite(bytes, 1, count, file_) == count;
  check(written, saved_system_error());
  if (flush_each_write_) flush();
}

void OutputStream::flush() {
  if (failed_) return;
  clear_system_error();
  const bool flushed = std::fflush(file_) == 0;
  check(flushed, saved_system_error());
}

// The flush comes first and on its own: some C libraries' fclose reports
// success although the flush inside it failed. A stream that was never
// written to has nothing to lose: a close that finds no file behind it,
// as when the shell closed a standard stream (`>&-`), is no failure, as in
// GNU's close_stream. EBADF says so in both systems' C libraries.
bool OutputStream::close() {
  flush();
  clear_system_error();
  const bool closed = std::fclose(file_) == 0;
  const SystemError reason = saved_system_error();
  const bool nothing_lost = !written_ && reason.errno_value == EBADF;
  if (!closed && !failed_ && !nothing_lost) {
    failed_ = true;
    error_ = reason;
  }
  file_ = nullptr;
  return !failed_;
}

void OutputLine::add_shown(const char* text) {
  if (out_.display() == TextDisplay::kAsStored) {
    add(text);
    return;
  }
  const TerminalCharset charset = out_.display() == TextDisplay::kEscaped
                                      ? TerminalCharset::kUtf8
                                      : TerminalCharset::kOther;
  show_text(
      text, std::strlen(text), charset,
      [this](const ShownCharacter& shown) { add(shown.chars, shown.length); });
}

template <typename Number>
void OutputLine::add_formatted(Number value, std::size_t width) {
  // The sign and every digit of the widest number.
  char digits[std::numeric_limits<Number>::digits10 + 2];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, value);
  const auto count = static_cast<std::size_t>(end.ptr - digits);
  for (std::size_t pad = count; pad < width; ++pad) add(' ');
  add(digits, count);
}

void OutputLine::add_number(int value, std::size_t width) {
  add_formatted(value, width);
}

void OutputLine::add_number(long long value, std::size_t width) {
  add_formatted(value, width);
}

void OutputLine::add_right_aligned(const char* text, std::size_t width) {
  for (std::size_t pad = std::strlen(text); pad < width; ++pad) add(' ');
  add(text);
}

void OutputLine::write() {
  out_.write(chars_, length_);
  length_ = 0;
}

void start_problem(OutputLine& line, const char* name) {
  line.add("poscompare: ");
  line.add_shown(name);
  line.add(": ");
}

void write_problem(OutputStream& diagnostics, const char* name,
                   const char* reason) {
  OutputLine line(diagnostics);
  start_problem(line, name);
  line.add(reason);
  line.add('\n');
  line.write();
}

bool close_output(OutputStream& out, OutputStream& diagnostics) {
  if (out.close()) return true;
  write_problem(diagnostics, out.name(),
                describe(out.error(), "write error").text);
  return false;
}
