/*
 * Builds position files for the tests in memory and gives them streams to read from and to capture
 * output in. A PositionFixture holds values as stored. Helpers fill it by label or in layout
 * order, and encode_position turns it into bytes by walking the same layout table, so fixtures
 * follow the layout's order. item_ends and item_start walk that table too, which lets a test cut a
 * file at a chosen field. Setup failures, such as a fixture that does not match the layout or a
 * stream that cannot be opened, abort the program instead of returning an error.
 */
#include "test_fixtures.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A file that is gone once closed. Windows' tmpfile() makes it in the root
// of the current drive, which a user may not be allowed to write, and test
// programs running side by side there get the same names.
std::FILE* scratch_file() {
#ifdef _WIN32
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  // The zero makes GetTempFileNameW pick an unused name and create the file itself, so programs
  // running side by side get different files.
  if (GetTempPathW(MAX_PATH + 1, directory) == 0 ||
      GetTempFileNameW(directory, L"pos", 0, name) == 0)
    std::abort();
  std::FILE* file = _wfopen(name, L"w+bD");  // D: deleted once closed
#else
  std::FILE* file = std::tmpfile();
#endif
  if (file == nullptr) std::abort();
  return file;
}

// A fixture that no longer fits the layout stops every test built on it:
// it says why first, or each of them fails only as a crash.
[[noreturn]] void layout_mismatch(const std::string& why) {
  std::fprintf(stderr, "a fixture does not fit the layout: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

// One byte holds the length, so `text` may be at most 255 bytes. "Bob" becomes the byte 3 and then
// three letters, and an empty text is a single zero byte.
void append_counted_text(std::string& bytes, const std::string& text) {
  bytes.push_back(static_cast<char>(text.size()));
  bytes += text;
}

}  // namespace

// Returns the first match when a label occurs more than once. An unknown label aborts, so callers
// can use the result as an index unchecked.
int field_of(const char* label) {
  for (int field = 0; field < kFieldCount; ++field)
    if (std::string(kFieldLayout[field].label) == label) return field;
  layout_mismatch(std::string("no field is labelled \"") + label + "\"");
}

std::string& counted_text(PositionFixture& position, const char* label) {
  return position.texts[static_cast<std::size_t>(field_of(label))];
}

// Takes one value for each short field, in layout order. Texts are skipped but keep their own
// index, so `stored` is indexed by layout position and not by the count of short fields. Too few
// or too many values abort.
void set_short_fields(PositionFixture& position,
                      std::initializer_list<int> stored) {
  // Counted before anything is stored, because both mismatch messages below quote the total.
  int fields = 0;
  for (int field = 0; field < kFieldCount; ++field)
    if (kFieldLayout[field].encoding == FieldEncoding::kShortField) ++fields;
  const std::string counts = std::to_string(stored.size()) +
                             " values for the layout's " +
                             std::to_string(fields) + " short fields";
  const int* value = stored.begin();
  const char* last = nullptr;
  for (int field = 0; field < kFieldCount; ++field) {
    if (kFieldLayout[field].encoding != FieldEncoding::kShortField) continue;
    last = kFieldLayout[field].label;
    // With 22 values for 23 short fields, `value` reaches the end at the last one, and the message
    // names it as short field 23.
    if (value == stored.end())
      layout_mismatch(counts + ", none for \"" + last + "\", short field " +
                      std::to_string(value - stored.begin() + 1));
    position.stored[static_cast<std::size_t>(field)] = *value++;
  }
  if (value != stored.end())
    layout_mismatch(counts + ", " + std::to_string(stored.end() - value) +
                    " after \"" + last + "\", the last");
}

void set_texts(PositionFixture& position, const std::string& player1,
               const std::string& player2, const std::string& last_move) {
  counted_text(position, "Player 1") = player1;
  counted_text(position, "Player 2") = player2;
  counted_text(position, "Last move") = last_move;
}

// The low byte goes first: 0xfffc is written as fc ff. Bits above the low 16 are dropped.
void append_short_field(std::string& bytes, int stored) {
  bytes.push_back(static_cast<char>(stored & 0xff));
  bytes.push_back(static_cast<char>((stored >> 8) & 0xff));
}

PositionFixture opening_position() {
  PositionFixture p;
  set_short_fields(p, {1, 1, 0, 1, 1, 0, 1, 0, 1, 3, 4, 0,  // .. Not in use
                       0, 2, 5, 0, 0, 0,                    // .. Match score
                       0, 0, 1,                             // .. QV
                       3, 1});                              // dice
  set_texts(p, "Alice", "Bob", "8/5 6/5");
  // A stored board value is 20 more than the number it stands for, so this sets both sides of
  // every point to zero. Below, 22 stands for 2 and 25 for 5, and each side adds up to 15.
  p.board.fill({20, 20});
  p.board[5] = {22, 20};
  p.board[6] = {24, 20};
  p.board[8] = {22, 20};
  p.board[13] = {25, 20};
  p.board[24] = {22, 20};
  p.board[1] = {20, 22};
  p.board[12] = {20, 25};
  p.board[17] = {20, 23};
  p.board[19] = {20, 25};
  return p;
}

// Starts from the opening position, so board points not set here keep their opening values. Tests
// spell out some of these texts and numbers in their expected reports, so a change here must be
// made there as well.
PositionFixture later_position() {
  PositionFixture p = opening_position();
  set_short_fields(p,
                   {1,      0, 7, 1, 0, 1, 4, 2, 2, 11, 9, 3,  // .. Not in use
                    1,      1, 2, 7, 3, 5,                     // .. Match score
                    1,      1, 0,                              // .. QV
                    0xfffc, 2});  // Die 1 stored as -4 shows as 4
  set_texts(p, "Carol Ann", "Dmitri", "bar/22 13/11*");
  p.board[0] = {0, 20};  // -20, three characters wide
  // These stand for 1 and 100, the latter three digits wide.
  p.board[25] = {21, 120};
  p.board[11] = {21, 19};
  return p;
}

// Fills `position` even when the name is unknown; only the false result tells the caller that it
// got a plain opening position.
bool named_position(const std::string& name, PositionFixture& position) {
  const bool second = name == "later" || name == "high-bytes-second" ||
                      name == "crafted-second";
  position = second ? later_position() : opening_position();
  if (name == "long-text") {
    counted_text(position, "Player 1") = std::string(255, 'x');
  } else if (name == "high-bytes-first") {
    set_texts(position, "Jos\xc3\xa9", "\xff", "\x80\xfe 8/5");
  } else if (name == "high-bytes-second") {
    set_texts(position, "\xe5\xb1\x80\xe9\x9d\xa2", "Zo\xc3\xab", "\xc2\x9b");
  } else if (name == "crafted-first") {
    // Literals are split where the next character is a hex digit. Joined, "\x07" and "Bob" would
    // have the B read as part of the escape.
    set_texts(position, "Zo\xc3\xab\tEve\x1b[2J\x1b[H",
              "\x1b]0;owned\x07"
              "Bob",
              "CR\rover 8/5\\n");
  } else if (name == "crafted-second") {
    set_texts(position,
              "\xe5\xb1\x80\xe9\x9d\xa2 \xc2\x9b"
              "31m",
              "\xe2\x80\xae"
              "evil\xe2\x80\xac",
              "bad \xff\xc3( 13/11\x7f\n");
  } else if (name == "csi-letters") {
    // U+00DB and U+00C0, U+00D6, U+00DC: letters whose second byte is a C1
    // control in an 8-bit character set (0x9B is CSI in Latin-1).
    set_texts(position,
              "\xc3\x9b"
              "2J\xc3\x9b"
              "31m",
              "\xc3\x80\xc3\x96\xc3\x9c", "8/5 6/5");
  } else if (name == "longest") {
    set_texts(position, std::string(255, 'a'), std::string(255, 'b'),
              std::string(255, 'c'));
  } else if (name == "long-move") {
    counted_text(position, "Last move") =
        "bar/22 13/11* 8/5 6/5 24/18 13/7 bar/22 13/11* 8/5 6/5 24/18 13/7";
  } else if (name == "markup") {
    set_texts(position, "<img src=x onerror=alert(1)>",
              "\x1b]0;pwned\x07\x1b[2J",
              "8/5\xe2\x80\xae 6/5\xe2\x81\xa6 \xc2\x9b"
              "31m\x9b\t\n\\");
  } else if (name == "empty-text") {
    counted_text(position, "Player 1") = "";
  } else if (name == "control-bytes") {
    // Stored low byte first, 0x0a0d puts CR LF into the file, and 0x1a is Ctrl-Z. A stream in
    // Windows text mode would turn the first into LF and take the second as the end of the file.
    position.stored[static_cast<std::size_t>(field_of("Version"))] = 0x0a0d;
    position.stored[static_cast<std::size_t>(field_of("Use caution"))] = 0x1a;
    counted_text(position, "Player 1") =
        "A\r\nB\x1a"
        "C\n";
  } else if (name != "opening" && name != "later") {
    return false;
  }
  return true;
}

std::string encode_position(const PositionFixture& position) {
  std::string bytes;
  for (int index = 0; index < kLayoutItems; ++index) {
    const LayoutItem item = layout_item(index);
    // Fields come before the board in the layout, so an item's index is also its field index. For
    // board points it is past the fields, and `board_point` is used instead.
    const auto field = static_cast<std::size_t>(index);
    switch (item.encoding) {
      case FieldEncoding::kShortField:
        append_short_field(bytes, position.stored[field]);
        break;
      case FieldEncoding::kCountedText:
        append_counted_text(bytes, position.texts[field]);
        break;
      case FieldEncoding::kBoardPoint: {
        const auto& point =
            position.board[static_cast<std::size_t>(item.board_point)];
        append_short_field(bytes, point[0]);
        append_short_field(bytes, point[1]);
        break;
      }
    }
  }
  return bytes;
}

// Each entry is the offset just past an item, so the last one equals the size of the encoded file.
// A counted text adds its fixed length byte and then its characters: "Bob" moves the end by 4.
std::vector<std::size_t> item_ends(const PositionFixture& position) {
  std::vector<std::size_t> ends;
  std::size_t end = 0;
  for (int index = 0; index < kLayoutItems; ++index) {
    const FieldEncoding encoding = layout_item(index).encoding;
    end += static_cast<std::size_t>(fixed_item_bytes(encoding));
    if (encoding == FieldEncoding::kCountedText)
      end += position.texts[static_cast<std::size_t>(index)].size();
    ends.push_back(end);
  }
  return ends;
}

std::size_t item_start(const PositionFixture& position, int index) {
  // Item 0 has no item before it, and index - 1 would wrap to a huge offset in the vector.
  return index == 0 ? 0
                    : item_ends(position)[static_cast<std::size_t>(index - 1)];
}

std::FILE* stream_of(const std::string& bytes) {
  std::FILE* file = scratch_file();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    std::abort();
  // Moves back to the first byte, and is also the repositioning C requires between writing a
  // stream and reading it.
  std::rewind(file);
  return file;
}

#ifdef _WIN32
// A named scratch file, read back by its name once closed.
Capture::Capture() {
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, directory) == 0 ||
      GetTempFileNameW(directory, L"cap", 0, name) == 0)
    std::abort();
  path_ = name;
  file_ = _wfopen(name, L"wb");
  if (file_ == nullptr) std::abort();
}

// The stream must be closed by now, since Windows does not remove a file this program still holds
// open.
Capture::~Capture() { (void)_wremove(path_.c_str()); }

// Opens the file a second time, so output still buffered in `file_` is not seen until that stream
// is flushed or closed.
std::string Capture::text() {
  std::FILE* file = _wfopen(path_.c_str(), L"rb");
  if (file == nullptr) std::abort();
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, got);
  std::fclose(file);
  return text;
}
#else
// A memory stream's bytes stay once it is closed.
Capture::Capture() : file_(open_memstream(&bytes_, &size_)) {
  if (file_ == nullptr) std::abort();
}

Capture::~Capture() { std::free(bytes_); }

std::string Capture::text() {
  return bytes_ != nullptr ? std::string(bytes_, size_) : std::string();
}
#endif

// A file that cannot be opened gives an empty string, so a missing golden file shows up as a
// failed comparison.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#ifndef _WIN32
std::FILE* stream_of(MemorySource& source) {
  std::FILE* file = open_memory_source(source);
  if (file == nullptr) std::abort();
  return file;
}
#endif
