#include "output_stream.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "terminal_text.h"

OutputStream::OutputStream(std::FILE* file, const char* name,
                           TextDisplay display, bool flush_each_write)
    : file_(file),
      name_(name),
      display_(display),
      flush_each_write_(flush_each_write) {}

// A failed flush on a line-buffered or unbuffered stream may leave the call
// that caused it returning success; only the stream's error flag, read at
// once while errno still holds the reason, tells.
void OutputStream::check(bool succeeded, int saved_errno) {
  if (failed_ || (succeeded && !std::ferror(file_))) return;
  failed_ = true;
  error_ = saved_errno;
}

void OutputStream::write(const char* bytes, std::size_t count) {
  if (failed_ || count == 0) return;
  errno = 0;
  const bool written = std::fwrite(bytes, 1, count, file_) == count;
  check(written, errno);
  if (flush_each_write_) flush();
}

void OutputStream::flush() {
  if (failed_) return;
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  check(flushed, errno);
}

// The flush comes first and on its own: some C libraries' fclose reports
// success although the flush inside it failed.
bool OutputStream::close() {
  flush();
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  const int saved_errno = errno;
  if (!closed && !failed_) {
    failed_ = true;
    error_ = saved_errno;
  }
  file_ = nullptr;
  return !failed_;
}

void OutputLine::add_shown(const char* text) {
  if (out_.display() == TextDisplay::kAsStored) {
    add(text);
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t available = std::strlen(text);
  while (available > 0) {
    const ShownCharacter shown = shown_character(bytes, available);
    make_room(shown.length);
    std::memcpy(chars_ + length_, shown.chars, shown.length);
    length_ += shown.length;
    bytes += shown.consumed;
    available -= shown.consumed;
  }
}

void OutputLine::add_number(std::optional<int> value, std::size_t width) {
  // The sign and every digit of the widest int.
  char reversed[std::numeric_limits<int>::digits10 + 2];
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
    reversed[count++] = '-';
  }
  for (std::size_t pad = count; pad < width; ++pad) add(' ');
  while (count > 0) add(reversed[--count]);
}

void OutputLine::write() {
  out_.write(chars_, length_);
  length_ = 0;
}

const char* system_reason(int error, const char* fallback) {
  return error != 0 ? std::strerror(error) : fallback;
}

void write_problem(OutputStream& diagnostics, const char* name,
                   const char* reason) {
  OutputLine line(diagnostics);
  line.add("poscompare: ");
  line.add_shown(name);
  line.add(": ");
  line.add(reason);
  line.add('\n');
  line.write();
}

bool close_output(OutputStream& out, OutputStream& diagnostics) {
  if (out.close()) return true;
  write_problem(diagnostics, out.name(),
                system_reason(out.error(), "write error"));
  return false;
}
