#include "test_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void append_short_field(std::string& bytes, int stored) {
  bytes.push_back(static_cast<char>(stored & 0xff));
  bytes.push_back(static_cast<char>((stored >> 8) & 0xff));
}

namespace {

void append_counted_text(std::string& bytes, const std::string& text) {
  bytes.push_back(static_cast<char>(text.size()));
  bytes += text;
}

}  // namespace

PositionFixture sample_position() {
  PositionFixture p{};
  p.leading = {1, 1, 0, 1, 1, 0, 1, 0, 1, 3, 4, 0, 0, 2, 5, 0, 0, 0};
  p.player1 = "Alice";
  p.player2 = "Bob";
  p.after_players = {0, 0, 1};
  p.last_move = "8/5 6/5";
  p.die1 = 3;
  p.die2 = 1;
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

PositionFixture later_position() {
  PositionFixture p = sample_position();
  p.leading = {1, 0, 7, 1, 0, 1, 4, 2, 2, 11, 9, 3, 1, 1, 2, 7, 3, 5};
  p.player1 = "Carol Ann";
  p.player2 = "Dmitri";
  p.after_players = {1, 1, 0};
  p.last_move = "bar/22 13/11*";
  p.die1 = 0xfffc;  // stored as -4: Die 1 shows its magnitude
  p.die2 = 2;
  p.board[0] = {0, 20};  // -20, three characters wide
  p.board[25] = {21, 120};
  p.board[11] = {21, 19};
  return p;
}

std::string encode_position(const PositionFixture& position) {
  std::string bytes;
  for (int value : position.leading) append_short_field(bytes, value);
  append_counted_text(bytes, position.player1);
  append_counted_text(bytes, position.player2);
  for (int value : position.after_players) append_short_field(bytes, value);
  append_counted_text(bytes, position.last_move);
  append_short_field(bytes, position.die1);
  append_short_field(bytes, position.die2);
  for (const auto& point : position.board) {
    append_short_field(bytes, point[0]);
    append_short_field(bytes, point[1]);
  }
  return bytes;
}

std::FILE* stream_of(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    std::abort();
  std::rewind(file);
  return file;
}

CapturedStream open_capture() {
  CapturedStream capture;
  capture.file = open_memstream(&capture.data, &capture.size);
  if (capture.file == nullptr) std::abort();
  return capture;
}

std::string close_capture(CapturedStream& capture) {
  std::fclose(capture.file);
  std::string text(capture.data, capture.size);
  std::free(capture.data);
  capture = CapturedStream{};
  return text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
