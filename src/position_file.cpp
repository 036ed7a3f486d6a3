#include "position_file.h"

#include <cerrno>

namespace {

// Reads exactly `count` bytes into `bytes`. A short read stops the stream
// for good; the bytes that did arrive still count as read.
bool read_bytes(PositionStream& stream, void* bytes, int count) {
  if (stream.state != StreamState::kReading) return false;
  const auto wanted = static_cast<std::size_t>(count);
  const std::size_t got = std::fread(bytes, 1, wanted, stream.file);
  const int saved_errno = errno;
  stream.bytes_read += static_cast<long long>(got);
  if (got == wanted) return true;
  if (std::ferror(stream.file)) {
    stream.state = StreamState::kFailed;
    stream.error = saved_errno;
  } else {
    stream.state = StreamState::kEnded;
  }
  return false;
}

}  // namespace

void start_position_stream(PositionStream& stream, std::FILE* file) {
  stream.file = file;
  stream.bytes_read = 0;
  stream.state = StreamState::kReading;
  stream.error = 0;
  // Should this fail, the C library's own buffer serves as well.
  (void)std::setvbuf(file, stream.buffer, _IOFBF, sizeof stream.buffer);
}

int decode_short_field(unsigned char low, unsigned char high) {
  const int sum = low + 256 * high;
  return sum > 0x7fff ? sum - 0x10000 : sum;
}

std::optional<int> read_short_field(PositionStream& stream) {
  unsigned char bytes[kShortFieldBytes];
  if (!read_bytes(stream, bytes, kShortFieldBytes)) return std::nullopt;
  return decode_short_field(bytes[0], bytes[1]);
}

std::optional<CountedText> read_counted_text(PositionStream& stream) {
  unsigned char length;
  if (!read_bytes(stream, &length, 1)) return std::nullopt;
  CountedText text;
  text.length = length;
  // chars is zero-filled, so the byte behind the last character is the
  // terminator whatever the length.
  if (!read_bytes(stream, text.chars, text.length)) return std::nullopt;
  return text;
}

std::optional<BoardPoint> read_board_point(PositionStream& stream) {
  const std::optional<int> first = read_short_field(stream);
  const std::optional<int> second = read_short_field(stream);
  if (!first || !second) return std::nullopt;
  return BoardPoint{*first - kBoardBias, *second - kBoardBias};
}
