#include "report_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output_stream.h"
#include "position_file.h"
#include "test_fixtures.h"

namespace {

// The page's JSON for two files, the second of them, when `second_opened`
// is false, one that did not open.
std::string page_json(const std::string& first, const std::string& second,
                      bool second_opened = true) {
  Capture json_capture;
  Capture report_capture;
  Capture messages_capture;
  OutputStream json(json_capture.file(), "the result", TextDisplay::kAsStored);
  JsonReport rows(json);
  JsonComparison result;
  {
    OutputStream out(report_capture.file(), "standard output",
                     TextDisplay::kAsStored);
    OutputStream diagnostics(messages_capture.file(), "standard error",
                             TextDisplay::kEscaped);
    PositionReader first_reader("opening.pos", stream_of(first));
    PositionReader second_reader("later \"cut\".pos",
                                 second_opened ? stream_of(second) : nullptr,
                                 {}, second_opened ? nullptr : "No such file");
    result = run_json_comparison(first_reader, second_reader, out, diagnostics,
                                 rows);
  }
  const std::string messages = messages_capture.text();
  rows.finish(result.outcomes, result.status, messages.data(), messages.size(),
              report_capture.text().size());
  EXPECT_TRUE(json.close());
  return json_capture.text();
}

// The whole result of a comparison, one row a line: every kind of row and
// value, a value a file lacks, a file that ended, a message with quotes and
// a line feed, a name with quotes. Rewritten when POSCOMPARE_UPDATE_GOLDEN
// is set (review the difference before committing).
TEST(JsonReport, MatchesTheGolden) {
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

TEST(JsonReport, NoReportWhenAFileDidNotOpen) {
  EXPECT_EQ(page_json(encode_position(opening_position()), "", false),
            "{\"names\":[\"opening.pos\",\"later \\\"cut\\\".pos\"],\n"
            "\"rows\":[],\n"
            "\"outcomes\":[\"reading\",\"not opened\"],\"status\":1,"
            "\"messages\":\"poscompare: later \\\"cut\\\".pos: No such "
            "file\\u000a\",\"reportSize\":0}\n");
}

#ifndef _WIN32
// The JSON for two files under the names given, each read from `source`.
std::string json_of(const char* first_name, MemorySource& first_source,
                    const char* second_name, MemorySource& second_source) {
  Capture json_capture;
  Capture report_capture;
  Capture messages_capture;
  OutputStream json(json_capture.file(), "the result", TextDisplay::kAsStored);
  JsonReport rows(json);
  JsonComparison result;
  {
    OutputStream out(report_capture.file(), "standard output",
                     TextDisplay::kAsStored);
    OutputStream diagnostics(messages_capture.file(), "standard error",
                             TextDisplay::kEscaped);
    PositionReader first(first_name, stream_of(first_source));
    PositionReader second(second_name, stream_of(second_source));
    result = run_json_comparison(first, second, out, diagnostics, rows);
  }
  const std::string messages = messages_capture.text();
  rows.finish(result.outcomes, result.status, messages.data(), messages.size(),
              report_capture.text().size());
  EXPECT_TRUE(json.close());
  return json_capture.text();
}

// The object's last line, from the outcomes on.
std::string json_end(const std::string& json) {
  const std::size_t start = json.rfind("\"outcomes\"");
  return start == std::string::npos ? json : json.substr(start);
}
#endif

// How far each file was read, whole, ended early or failed midway, the
// first of them or the second, with the status and the messages that
// go with it.
TEST(JsonReport, SaysHowFarEachFileWasRead) {
#ifndef _WIN32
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
    const char* end;
  };
  const Case cases[] = {
      {{kWhole, false},
       {kWhole, false},
       R"("outcomes":["reading","reading"],"status":0,"messages":"",)"},
      {{60, false},
       {kWhole, false},
       R"("outcomes":["ended","reading"],"status":1,)"
       R"("messages":"poscompare: a.pos: ends after 60 bytes, before )"
       R"(\"Die 1\"\u000a",)"},
      {{kWhole, false},
       {60, false},
       R"("outcomes":["reading","ended"],"status":1,)"
       R"("messages":"poscompare: b.pos: ends after 60 bytes, in )"
       R"(\"Last move\"\u000a",)"},
      {{37, true},
       {kWhole, false},
       R"("outcomes":["failed","reading"],"status":1,)"
       R"("messages":"poscompare: a.pos: Input/output error\u000a",)"},
      {{kWhole, false},
       {37, true},
       R"("outcomes":["reading","failed"],"status":1,)"
       R"("messages":"poscompare: b.pos: Input/output error\u000a",)"},
      {{60, false},
       {37, true},
       R"("outcomes":["ended","failed"],"status":1,)"
       R"("messages":"poscompare: a.pos: ends after 60 bytes, before )"
       R"(\"Die 1\"\u000aposcompare: b.pos: Input/output error\u000a",)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    MemorySource first{opening.data(), std::min(c.first.size, opening.size()),
                       c.first.fails, EIO};
    MemorySource second{later.data(), std::min(c.second.size, later.size()),
                        c.second.fails, EIO};
    const std::string end = json_end(json_of("a.pos", first, "b.pos", second));
    EXPECT_EQ(end.substr(0, std::strlen(c.end)), c.end);
  }
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make, to fail a read";
#endif
}

// Names and texts from outside as a UTF-8 terminal shows them, then escaped
// for JSON: an escape character and a byte that is not UTF-8 each as its
// escape, with the backslash doubled, and UTF-8 letters as they are.
TEST(JsonReport, NamesAndTextsAreShownAsOnATerminal) {
#ifndef _WIN32
  PositionFixture crafted = opening_position();
  counted_text(crafted, "Player 1") = "\x1b]0;Zo\xc3\xab\x07 \xff";
  const std::string first_bytes = encode_position(crafted);
  const std::string second_bytes = encode_position(later_position());
  MemorySource first{first_bytes.data(), first_bytes.size()};
  MemorySource second{second_bytes.data(), 37};
  const std::string json =
      json_of("\x1b[2Jred\xff.pos", first, "Jos\xc3\xa9\x9b.pos", second);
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
#else
  GTEST_SKIP() << "needs a memory source, which Windows' C library cannot "
                  "make";
#endif
}

std::string json_string(const std::string& text, bool shown) {
  Capture capture;
  {
    OutputStream out(capture.file(), "the result", TextDisplay::kAsStored);
    OutputLine line(out);
    add_json_string(line, text.data(), text.size(), shown);
    line.write();
  }
  return capture.text();
}

TEST(JsonReport, StringsAreEscaped) {
  struct Case {
    std::string text;
    bool shown;
    const char* json;
  };
  const Case cases[] = {
      {"", false, R"("")"},
      {"say \"hi\" \\ there", false, R"("say \"hi\" \\ there")"},
      // The program's own text, a message: its line feed escaped.
      {"poscompare: a.pos: ends\n", false,
       R"("poscompare: a.pos: ends\u000a")"},
      {std::string("\x00\x01\t\r\x1b\x1f\x7f", 7), false,
       R"("\u0000\u0001\u0009\u000d\u001b\u001f\u007f")"},
      // Bytes of 0x80 and above as they are: the caller's text is UTF-8.
      {"Zo\xc3\xab \xe2\x80\xa8", false, "\"Zo\xc3\xab \xe2\x80\xa8\""},
      // A text from a file, shown first: its escapes' backslashes, and a
      // backslash it held, doubled again.
      {"a\\b", true, R"("a\\\\b")"},
      {"\"quoted\"", true, R"("\"quoted\"")"},
      {std::string("\x1b[2J\t\n\x00\x7f", 8), true,
       R"("\\e[2J\\t\\n\\x00\\x7f")"},
      // Not UTF-8: a lone continuation byte, a cut sequence, an overlong
      // form, a surrogate; a C1 control and a bidi override.
      {"\x80 \xc3( \xc0\xaf \xed\xa0\x80", true,
       R"("\\x80 \\xc3( \\xc0\\xaf \\xed\\xa0\\x80")"},
      {"\xc2\x9b \xe2\x80\xae", true, R"("\\xc2\\x9b \\xe2\\x80\\xae")"},
      // Valid UTF-8 stays, a line separator too, which JSON allows.
      {"Jos\xc3\xa9 \xe5\xb1\x80 \xe2\x80\xa8", true,
       "\"Jos\xc3\xa9 \xe5\xb1\x80 \xe2\x80\xa8\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(json_string(c.text, c.shown), c.json);
  }
}

// Whatever a byte a text holds, its JSON string ends at its own last
// quote, and holds no byte below 0x20 and no quote unescaped.
TEST(JsonReport, NoByteOfATextEndsItsString) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    for (const bool shown : {false, true}) {
      SCOPED_TRACE(byte);
      const std::string json = json_string(text, shown);
      ASSERT_GE(json.size(), 3u);
      EXPECT_EQ(json.front(), '"');
      std::size_t i = 1;
      while (i + 1 < json.size()) {
        const auto c = static_cast<unsigned char>(json[i]);
        EXPECT_GE(c, 0x20);
        EXPECT_NE(c, '"');
        // An escape: \u and four hex digits, or a character.
        i += c != '\\' ? 1u : json[i + 1] == 'u' ? 6u : 2u;
      }
      EXPECT_EQ(i, json.size() - 1);
      EXPECT_EQ(json.back(), '"');
    }
  }
}

}  // namespace
