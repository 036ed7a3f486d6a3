// Reading backgammon position files.
//
// A position file holds one saved position. It is read once, front to back,
// and nothing in it is checked: a value outside any sensible range is passed
// on exactly as stored. Reading stops at the end of the board block; any
// bytes behind it are never read.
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
// Every reading operation works on a PositionStream, which remembers how many
// bytes the file has given so far and why it stopped giving more. Once a read
// comes up short the stream stays stopped, and every later read reports its
// value as missing without touching the file again.

#ifndef POSCOMPARE_POSITION_FILE_H_
#define POSCOMPARE_POSITION_FILE_H_

#include <cstdio>
#include <optional>

enum class FieldEncoding { kShortField, kCountedText };

struct FieldLayout {
  const char* label;  // as the report shows it
  FieldEncoding encoding;
};

constexpr FieldLayout kFieldLayout[] = {
    // offset
    {"Version", FieldEncoding::kShortField},         // 0
    {"Use caution", FieldEncoding::kShortField},     // 2
    {"Not in use", FieldEncoding::kShortField},      // 4
    {"Use cube", FieldEncoding::kShortField},        // 6
    {"Use Jacoby", FieldEncoding::kShortField},      // 8
    {"Use Beaver", FieldEncoding::kShortField},      // 10
    {"Cube value", FieldEncoding::kShortField},      // 12
    {"Cube owner", FieldEncoding::kShortField},      // 14
    {"On roll", FieldEncoding::kShortField},         // 16
    {"Moves left", FieldEncoding::kShortField},      // 18
    {"Moves right", FieldEncoding::kShortField},     // 20
    {"Not in use", FieldEncoding::kShortField},      // 22, a second one
    {"Game or match", FieldEncoding::kShortField},   // 24
    {"Opponent", FieldEncoding::kShortField},        // 26
    {"Level", FieldEncoding::kShortField},           // 28
    {"Match length", FieldEncoding::kShortField},    // 30
    {"Match score P1", FieldEncoding::kShortField},  // 32
    {"Match score P2", FieldEncoding::kShortField},  // 34
    {"Player 1", FieldEncoding::kCountedText},       // 36, 1 + L1 bytes
    {"Player 2", FieldEncoding::kCountedText},       // 37 + L1, 1 + L2 bytes
    {"Swap dice", FieldEncoding::kShortField},       // 38 + L1 + L2
    {"Crawford", FieldEncoding::kShortField},        // 40 + L1 + L2
    {"QV played last", FieldEncoding::kShortField},  // 42 + L1 + L2
    {"Last move", FieldEncoding::kCountedText},      // 44 + L1 + L2, 1 + L3
    {"Die 1", FieldEncoding::kShortField},           // 45 + L1 + L2 + L3
    {"Die 2", FieldEncoding::kShortField},           // 47 + L1 + L2 + L3
};                                                   // 49 + L1 + L2 + L3:
                                                     // the board block

constexpr int kFieldCount = sizeof kFieldLayout / sizeof kFieldLayout[0];
constexpr int kShortFieldBytes = 2;
constexpr int kBoardPoints = 26;
constexpr int kBoardPointBytes = 2 * kShortFieldBytes;
constexpr int kBoardBias = 20;
// The length byte caps a counted text at 255 characters; the buffer holds
// the longest one and its terminating zero, so no text is ever cut.
constexpr int kMaxTextLength = 255;
constexpr int kTextBufferSize = kMaxTextLength + 1;

// Bytes in a complete file besides the characters of its texts.
constexpr int fixed_file_bytes() {
  int bytes = kBoardPoints * kBoardPointBytes;
  // std::accumulate is not constexpr before C++20.
  for (const FieldLayout& field : kFieldLayout)
    // cppcheck-suppress useStlAlgorithm
    bytes +=
        field.encoding == FieldEncoding::kShortField ? kShortFieldBytes : 1;
  return bytes;
}
constexpr int kFixedFileBytes = fixed_file_bytes();
static_assert(kFixedFileBytes == 153, "the layout lost or gained a field");

// Room for a whole file with its longest texts, so that one read from the
// system usually brings in all of it.
constexpr int kReadBufferSize = 1024;
static_assert(kReadBufferSize >= kFixedFileBytes + 3 * kMaxTextLength,
              "a whole file fits the read buffer");

enum class StreamState {
  kReading,  // every read so far was complete
  kEnded,    // the file ended before a field was complete
  kFailed,   // the system reported a read error; see `error`
};

// Reads go through the stream's own buffer rather than one the C library
// sizes by asking the system about the file; the stream must therefore stay
// in place, and the file must be closed before the stream goes away.
struct PositionStream {
  std::FILE* file = nullptr;
  long long bytes_read = 0;
  StreamState state = StreamState::kReading;
  int error = 0;  // errno saved at the failing read, when kFailed
  char buffer[kReadBufferSize];
};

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

// Starts reading `file`, which nothing may have read from yet, through
// `stream`.
void start_position_stream(PositionStream& stream, std::FILE* file);

// The value of a short field stored as the two bytes `low`, `high`.
int decode_short_field(unsigned char low, unsigned char high);

// Each returns the decoded field, or nothing when the stream does not hold
// the whole field; `stream.state` then says whether it ended or failed.
std::optional<int> read_short_field(PositionStream& stream);
std::optional<CountedText> read_counted_text(PositionStream& stream);
std::optional<BoardPoint> read_board_point(PositionStream& stream);

#endif  // POSCOMPARE_POSITION_FILE_H_
