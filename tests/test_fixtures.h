// Position files built byte by byte from the layout, for the tests.
#ifndef POSCOMPARE_TEST_FIXTURES_H_
#define POSCOMPARE_TEST_FIXTURES_H_

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "position_file.h"

#ifndef _WIN32
#include "memory_source.h"
#endif

// Every field as stored in the file, indexed like kFieldLayout. A short
// field keeps its low 16 bits, so 0xffff stands for the bytes FF FF; board
// values include the bias.
struct PositionFixture {
  std::array<int, kFieldCount> stored{};       // the short fields
  std::array<std::string, kFieldCount> texts;  // the counted texts
  std::array<std::array<int, 2>, kBoardPoints> board{};
};

// The index in kFieldLayout of the first field with `label`.
int field_of(const char* label);
// The first field with `label`.
std::string& counted_text(PositionFixture& position, const char* label);
// Every short field, in file order.
void set_short_fields(PositionFixture& position,
                      std::initializer_list<int> stored);
void set_texts(PositionFixture& position, const std::string& player1,
               const std::string& player2, const std::string& last_move);

// A money game in progress: every field distinct, texts short.
PositionFixture opening_position();
// A later match position with a cube and a score.
PositionFixture later_position();

// The fixtures that the program's own tests write to files, by name:
//   opening, later      as above: the two examples
//   long-text           opening with a Player 1 of 255 characters
//   high-bytes-first,   texts with bytes of 0x80 and above: UTF-8 letters,
//   high-bytes-second   C1 controls and bytes that are not UTF-8
//   crafted-first,      texts that would act on a terminal: control
//   crafted-second      characters, escape sequences, a C1 control, bidi
//                       overrides, invalid UTF-8 and valid letters
//   csi-letters         opening with texts of UTF-8 letters that hold bytes
//                       of 0x80 to 0x9F, C1 controls in an 8-bit set
//   longest             opening with three texts of 255 characters: the
//                       longest complete file
//   long-move           opening with a Last move of 64 characters, spaced
//   markup              opening with texts that would act on a page or a
//                       terminal: markup, escape sequences, bidi controls,
//                       a C1 control, a byte that is not UTF-8
//   empty-text          opening with an empty Player 1
//   control-bytes       opening with the bytes a text stream would change:
//                       CR LF as Version, 0x1A (an old end-of-file mark) as
//                       Use caution, all three inside Player 1
// Returns false for any other name.
bool named_position(const std::string& name, PositionFixture& position);

std::string encode_position(const PositionFixture& position);
// Where each item of the layout ends in encode_position(position).
std::vector<std::size_t> item_ends(const PositionFixture& position);
// Where item `index` of the layout starts there.
std::size_t item_start(const PositionFixture& position, int index);

// The report: a header, then a line for each item of the layout, item N on
// line 1 + N.
constexpr std::size_t kReportLines = kLayoutItems + 1;
void append_short_field(std::string& bytes, int stored);

// A stream that reads exactly `bytes`, then ends.
std::FILE* stream_of(const std::string& bytes);

// A stream to write to, and everything written to it once it is closed,
// whoever closes it.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::FILE* file() const { return file_; }
  // What was written; the stream must have been closed.
  std::string text();

 private:
  std::FILE* file_;
#ifdef _WIN32
  std::wstring path_;
#else
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
#endif
};

std::string read_file(const std::string& path);

#ifndef _WIN32
// A stream that reads `source`, which must outlive it; aborts when there
// is no memory for one.
std::FILE* stream_of(MemorySource& source);
#endif

#endif  // POSCOMPARE_TEST_FIXTURES_H_
