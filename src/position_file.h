// Reading backgammon position files.
//
// A position file holds one saved position. It is read once, front to back,
// and nothing in it is checked: a value outside any sensible range is passed
// on exactly as stored. Reading stops at the end of the board block: bytes
// behind it never reach the report, though the C library may read up to
// kReadBufferSize bytes ahead (from a pipe, these are lost).
//
// Encodings (all numbers little-endian):
//
//   short field   2 bytes, a signed 16-bit two's-complement integer, least
//                 significant byte first.
//   counted text  1 unsigned length byte L, then exactly L characters. No
//                 terminator and no padding: the next field starts directly
//                 behind the characters.
//   board point   2 short fields, the point's first and second value, each
//                 stored with a bias of 20 (stored 20 means 0, stored 0
//                 means -20).
//
// The layout is kFieldLayout below, field by field in file order, and then
// the board block: 26 board points, point 0 first, 104 bytes. L1, L2 and L3
// are the length bytes of the three counted texts; every offset behind
// Player 1 moves with them. A complete file is 153 + L1 + L2 + L3 bytes.
// There is no magic number and no checksum; the Version field is data like
// any other.
//
// layout_item() walks that layout, board points included, in file order; a
// PositionReader hands out the file's values in that same order, one item at
// a time, and says where and why its file stopped short.

#ifndef POSCOMPARE_POSITION_FILE_H_
#define POSCOMPARE_POSITION_FILE_H_

#include <cstdio>
#include <optional>

#include "platform.h"

enum class FieldEncoding { kShortField, kCountedText, kBoardPoint };

// How the report shows a short field's value.
enum class NumberDisplay {
  kSigned,     // as decoded
  kMagnitude,  // without its sign: a stored -3 shows as 3, like a stored 3
};

struct FieldLayout {
  const char* label;  // as the report shows it
  FieldEncoding encoding;
  NumberDisplay display = NumberDisplay::kSigned;
};

// A table, aligned as one.
// clang-format off
constexpr FieldLayout kFieldLayout[] = {
    // label             encoding                    offset
    {"Version",          FieldEncoding::kShortField},   // 0
    {"Use caution",      FieldEncoding::kShortField},   // 2
    {"Not in use",       FieldEncoding::kShortField},   // 4
    {"Use cube",         FieldEncoding::kShortField},   // 6
    {"Use Jacoby",       FieldEncoding::kShortField},   // 8
    {"Use Beaver",       FieldEncoding::kShortField},   // 10
    {"Cube value",       FieldEncoding::kShortField},   // 12
    {"Cube owner",       FieldEncoding::kShortField},   // 14
    {"On roll",          FieldEncoding::kShortField},   // 16
    {"Moves left",       FieldEncoding::kShortField},   // 18
    {"Moves right",      FieldEncoding::kShortField},   // 20
    {"Not in use",       FieldEncoding::kShortField},   // 22, a second one
    {"Game or match",    FieldEncoding::kShortField},   // 24
    {"Opponent",         FieldEncoding::kShortField},   // 26
    {"Level",            FieldEncoding::kShortField},   // 28
    {"Match length",     FieldEncoding::kShortField},   // 30
    {"Match score P1",   FieldEncoding::kShortField},   // 32
    {"Match score P2",   FieldEncoding::kShortField},   // 34
    {"Player 1",         FieldEncoding::kCountedText},  // 36, 1 + L1 bytes
    {"Player 2",         FieldEncoding::kCountedText},  // 37 + L1, 1 + L2 bytes
    {"Swap dice",        FieldEncoding::kShortField},   // 38 + L1 + L2
    {"Crawford",         FieldEncoding::kShortField},   // 40 + L1 + L2
    {"QV played last",   FieldEncoding::kShortField},   // 42 + L1 + L2
    {"Last move",        FieldEncoding::kCountedText},  // 44 + L1 + L2, 1 + L3
    {"Die 1",            FieldEncoding::kShortField,    // 45 + L1 + L2 + L3
                         NumberDisplay::kMagnitude},
    {"Die 2",            FieldEncoding::kShortField},   // 47 + L1 + L2 + L3
};                                                      // 49 + L1 + L2 + L3:
                                                        // the board block
// clang-format on

constexpr int kFieldCount = sizeof kFieldLayout / sizeof kFieldLayout[0];
constexpr int kShortFieldBytes = 2;
constexpr int kBoardPoints = 26;
constexpr int kBoardPointBytes = 2 * kShortFieldBytes;
constexpr int kBoardBias = 20;
// The length byte caps a counted text at 255 characters; the buffer holds
// the longest one and its terminating zero, so no text is ever cut.
constexpr int kMaxTextLength = 255;
constexpr int kTextBufferSize = kMaxTextLength + 1;

// One step of the walk through a file: a field of kFieldLayout, or one
// point of the board block.
struct LayoutItem {
  int index;          // in the walk, 0 to kLayoutItems - 1
  const char* label;  // the field's label, or kBoardPointLabel
  FieldEncoding encoding;
  int board_point;  // 0 to 25 for a board point, -1 for a field
  NumberDisplay display;
};

constexpr char kBoardPointLabel[] = "board point";
// The fields, then the board points.
constexpr int kLayoutItems = kFieldCount + kBoardPoints;

// Item `index` of the walk, 0 to kLayoutItems - 1, in file order.
constexpr LayoutItem layout_item(int index) {
  if (index < kFieldCount)
    return {index, kFieldLayout[index].label, kFieldLayout[index].encoding, -1,
            kFieldLayout[index].display};
  return {index, kBoardPointLabel, FieldEncoding::kBoardPoint,
          index - kFieldCount, NumberDisplay::kSigned};
}

// The bytes an item takes besides the characters of a text.
constexpr int fixed_item_bytes(FieldEncoding encoding) {
  switch (encoding) {
    case FieldEncoding::kShortField:
      return kShortFieldBytes;
    case FieldEncoding::kCountedText:
      return 1;
    case FieldEncoding::kBoardPoint:
      return kBoardPointBytes;
  }
  return 0;
}

constexpr int fixed_file_bytes() {
  int bytes = 0;
  for (int item = 0; item < kLayoutItems; ++item)
    bytes += fixed_item_bytes(layout_item(item).encoding);
  return bytes;
}
constexpr int kFixedFileBytes = fixed_file_bytes();
static_assert(kFixedFileBytes == 153, "the layout lost or gained a field");

// std::count_if is constexpr only from C++20.
constexpr int counted_texts() {
  int texts = 0;
  for (const FieldLayout& field : kFieldLayout)
    // cppcheck-suppress useStlAlgorithm
    if (field.encoding == FieldEncoding::kCountedText) ++texts;
  return texts;
}
// The longest file there is: reading stops at the end of the board, and a
// file whose texts are all of the longest length ends there.
constexpr int kLongestFileBytes =
    kFixedFileBytes + counted_texts() * kMaxTextLength;

// Room for a whole file with its longest texts, so that one read from the
// system usually brings in all of it; no bigger, since from a pipe up to
// this much behind the board is read and lost.
constexpr int kReadBufferSize = 1024;
static_assert(kReadBufferSize >= kLongestFileBytes,
              "a whole file fits the read buffer");

struct BoardPoint {
  int first;
  int second;
};

// A counted text as decoded: `chars` holds the characters in file order
// followed by a zero byte.
struct CountedText {
  int length = 0;
  char chars[kTextBufferSize] = {};
};

// One item of a file: a field or a board point. Of the three values only
// the one that the item's encoding names is ever set, and only when the file
// holds the whole item.
struct ItemValue {
  LayoutItem item;
  std::optional<int> number;        // a short field
  std::optional<CountedText> text;  // a counted text
  std::optional<BoardPoint> point;  // a board point, the bias removed
};

enum class ReadState {
  kReading,  // every item so far was whole
  kEnded,    // the file ended before an item was whole
  kFailed,   // the system reported a read error
};

// Where a reader is, and once it stopped short, where and why.
struct ReadStop {
  ReadState state = ReadState::kReading;
  long long bytes_read = 0;  // what the file gave, up to where it stopped
  LayoutItem item{};         // the first item it did not give whole
  bool inside_item = false;  // some of that item's bytes were there
  SystemError error;         // saved at the failed read; may be none
};

// Reads one position file, item by item in file order. It owns the file
// from the moment it is opened until close(), and the buffer the file is
// read through, so it can be neither copied nor moved.
class PositionReader {
 public:
  // Takes over `file`, opened for reading `name` with nothing read from it
  // yet; `file` is null when the open failed, with the system's reason in
  // `open_error`. A file that comes from a source which words its failures
  // itself (the page's browser) has that reason in `source_reason`, given
  // in place of the system's for a failed open or read. `name` and
  // `source_reason` must outlive the reader.
  PositionReader(const char* name, std::FILE* file, SystemError open_error = {},
                 const char* source_reason = nullptr);
  ~PositionReader();
  PositionReader(const PositionReader&) = delete;
  PositionReader& operator=(const PositionReader&) = delete;

  const char* name() const { return name_; }
  bool is_open() const { return file_ != nullptr; }
  const SystemError& open_error() const { return open_error_; }
  // The source's own reason for a failure, or null.
  const char* source_reason() const { return source_reason_; }

  // The next item of the layout, with its value when the file holds it
  // whole. Once a read comes up short the reader stays stopped: later
  // items come without values, and the file is not touched again. Called
  // at most kLayoutItems times.
  ItemValue read_next_item();
  const ReadStop& stop() const { return stop_; }

  // Closes the file; reading after it gives no more values.
  void close();

 private:
  bool read_bytes(void* bytes, int count);
  std::optional<int> read_short_field();
  std::optional<CountedText> read_counted_text();
  std::optional<BoardPoint> read_board_point();

  const char* name_;
  std::FILE* file_;
  SystemError open_error_;
  const char* source_reason_;
  int next_item_ = 0;
  long long item_start_ = 0;  // bytes read before the current item
  ReadStop stop_;
  char buffer_[kReadBufferSize];
};

// The value of a short field stored as the two bytes `low`, `high`.
int decode_short_field(unsigned char low, unsigned char high);

#endif  // POSCOMPARE_POSITION_FILE_H_
