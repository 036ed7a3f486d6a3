#include "position_file.h"

#include <cstdlib>

PositionReader::PositionReader(const char* name, std::FILE* file,
                               SystemError open_error,
                               const char* source_reason)
    : name_(name),
      file_(file),
      open_error_(open_error),
      source_reason_(source_reason) {
  // The C library would size a buffer of its own by asking the system about
  // the file. Should this fail, that buffer serves as well.
  if (file_ != nullptr)
    (void)std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
}

PositionReader::~PositionReader() { close(); }

void PositionReader::close() {
  // Read only, so nothing can be lost here.
  if (file_ != nullptr) (void)std::fclose(file_);
  file_ = nullptr;
}

int decode_short_field(unsigned char low, unsigned char high) {
  const int sum = low + 256 * high;
  return sum > 0x7fff ? sum - 0x10000 : sum;
}

// Reads exactly `count` bytes into `bytes`. A short read stops the reader
// for good; the bytes that did arrive still count as read.
bool PositionReader::read_bytes(void* bytes, int count) {
  if (stop_.state != ReadState::kReading) return false;
  if (file_ == nullptr) {
    stop_.state = ReadState::kFailed;
    stop_.error = open_error_;
    return false;
  }
  const auto wanted = static_cast<std::size_t>(count);
  clear_system_error();
  const std::size_t got = std::fread(bytes, 1, wanted, file_);
  const SystemError error = saved_system_error();
  stop_.bytes_read += static_cast<long long>(got);
  if (got == wanted) return true;
  stop_.inside_item = stop_.bytes_read > item_start_;
  if (std::ferror(file_)) {
    stop_.state = ReadState::kFailed;
    stop_.error = error;
  } else {
    stop_.state = ReadState::kEnded;
  }
  return false;
}

std::optional<int> PositionReader::read_short_field() {
  unsigned char bytes[kShortFieldBytes];
  if (!read_bytes(bytes, kShortFieldBytes)) return std::nullopt;
  return decode_short_field(bytes[0], bytes[1]);
}

std::optional<CountedText> PositionReader::read_counted_text() {
  unsigned char length;
  if (!read_bytes(&length, 1)) return std::nullopt;
  CountedText text;
  text.length = length;
  // chars is zero-filled, so the byte behind the last character is the
  // terminator whatever the length.
  if (!read_bytes(text.chars, text.length)) return std::nullopt;
  return text;
}

// Both short fields with one read: a board has 52 of them.
std::optional<BoardPoint> PositionReader::read_board_point() {
  unsigned char bytes[kBoardPointBytes];
  if (!read_bytes(bytes, kBoardPointBytes)) return std::nullopt;
  return BoardPoint{decode_short_field(bytes[0], bytes[1]) - kBoardBias,
                    decode_short_field(bytes[2], bytes[3]) - kBoardBias};
}

ItemValue PositionReader::read_next_item() {
  // A check that holds in every build: a caller that walks past the board
  // has lost its place in the layout.
  if (next_item_ >= kLayoutItems) std::abort();
  // Not value-initialized: that would clear a text's whole buffer each time.
  ItemValue value;
  value.item = layout_item(next_item_++);
  if (stop_.state != ReadState::kReading) return value;
  item_start_ = stop_.bytes_read;
  stop_.item = value.item;
  switch (value.item.encoding) {
    case FieldEncoding::kShortField:
      value.number = read_short_field();
      break;
    case FieldEncoding::kCountedText:
      value.text = read_counted_text();
      break;
    case FieldEncoding::kBoardPoint:
      value.point = read_board_point();
      break;
  }
  return value;
}
