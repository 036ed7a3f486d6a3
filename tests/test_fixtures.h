// Position files built byte by byte from the layout, for the tests.
#ifndef POSCOMPARE_TEST_FIXTURES_H_
#define POSCOMPARE_TEST_FIXTURES_H_

#include <array>
#include <cstdio>
#include <string>

// Every field as stored in the file. Short fields keep their low 16 bits,
// so 0xffff stands for the bytes FF FF; board values include the bias.
struct PositionFixture {
  std::array<int, 18> leading;  // Version .. Match score P2
  std::string player1;
  std::string player2;
  std::array<int, 3> after_players;  // Swap dice, Crawford, QV played last
  std::string last_move;
  int die1;
  int die2;
  std::array<std::array<int, 2>, 26> board;
};

// A money game in progress: every field distinct, texts short.
PositionFixture sample_position();
// A later match position with a cube and a score.
PositionFixture later_position();

std::string encode_position(const PositionFixture& position);
void append_short_field(std::string& bytes, int stored);

// A stream that reads exactly `bytes`, then ends.
std::FILE* stream_of(const std::string& bytes);

// Everything written to a memory stream, once it is closed.
struct CapturedStream {
  std::FILE* file = nullptr;
  char* data = nullptr;
  std::size_t size = 0;
};
CapturedStream open_capture();
std::string close_capture(CapturedStream& capture);

std::string read_file(const std::string& path);

#endif  // POSCOMPARE_TEST_FIXTURES_H_
