#include "memory_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "position_file.h"
#include "test_fixtures.h"

namespace {

// The bytes of `text`, for a HeldFile.
const unsigned char* bytes_of(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// The two files of the cases below, the second of them, when
// `second_opened` is false, one that did not open.
HeldFile held_first(const std::string& bytes) {
  return {"opening.pos", bytes_of(bytes), bytes.size()};
}
HeldFile held_second(const std::string& bytes, bool opened = true) {
  return {"later \"cut\".pos", bytes_of(bytes), bytes.size(),
          opened ? nullptr : "No such file", opened};
}

// The block the page is given, as text: the JSON, the zero byte and the
// report; empty for none.
std::string block_text(char* block) {
  if (block == nullptr) return "";
  const std::string json(block);
  const std::string::size_type size_at = json.rfind("\"reportSize\":");
  const std::size_t report_size = std::strtoul(
      json.c_str() + size_at + std::strlen("\"reportSize\":"), nullptr, 10);
  std::string text(block, json.size() + 1 + report_size);
  std::free(block);
  return text;
}

// The JSON for two files as the page is given it.
std::string json_of(const HeldFile& first, const HeldFile& second) {
  const std::string block = block_text(compare_held_files(first, second));
  return block.substr(0, block.find('\0'));
}

// The page's JSON for the two files of the cases below.
std::string page_json(const std::string& first, const std::string& second,
                      bool second_opened = true) {
  return json_of(held_first(first), held_second(second, second_opened));
}

// The object's last line, from the outcomes on.
std::string json_end(const std::string& json) {
  const std::size_t start = json.rfind("\"outcomes\"");
  return start == std::string::npos ? json : json.substr(start);
}

// The whole result of a comparison, one row a line: every kind of row and
// value, a value a file lacks, a file that ended, a message with quotes and
// a line feed, a name with quotes. Rewritten when POSCOMPARE_UPDATE_GOLDEN
// is set (review the difference before committing).
TEST(MemoryComparison, MatchesTheGolden) {
  const std::string later = encode_position(later_position());
  const std::string json =
      page_json(encode_position(opening_position()), later.substr(0, 60));
  const std::string path = std::string(POSCOMPARE_GOLDEN_DIR) + "/cut.json";
  if (std::getenv("POSCOMPARE_UPDATE_GOLDEN") != nullptr) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(json.data(), 1, json.size(), file);
    std::fclose(file);
  }
  EXPECT_EQ(json, read_file(path)) << "golden " << path;
}

TEST(MemoryComparison, NoReportWhenAFileDidNotOpen) {
  EXPECT_EQ(page_json(encode_position(opening_position()), "", false),
            "{\"names\":[\"opening.pos\",\"later \\\"cut\\\".pos\"],\n"
            "\"rows\":[],\n"
            "\"outcomes\":[\"reading\",\"not opened\"],\"status\":1,"
            "\"messages\":\"poscompare: later \\\"cut\\\".pos: No such "
            "file\\u000a\",\"reportSize\":0}\n");
}

// Memory whose blocks hold a pattern until written over, and that keeps
// the size asked for.
class PatternMemory final : public ComparisonMemory {
 public:
  void* allocate(std::size_t size) override {
    asked = size;
    void* block = ComparisonMemory::allocate(size);
    if (block != nullptr) std::memset(block, 0xa5, size);
    return block;
  }
  std::size_t asked = 0;
};

// The block is exactly the JSON, a zero byte and the report as the command
// line writes it to a file, whatever the memory held before.
TEST(MemoryComparison, TheBlockHoldsTheReportAfterTheJson) {
  const std::string opening = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  const HeldFile second{"later.pos", bytes_of(later), later.size()};
  PatternMemory memory;
  char* const block = compare_held_files(held_first(opening), second, memory);
  ASSERT_NE(block, nullptr);
  const std::string written(block, memory.asked);
  std::free(block);
  const std::string::size_type end = written.find('\0');
  ASSERT_NE(end, std::string::npos) << "no zero byte after the JSON";
  EXPECT_NE(written.find(R"("status":0,"messages":"")"), std::string::npos);
  const std::string report =
      read_file(std::string(POSCOMPARE_GOLDEN_DIR) + "/examples.out");
  EXPECT_EQ(written.substr(end + 1), report);
  EXPECT_EQ(memory.asked, end + 1 + report.size());
  EXPECT_EQ(written,
            block_text(compare_held_files(held_first(opening), second)));
}

// Memory that runs out at the `fail_at`th thing the comparison makes (the
// result's stream, the report's, the messages', the first file's, the
// second's, the block), or a stream of the three whose writes fail. Each
// stream it makes counts itself out once closed.
class ScarceMemory final : public ComparisonMemory {
 public:
  explicit ScarceMemory(int fail_at, int failing_writes = 0)
      : fail_at_(fail_at), failing_writes_(failing_writes) {}
  std::FILE* open_stream(char** bytes, std::size_t* size) override {
    const int made = ++made_;
    if (made == fail_at_) return nullptr;
    return counted(made == failing_writes_
                       ? nullptr
                       : ComparisonMemory::open_stream(bytes, size),
                   "w");
  }
  std::FILE* open_source(MemorySource& source) override {
    return ++made_ == fail_at_
               ? nullptr
               : counted(ComparisonMemory::open_source(source), "r");
  }
  void* allocate(std::size_t size) override {
    return ++made_ == fail_at_ ? nullptr : ComparisonMemory::allocate(size);
  }
  int made() const { return made_; }
  // The streams made and not yet closed.
  int left_open() const { return left_open_; }

 private:
  struct Counted {
    std::FILE* inner;
    int* left_open;
  };

  // A stream over `inner` that counts itself out once closed. With no
  // `inner`, every read and write fails as a memory stream's does when its
  // memory runs out.
  std::FILE* counted(std::FILE* inner, const char* mode) {
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* bytes,
                        std::size_t size) -> ssize_t {
      std::FILE* file = static_cast<Counted*>(cookie)->inner;
      if (file == nullptr) {
        errno = ENOMEM;
        return -1;
      }
      const std::size_t got = std::fread(bytes, 1, size, file);
      return got == 0 && std::ferror(file) ? -1 : static_cast<ssize_t>(got);
    };
    functions.write = [](void* cookie, const char* bytes,
                         std::size_t size) -> ssize_t {
      std::FILE* file = static_cast<Counted*>(cookie)->inner;
      if (file == nullptr || std::fwrite(bytes, 1, size, file) != size) {
        errno = ENOMEM;
        return -1;
      }
      return static_cast<ssize_t>(size);
    };
    functions.close = [](void* cookie) -> int {
      const auto* stream = static_cast<Counted*>(cookie);
      --*stream->left_open;
      const int closed =
          stream->inner != nullptr ? std::fclose(stream->inner) : 0;
      delete stream;
      return closed;
    };
    auto* cookie = new Counted{inner, &left_open_};
    std::FILE* file = fopencookie(cookie, mode, functions);
    if (file == nullptr) std::abort();
    ++left_open_;
    return file;
  }

  int fail_at_;
  int failing_writes_;
  int made_ = 0;
  int left_open_ = 0;
};

// Whatever runs out, every stream made is closed.
TEST(MemoryComparison, MemoryThatRunsOutGivesNoBlock) {
  const std::string opening = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  ScarceMemory plenty(0);
  EXPECT_NE(block_text(compare_held_files(held_first(opening),
                                          held_second(later), plenty)),
            "");
  EXPECT_EQ(plenty.made(), 6);
  EXPECT_EQ(plenty.left_open(), 0);
  for (int fail_at = 1; fail_at <= 6; ++fail_at) {
    SCOPED_TRACE(fail_at);
    ScarceMemory memory(fail_at);
    EXPECT_EQ(block_text(compare_held_files(held_first(opening),
                                            held_second(later), memory)),
              "");
    EXPECT_EQ(memory.left_open(), 0);
  }
  // The result or the messages written only in part: a file cut short
  // has a message.
  for (int failing : {1, 3}) {
    SCOPED_TRACE(failing);
    ScarceMemory memory(0, failing);
    EXPECT_EQ(
        block_text(compare_held_files(
            held_first(opening), held_second(later.substr(0, 60)), memory)),
        "");
    EXPECT_EQ(memory.left_open(), 0);
  }
}

// The report that could not be written is the program's failure, as for
// its standard output: the result says so, with no report to save.
TEST(MemoryComparison, AReportThatCannotBeWrittenIsAFailure) {
  const std::string opening = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  ScarceMemory memory(0, 2);
  const std::string block = block_text(
      compare_held_files(held_first(opening), held_second(later), memory));
  EXPECT_NE(block.find("\"status\":1,\"messages\":\"poscompare: standard "
                       "output: Cannot allocate memory\\u000a\","
                       "\"reportSize\":0}\n"),
            std::string::npos)
      << block;
}

// How far each file was read, whole, ended early or failed midway, the
// first of them or the second, with the status and the messages that
// go with it.
TEST(MemoryComparison, SaysHowFarEachFileWasRead) {
  const std::string opening = encode_position(opening_position());
  const std::string later = encode_position(later_position());
  // A file's bytes, as many as `size` gives (npos: all of them), then its
  // end or, when it `fails`, a read error.
  struct File {
    std::size_t size;
    bool fails;
  };
  constexpr std::size_t kWhole = std::string::npos;
  struct Case {
    File first;
    File second;
    std::string end;
  };
  // The first file cut before Die 1, the second inside Last move; a read
  // that fails after Player 1's length byte, in either.
  const std::size_t before_die1 =
      item_start(opening_position(), field_of("Die 1"));
  const std::size_t in_last_move =
      item_start(later_position(), field_of("Last move")) + 1;
  const std::size_t in_player1 =
      item_start(later_position(), field_of("Player 1")) + 1;
  const std::string first_ends = "poscompare: a.pos: ends after " +
                                 std::to_string(before_die1) +
                                 R"( bytes, before \"Die 1\"\u000a)";
  const std::string first_fails =
      R"(poscompare: a.pos: Input/output error\u000a)";
  const std::string second_fails =
      R"(poscompare: b.pos: Input/output error\u000a)";
  const Case cases[] = {
      {{kWhole, false},
       {kWhole, false},
       R"("outcomes":["reading","reading"],"status":0,"messages":"",)"},
      {{before_die1, false},
       {kWhole, false},
       R"("outcomes":["ended","reading"],"status":1,"messages":")" +
           first_ends + "\","},
      {{kWhole, false},
       {in_last_move, false},
       R"("outcomes":["reading","ended"],"status":1,)"
       R"("messages":"poscompare: b.pos: ends after )" +
           std::to_string(in_last_move) +
           R"( bytes, in \"Last move\"\u000a",)"},
      {{in_player1, true},
       {kWhole, false},
       R"("outcomes":["failed","reading"],"status":1,"messages":")" +
           first_fails + "\","},
      {{kWhole, false},
       {in_player1, true},
       R"("outcomes":["reading","failed"],"status":1,"messages":")" +
           second_fails + "\","},
      {{before_die1, false},
       {in_player1, true},
       R"("outcomes":["ended","failed"],"status":1,"messages":")" + first_ends +
           second_fails + "\","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    const HeldFile first{"a.pos", bytes_of(opening),
                         std::min(c.first.size, opening.size()),
                         c.first.fails ? "Input/output error" : nullptr};
    const HeldFile second{"b.pos", bytes_of(later),
                          std::min(c.second.size, later.size()),
                          c.second.fails ? "Input/output error" : nullptr};
    const std::string end = json_end(json_of(first, second));
    EXPECT_EQ(end.substr(0, c.end.size()), c.end);
  }
}

// Names and texts from outside as a UTF-8 terminal shows them, then escaped
// for JSON: an escape character and a byte that is not UTF-8 each as its
// escape, with the backslash doubled, and UTF-8 letters as they are.
TEST(MemoryComparison, NamesAndTextsAreShownAsOnATerminal) {
  PositionFixture crafted = opening_position();
  counted_text(crafted, "Player 1") = "\x1b]0;Zo\xc3\xab\x07 \xff";
  const std::string first_bytes = encode_position(crafted);
  const std::string second_bytes = encode_position(later_position());
  const std::string json =
      json_of({"\x1b[2Jred\xff.pos", bytes_of(first_bytes), first_bytes.size()},
              {"Jos\xc3\xa9\x9b.pos", bytes_of(second_bytes),
               item_start(later_position(), field_of("Player 1")) + 1});
  EXPECT_EQ(json.substr(0, json.find('\n')),
            R"({"names":["\\e[2Jred\\xff.pos","Jos)"
            "\xc3\xa9"
            R"(\\x9b.pos"],)");
  EXPECT_NE(json.find(R"("label":"Player 1","point":-1,)"
                      R"("values":["\\e]0;Zo)"
                      "\xc3\xab"
                      R"(\\x07 \\xff",null]})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("messages":"poscompare: Jos)"
                      "\xc3\xa9"
                      R"(\\x9b.pos: )"),
            std::string::npos)
      << json;
}

// A name as the page's own sentences show it: the same JSON string that a
// comparison's result gives for a file of that name.
TEST(MemoryComparison, ANameIsShownAsTheResultNamesIt) {
  const std::string opening = encode_position(opening_position());
  const char* const names[] = {"later.pos", "b\\x1b.pos", "b\x1b.pos",
                               "r\xe2\x80\xaegnp.pos", "\"quoted\" \xff"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    char* shown = shown_json_string(name);
    ASSERT_NE(shown, nullptr);
    const std::string json = json_of({name, bytes_of(opening), opening.size()},
                                     held_second(opening));
    EXPECT_EQ(json.substr(0, json.find(',')),
              "{\"names\":[" + std::string(shown));
    std::free(shown);
  }
}

}  // namespace
