#include "report_json.h"

#include <gtest/gtest.h>

#include <string>

#include "output_stream.h"
#include "test_fixtures.h"

namespace {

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
