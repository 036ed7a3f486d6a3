#include "position_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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

TEST(ShortField, ReadsTwoBytesAndLeavesTheRest) {
  std::FILE* file = stream_of(std::string("\x01\x00\xff\xff\x07", 5));
  PositionStream stream;
  start_position_stream(stream, file);
  EXPECT_EQ(read_short_field(stream), 1);
  EXPECT_EQ(read_short_field(stream), -1);
  EXPECT_EQ(stream.bytes_read, 4);
  EXPECT_EQ(stream.state, StreamState::kReading);
  EXPECT_EQ(std::fgetc(file), 7);
  std::fclose(file);
}

TEST(ShortField, MissingWhenTheFileEndsInsideIt) {
  for (const std::string& bytes : {std::string(), std::string("\x05", 1)}) {
    std::FILE* file = stream_of(bytes);
    PositionStream stream;
    start_position_stream(stream, file);
    EXPECT_EQ(read_short_field(stream), std::nullopt);
    EXPECT_EQ(stream.state, StreamState::kEnded);
    EXPECT_EQ(stream.bytes_read, static_cast<long long>(bytes.size()));
    std::fclose(file);
  }
}

TEST(CountedText, TakesLengthByteAndExactlyThatManyCharacters) {
  for (int length : {0, 1, 5, 63, 64, 200, 255}) {
    std::string chars;
    for (int i = 0; i < length; ++i)
      chars.push_back(static_cast<char>('a' + i % 26));
    std::string bytes(1, static_cast<char>(length));
    bytes += chars;
    append_short_field(bytes, 0x1234);  // the field behind the text
    std::FILE* file = stream_of(bytes);
    PositionStream stream;
    start_position_stream(stream, file);

    const std::optional<CountedText> text = read_counted_text(stream);
    ASSERT_TRUE(text) << "length " << length;
    EXPECT_EQ(text->length, length);
    EXPECT_EQ(std::string(text->chars), chars);
    EXPECT_EQ(stream.bytes_read, 1 + length);
    EXPECT_EQ(read_short_field(stream), 0x1234) << "length " << length;
    std::fclose(file);
  }
}

TEST(CountedText, KeepsBytesBehindAZeroByte) {
  std::FILE* file =
      stream_of(std::string("\x05"
                            "ab\0cd",
                            6));
  PositionStream stream;
  start_position_stream(stream, file);
  const std::optional<CountedText> text = read_counted_text(stream);
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->chars, 6), std::string("ab\0cd\0", 6));
  std::fclose(file);
}

TEST(CountedText, MissingWhenCharactersAreCutShort) {
  struct Case {
    std::string bytes;
    long long bytes_read;
  };
  const Case cases[] = {
      {"", 0},
      {"\x05", 1},
      {"\x05"
       "abcd",
       5},
      {"\xff" + std::string(254, 'x'), 255},
  };
  for (const Case& c : cases) {
    std::FILE* file = stream_of(c.bytes);
    PositionStream stream;
    start_position_stream(stream, file);
    EXPECT_EQ(read_counted_text(stream), std::nullopt);
    EXPECT_EQ(stream.state, StreamState::kEnded);
    EXPECT_EQ(stream.bytes_read, c.bytes_read);
    std::fclose(file);
  }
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
    std::string bytes;
    append_short_field(bytes, c.first_stored);
    append_short_field(bytes, c.second_stored);
    std::FILE* file = stream_of(bytes);
    PositionStream stream;
    start_position_stream(stream, file);
    const std::optional<BoardPoint> point = read_board_point(stream);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->first, c.first);
    EXPECT_EQ(point->second, c.second);
    EXPECT_EQ(stream.bytes_read, 4);
    std::fclose(file);
  }
}

TEST(BoardPoint, MissingWithOnlyItsFirstValue) {
  std::FILE* file = stream_of(std::string("\x14\x00\x14", 3));
  PositionStream stream;
  start_position_stream(stream, file);
  EXPECT_EQ(read_board_point(stream), std::nullopt);
  EXPECT_EQ(stream.state, StreamState::kEnded);
  EXPECT_EQ(stream.bytes_read, 3);
  std::fclose(file);
}

TEST(PositionStream, StaysStoppedAfterAShortRead) {
  std::FILE* file = stream_of(std::string("\x01", 1));
  PositionStream stream;
  start_position_stream(stream, file);
  EXPECT_EQ(read_short_field(stream), std::nullopt);
  // Bytes that turn up later are not read: the file stays where it ended.
  std::fseek(file, 0, SEEK_END);
  ASSERT_EQ(std::fwrite("\x03\x00\x03", 1, 3, file), 3u);
  std::fseek(file, 1, SEEK_SET);
  EXPECT_EQ(read_short_field(stream), std::nullopt);
  EXPECT_EQ(read_counted_text(stream), std::nullopt);
  EXPECT_EQ(read_board_point(stream), std::nullopt);
  EXPECT_EQ(stream.bytes_read, 1);
  EXPECT_EQ(stream.state, StreamState::kEnded);
  std::fclose(file);
}

TEST(PositionStream, ReportsReadErrorsWithTheSystemsReason) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not open a directory as a file";
#else
  std::FILE* directory = std::fopen(".", "rb");
  ASSERT_NE(directory, nullptr);
  PositionStream stream;
  start_position_stream(stream, directory);
  EXPECT_EQ(read_short_field(stream), std::nullopt);
  EXPECT_EQ(stream.state, StreamState::kFailed);
  EXPECT_EQ(stream.error, EISDIR);
  EXPECT_EQ(stream.bytes_read, 0);
  std::fclose(directory);
#endif
}

TEST(PositionFile, CompleteFileReadsInLayoutOrder) {
  const PositionFixture position = later_position();
  const std::string bytes = encode_position(position) + "trailing bytes";
  std::FILE* file = stream_of(bytes);
  PositionStream stream;
  start_position_stream(stream, file);
  // Version .. Match score P2
  for (int value : {1, 0, 7, 1, 0, 1, 4, 2, 2, 11, 9, 3, 1, 1, 2, 7, 3, 5})
    EXPECT_EQ(read_short_field(stream), value);
  EXPECT_EQ(std::string(read_counted_text(stream)->chars), "Carol Ann");
  EXPECT_EQ(std::string(read_counted_text(stream)->chars), "Dmitri");
  EXPECT_EQ(read_short_field(stream), 1);  // Swap dice
  EXPECT_EQ(read_short_field(stream), 1);  // Crawford
  EXPECT_EQ(read_short_field(stream), 0);  // QV played last
  EXPECT_EQ(std::string(read_counted_text(stream)->chars), "bar/22 13/11*");
  EXPECT_EQ(read_short_field(stream), -4);  // Die 1
  EXPECT_EQ(read_short_field(stream), 2);   // Die 2
  for (const auto& stored : position.board) {
    const std::optional<BoardPoint> value = read_board_point(stream);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->first, stored[0] - 20);
    EXPECT_EQ(value->second, stored[1] - 20);
  }
  EXPECT_EQ(stream.bytes_read, 153 + 9 + 6 + 13);
  EXPECT_EQ(stream.state, StreamState::kReading);
  EXPECT_EQ(std::fgetc(file), 't');
  std::fclose(file);
}

// From a pipe, a whole file is read and at most one buffer past its board:
// the stream's own buffer, not one the C library would size for the pipe.
TEST(PositionFile, ReadsLittlePastTheBoardOfAPipe) {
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
  std::FILE* file = fdopen(ends[0], "rb");
  ASSERT_NE(file, nullptr);
  PositionStream stream;
  start_position_stream(stream, file);
  for (const FieldLayout& field : kFieldLayout) {
    if (field.encoding == FieldEncoding::kShortField) {
      ASSERT_TRUE(read_short_field(stream));
    } else {
      ASSERT_TRUE(read_counted_text(stream));
    }
  }
  for (int point = 0; point < kBoardPoints; ++point)
    ASSERT_TRUE(read_board_point(stream));
  std::fclose(file);

  std::size_t unread = 0;
  char chunk[4096];
  ssize_t got;
  while ((got = read(left_over, chunk, sizeof chunk)) > 0)
    unread += static_cast<std::size_t>(got);
  close(left_over);
  const std::size_t read_behind = behind.size() - unread;
  EXPECT_LE(read_behind, static_cast<std::size_t>(kReadBufferSize));
  EXPECT_LE(kReadBufferSize, 1024);
#endif
}

}  // namespace
