#include "position_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "test_fixtures.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

TEST(ShortField, DecodesLittleEndianTwosComplement) {
  struct Case {
    unsigned char low, high;
    int value;
  };
  const Case cases[] = {
      {0x00, 0x00, 0},      {0x01, 0x00, 1},     {0x00, 0x01, 256},
      {0x34, 0x12, 4660},   {0xff, 0x7f, 32767}, {0x00, 0x80, -32768},
      {0x01, 0x80, -32767}, {0xff, 0xff, -1},    {0xfe, 0xff, -2},
      {0x14, 0x00, 20},     {0x00, 0xff, -256},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_short_field(c.low, c.high), c.value)
        << "bytes " << int{c.low} << " " << int{c.high};
  }
}

// The fields of kFieldLayout, then the board's points, in file order. The
// labels themselves are the goldens' to state: a label changed there
// changes the report and nothing else.
TEST(Layout, WalksTheFieldsThenTheBoardInFileOrder) {
  for (int index = 0; index < kLayoutItems; ++index) {
    const LayoutItem item = layout_item(index);
    SCOPED_TRACE("item " + std::to_string(index));
    EXPECT_EQ(item.index, index);
    if (index >= kFieldCount) {
      EXPECT_EQ(item.encoding, FieldEncoding::kBoardPoint);
      EXPECT_EQ(item.board_point, index - kFieldCount);
      EXPECT_STREQ(item.label, "board point");
      EXPECT_EQ(item.display, NumberDisplay::kSigned);
      continue;
    }
    EXPECT_STREQ(item.label, kFieldLayout[index].label);
    EXPECT_EQ(item.encoding, kFieldLayout[index].encoding);
    EXPECT_NE(item.encoding, FieldEncoding::kBoardPoint);
    EXPECT_EQ(item.board_point, -1);
    // Die 1 alone is shown without its sign.
    EXPECT_EQ(item.display, std::strcmp(item.label, "Die 1") == 0
                                ? NumberDisplay::kMagnitude
                                : NumberDisplay::kSigned)
        << item.label;
  }
}

// A reader over `bytes`, which it reads from a scratch file.
struct ReaderOf {
  explicit ReaderOf(const std::string& bytes)
      : reader("test.pos", stream_of(bytes)) {}
  PositionReader reader;
};

// Reads items until the one with `label`, and returns it.
ItemValue read_until(PositionReader& reader, const char* label) {
  for (;;) {
    ItemValue value = reader.read_next_item();
    if (std::strcmp(value.item.label, label) == 0) return value;
  }
}

TEST(PositionReader, CompleteFileReadsInLayoutOrder) {
  const PositionFixture position = later_position();
  ReaderOf file(encode_position(position) + "trailing bytes");
  PositionReader& reader = file.reader;
  // Each item has the one value its encoding names: a short field's stored
  // bits as a signed 16-bit number (Die 1's stored -4 too, whose sign only
  // the report drops), a text's bytes, a board point less its bias.
  for (int index = 0; index < kLayoutItems; ++index) {
    const ItemValue value = reader.read_next_item();
    SCOPED_TRACE("item " + std::to_string(index));
    EXPECT_EQ(value.item.index, index);
    const auto at = static_cast<std::size_t>(index);
    switch (layout_item(index).encoding) {
      case FieldEncoding::kShortField:
        EXPECT_EQ(value.number, static_cast<std::int16_t>(position.stored[at]));
        EXPECT_FALSE(value.text || value.point);
        break;
      case FieldEncoding::kCountedText:
        ASSERT_TRUE(value.text);
        EXPECT_STREQ(value.text->chars, position.texts[at].c_str());
        EXPECT_FALSE(value.number || value.point);
        break;
      case FieldEncoding::kBoardPoint: {
        const auto& stored =
            position.board[static_cast<std::size_t>(value.item.board_point)];
        ASSERT_TRUE(value.point);
        EXPECT_EQ(value.point->first, stored[0] - kBoardBias);
        EXPECT_EQ(value.point->second, stored[1] - kBoardBias);
        EXPECT_FALSE(value.number || value.text);
        break;
      }
    }
  }
  // "Carol Ann", "Dmitri" and "bar/22 13/11*".
  EXPECT_EQ(reader.stop().bytes_read, kFixedFileBytes + 9 + 6 + 13);
  EXPECT_EQ(reader.stop().state, ReadState::kReading);
}

TEST(CountedText, TakesLengthByteAndExactlyThatManyCharacters) {
  for (int length : {0, 1, 5, 63, 64, 200, 255}) {
    std::string chars;
    for (int i = 0; i < length; ++i)
      chars.push_back(static_cast<char>('a' + i % 26));
    PositionFixture position = opening_position();
    counted_text(position, "Player 1") = chars;
    counted_text(position, "Player 2") = "Bob";
    ReaderOf file(encode_position(position));
    const ItemValue text = read_until(file.reader, "Player 1");
    ASSERT_TRUE(text.text) << "length " << length;
    EXPECT_EQ(text.text->length, length);
    EXPECT_EQ(std::string(text.text->chars), chars);
    EXPECT_EQ(file.reader.stop().bytes_read,
              item_start(position, field_of("Player 1")) + 1 +
                  static_cast<std::size_t>(length));
    EXPECT_STREQ(file.reader.read_next_item().text->chars, "Bob")
        << "length " << length;
  }
}

TEST(CountedText, KeepsBytesBehindAZeroByte) {
  PositionFixture position = opening_position();
  counted_text(position, "Last move") = std::string("ab\0cd", 5);
  ReaderOf file(encode_position(position));
  const ItemValue text = read_until(file.reader, "Last move");
  ASSERT_TRUE(text.text);
  EXPECT_EQ(text.text->length, 5);
  EXPECT_EQ(std::string(text.text->chars, 6), std::string("ab\0cd\0", 6));
}

TEST(BoardPoint, RemovesTheBiasFromBothValues) {
  struct Case {
    int first_stored, second_stored;
    int first, second;
  };
  const Case cases[] = {
      {20, 20, 0, 0},          {0, 25, -20, 5},
      {22, 19, 2, -1},         {120, 35, 100, 15},
      {0x7fff, 0, 32747, -20}, {0x8000, 0xffff, -32788, -21},
  };
  for (const Case& c : cases) {
    PositionFixture position = opening_position();
    position.board[3] = {c.first_stored, c.second_stored};
    ReaderOf file(encode_position(position));
    for (int point = 0; point < 3; ++point)
      read_until(file.reader, "board point");
    const ItemValue value = file.reader.read_next_item();
    EXPECT_EQ(value.item.board_point, 3);
    ASSERT_TRUE(value.point);
    EXPECT_EQ(value.point->first, c.first);
    EXPECT_EQ(value.point->second, c.second);
  }
}

// Where a reader's bytes come from: a scratch file; memory, through a
// stream given only the bytes and their size, as the fuzzer reads both its
// files; or memory read in small pieces, as the page's C library reads a
// file, where glibc's asks for a whole kilobyte at once.
enum class Source { kFile, kMemory, kMemoryInPieces };

const char* source_name(Source source) {
  switch (source) {
    case Source::kFile:
      return "a file";
    case Source::kMemory:
      return "memory";
    case Source::kMemoryInPieces:
      return "memory in pieces";
  }
  return "?";
}

const Source kSources[] = {
    Source::kFile,
#ifndef _WIN32
    Source::kMemory,
    Source::kMemoryInPieces,
#endif
};

// A reader over its own copy of `bytes`, read from `source`.
struct SourcedReader {
  SourcedReader(const std::string& contents, Source source)
      : bytes(contents), file(open(source)), reader("test.pos", file) {
    // Once the reader has set its buffer and before any read: with none,
    // each read of an item asks the source for that item's bytes alone.
    if (source == Source::kMemoryInPieces &&
        std::setvbuf(file, nullptr, _IONBF, 0) != 0)
      std::abort();
  }
  std::FILE* open(Source source) {
    if (source == Source::kFile) return stream_of(bytes);
#ifndef _WIN32
    memory.bytes = bytes.data();
    memory.size = bytes.size();
    return stream_of(memory);
#else
    std::abort();  // Windows' C library makes no memory source
#endif
  }

  std::string bytes;
#ifndef _WIN32
  MemorySource memory;
#endif
  std::FILE* file;
  PositionReader reader;
};

// An item's value as text, "" when it has none.
std::string value_text(const ItemValue& value) {
  if (value.number) return std::to_string(*value.number);
  if (value.text)
    return std::string(value.text->chars,
                       static_cast<std::size_t>(value.text->length));
  if (value.point)
    return std::to_string(value.point->first) + " " +
           std::to_string(value.point->second);
  return "";
}

// Cuts a complete file at every length, read from each source: every item
// the cut file holds whole has the complete file's value, every other one
// has none, and the reader says it ended after exactly the bytes there
// were, before or in the first item it lacks.
TEST(PositionReader, FileCutAtEveryLength) {
  const PositionFixture position = later_position();
  const std::string bytes = encode_position(position);
  const std::vector<std::size_t> ends = item_ends(position);
  ASSERT_EQ(ends.back(), bytes.size());
  std::vector<std::string> complete;
  ReaderOf whole(bytes);
  for (int index = 0; index < kLayoutItems; ++index)
    complete.push_back(value_text(whole.reader.read_next_item()));
  for (const Source source : kSources) {
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(std::string(source_name(source)) + ", cut at " +
                   std::to_string(length));
      SourcedReader file(bytes.substr(0, length), source);
      int first_lacking = -1;
      for (int index = 0; index < kLayoutItems; ++index) {
        const ItemValue value = file.reader.read_next_item();
        const bool has_value = value.number || value.text || value.point;
        const bool whole_item = ends[static_cast<std::size_t>(index)] <= length;
        EXPECT_EQ(has_value, whole_item) << "item " << index;
        if (whole_item) {
          EXPECT_EQ(value_text(value),
                    complete[static_cast<std::size_t>(index)])
              << "item " << index;
        }
        if (!whole_item && first_lacking < 0) first_lacking = index;
      }
      const ReadStop& stop = file.reader.stop();
      EXPECT_EQ(stop.state, ReadState::kEnded);
      EXPECT_EQ(stop.bytes_read, static_cast<long long>(length));
      const LayoutItem lacking = layout_item(first_lacking);
      EXPECT_STREQ(stop.item.label, lacking.label);
      EXPECT_EQ(stop.item.board_point, lacking.board_point);
      const std::size_t start =
          first_lacking == 0
              ? 0
              : ends[static_cast<std::size_t>(first_lacking - 1)];
      EXPECT_EQ(stop.inside_item, length > start);
    }
  }
}

TEST(PositionReader, StaysStoppedAfterAShortRead) {
  std::FILE* file = stream_of(std::string("\x01", 1));
  PositionReader reader("test.pos", file);
  EXPECT_FALSE(reader.read_next_item().number);
  // Bytes that turn up later are not read: the file stays where it ended.
  std::fseek(file, 0, SEEK_END);
  ASSERT_EQ(std::fwrite("\x03\x00\x03\x00\x03", 1, 5, file), 5u);
  std::fseek(file, 1, SEEK_SET);
  for (int index = 1; index < kLayoutItems; ++index) {
    const ItemValue value = reader.read_next_item();
    EXPECT_FALSE(value.number || value.text || value.point) << index;
  }
  EXPECT_EQ(reader.stop().bytes_read, 1);
  EXPECT_EQ(reader.stop().state, ReadState::kEnded);
  EXPECT_STREQ(reader.stop().item.label, "Version");
  EXPECT_TRUE(reader.stop().inside_item);
}

TEST(PositionReader, ReportsReadErrorsWithTheSystemsReason) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not open a directory as a file";
#else
  PositionReader reader("directory", std::fopen(".", "rb"));
  ASSERT_TRUE(reader.is_open());
  EXPECT_FALSE(reader.read_next_item().number);
  EXPECT_EQ(reader.stop().state, ReadState::kFailed);
  EXPECT_EQ(reader.stop().error.errno_value, EISDIR);
  EXPECT_EQ(reader.stop().bytes_read, 0);
  EXPECT_FALSE(reader.stop().inside_item);
#endif
}

TEST(PositionReader, KeepsTheReasonAFileDidNotOpen) {
  PositionReader reader("missing.pos", nullptr, SystemError{ENOENT, 0});
  EXPECT_FALSE(reader.is_open());
  EXPECT_EQ(reader.open_error().errno_value, ENOENT);
  EXPECT_STREQ(reader.name(), "missing.pos");
}

// A whole file with its longest texts comes in with one read of a
// kilobyte, and no more is read behind the board: a pipe loses at most a
// kilobyte behind it.
TEST(PositionReader, ReadsAWholeFileWithOneReadOfAKilobyte) {
#ifndef _WIN32
  PositionFixture position = later_position();
  set_texts(position, std::string(255, 'a'), std::string(255, 'b'),
            std::string(255, 'c'));
  const std::string bytes = encode_position(position) + std::string(5000, 'z');
  ASSERT_EQ(bytes.size(), kLongestFileBytes + 5000u);
  MemorySource source{bytes.data(), bytes.size()};
  {
    PositionReader reader("cookie.pos", stream_of(source));
    for (int index = 0; index < kLayoutItems; ++index) reader.read_next_item();
    EXPECT_EQ(reader.stop().state, ReadState::kReading);
  }
  EXPECT_EQ(source.reads, 1u);
  EXPECT_EQ(source.last_asked, 1024u);
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make, to watch the reads";
#endif
}

// The page reads a file no further than kLongestFileBytes: the longest
// complete file, each text of the longest length, is exactly that long,
// and read through a memory stream cut at the limit, as the page cuts a
// longer file, it is whole.
TEST(PositionReader, LongestFileIsWholeAtThePagesLimit) {
#ifndef _WIN32
  PositionFixture position = later_position();
  set_texts(position, std::string(kMaxTextLength, 'a'),
            std::string(kMaxTextLength, 'b'), std::string(kMaxTextLength, 'c'));
  const std::string longest = encode_position(position);
  EXPECT_EQ(longest.size(), static_cast<std::size_t>(kLongestFileBytes));
  const std::string bytes = longest + "behind the board";
  MemorySource source{
      bytes.data(),
      std::min(bytes.size(), static_cast<std::size_t>(kLongestFileBytes))};
  PositionReader reader("longest.pos", stream_of(source));
  std::vector<std::string> values;
  for (int index = 0; index < kLayoutItems; ++index)
    values.push_back(value_text(reader.read_next_item()));
  EXPECT_EQ(reader.stop().state, ReadState::kReading);
  EXPECT_EQ(values[static_cast<std::size_t>(field_of("Last move"))],
            std::string(kMaxTextLength, 'c'));
  EXPECT_EQ(values.back(), "1 100");  // later's last point, whole
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make";
#endif
}

// From a pipe, a whole file is read and at most a kilobyte past its board:
// the reader's own buffer, not one the C library would size for the pipe.
TEST(PositionReader, ReadsLittlePastTheBoardOfAPipe) {
#ifdef _WIN32
  GTEST_SKIP() << "pipes are not files to open there";
#else
  const std::string bytes = encode_position(later_position());
  const std::string behind(16 * 1024, '\x5a');
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(write(ends[1], behind.data(), behind.size()),
            static_cast<ssize_t>(behind.size()));
  close(ends[1]);
  const int left_over = dup(ends[0]);
  {
    PositionReader reader("pipe", fdopen(ends[0], "rb"));
    ASSERT_TRUE(reader.is_open());
    for (int index = 0; index < kLayoutItems; ++index) reader.read_next_item();
    EXPECT_EQ(reader.stop().state, ReadState::kReading);
  }
  std::size_t unread = 0;
  char chunk[4096];
  ssize_t got;
  while ((got = read(left_over, chunk, sizeof chunk)) > 0)
    unread += static_cast<std::size_t>(got);
  close(left_over);
  EXPECT_LE(behind.size() - unread, 1024u);
#endif
}

}  // namespace
