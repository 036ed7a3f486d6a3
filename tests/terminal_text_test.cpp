#include "terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character of `text` as a terminal is shown it.
std::string shown_for_terminal(
    const std::string& text, TerminalCharset charset = TerminalCharset::kUtf8) {
  std::string shown;
  std::size_t consumed = 0;
  show_text(text.data(), text.size(), charset,
            [&](const ShownCharacter& character) {
              EXPECT_GE(character.consumed, 1u);
              EXPECT_LE(character.length, sizeof character.chars);
              consumed += character.consumed;
              EXPECT_LE(consumed, text.size());
              shown.append(character.chars, character.length);
            });
  EXPECT_EQ(consumed, text.size());
  return shown;
}

TEST(TerminalText, ShowsHarmlessTextAsItIsAndEscapesTheRest) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"plain Alice 8/5 6/5", "plain Alice 8/5 6/5"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b[2J\x1b[H", "\\e[2J\\e[H"},
      {"\x1b]0;title\x07", "\\e]0;title\\x07"},
      {std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      {" ~", " ~"},  // the ends of printable ASCII
      {"back\\slash \\x41", "back\\\\slash \\\\x41"},
      // Letters, CJK and emoji in UTF-8.
      {"Jos\xc3\xa9 Zo\xc3\xab", "Jos\xc3\xa9 Zo\xc3\xab"},
      {"\xe5\xb1\x80\xe9\x9d\xa2 \xf0\x9f\x8e\xb2",
       "\xe5\xb1\x80\xe9\x9d\xa2 \xf0\x9f\x8e\xb2"},
      // C1 controls, U+0080 to U+009F, and their neighbours.
      {"\xc2\x80\xc2\x9b[2J\xc2\x9f", "\\xc2\\x80\\xc2\\x9b[2J\\xc2\\x9f"},
      {"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},  // U+00A0, U+00BF
      // Unicode's Bidi_Control characters, each, and their neighbours.
      {"\xd8\x9c", "\\xd8\\x9c"},                // U+061C
      {"\xd8\x9b\xd8\x9d", "\xd8\x9b\xd8\x9d"},  // U+061B, U+061D
      {"\xe2\x80\x8e\xe2\x80\x8f",               // U+200E, U+200F
       "\\xe2\\x80\\x8e\\xe2\\x80\\x8f"},
      {"\xe2\x80\x8d\xe2\x80\x90",
       "\xe2\x80\x8d\xe2\x80\x90"},  // U+200D, U+2010
      {"a\xe2\x80\xaa"
       "b\xe2\x80\xae",  // U+202A, U+202E
       "a\\xe2\\x80\\xaab\\xe2\\x80\\xae"},
      {"\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",  // U+202B to U+202D
       "\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
      {"\xe2\x80\xa9\xe2\x80\xaf",
       "\xe2\x80\xa9\xe2\x80\xaf"},  // U+2029, U+202F
      {"\xe2\x81\xa6\xe2\x81\xa9",   // U+2066, U+2069
       "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
      {"\xe2\x81\xa7\xe2\x81\xa8",  // U+2067, U+2068
       "\\xe2\\x81\\xa7\\xe2\\x81\\xa8"},
      {"\xe2\x81\xa5\xe2\x81\xaa",
       "\xe2\x81\xa5\xe2\x81\xaa"},  // U+2065, U+206A
      // The ends of each length of UTF-8.
      {"\xdf\xbf", "\xdf\xbf"},                  // U+07FF
      {"\xe0\xa0\x80", "\xe0\xa0\x80"},          // U+0800
      {"\xed\x9f\xbf", "\xed\x9f\xbf"},          // U+D7FF
      {"\xee\x80\x80", "\xee\x80\x80"},          // U+E000
      {"\xef\xbf\xbf", "\xef\xbf\xbf"},          // U+FFFF
      {"\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},  // U+10000
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},  // U+10FFFF
      // Bytes that are not UTF-8, each shown as a byte of its own.
      {"\xff\xfe", "\\xff\\xfe"},
      {"\x80 \xbf", "\\x80 \\xbf"},  // continuation bytes alone
      {"\x80\x80\x80\x80", "\\x80\\x80\\x80\\x80"},
      {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},  // no lead above F4
      {"\xc0\xaf\xc1\xbf", "\\xc0\\xaf\\xc1\\xbf"},  // overlong
      {"\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},           // overlong
      {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},  // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xc5\x7f", "\\xc5\\x7f"},                    // second byte too low
      {"\xc8\xc0", "\\xc8\\xc0"},                    // second byte too high
      {"\xe4\xb8\x41", "\\xe4\\xb8A"},               // bad third byte
      {"\xe4\xb8\x7f", "\\xe4\\xb8\\x7f"},
      {"\xe4\xb8\xc0", "\\xe4\\xb8\\xc0"},
      {"\xf0\x9f\x8e\x41", "\\xf0\\x9f\\x8eA"},  // bad fourth byte
      {"\xf0\x9f\x8e\xc0", "\\xf0\\x9f\\x8e\\xc0"},
      {"\xc3", "\\xc3"},  // cut at the end of the text
      {"\xc3(", "\\xc3("},
      {"\xe5\xb1", "\\xe5\\xb1"},
      {"\xf0\x9f\x8e", "\\xf0\\x9f\\x8e"},
      {"-", "-"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_for_terminal(c.stored), c.shown);
  }
}

// On a terminal that is not UTF-8 only printable ASCII shows as it is: in
// an 8-bit set such as Latin-1, 0x9B is CSI, and UTF-8 letters hold it.
TEST(TerminalText, OnlyAsciiShowsOnATerminalThatIsNotUtf8) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"plain Alice 8/5 6/5 ~", "plain Alice 8/5 6/5 ~"},
      {"a\tb\x1b[2J\\", "a\\tb\\e[2J\\\\"},
      {std::string("\x00\x7f", 2), "\\x00\\x7f"},
      // U+00DB, a letter whose second byte is CSI in Latin-1: "\xc3\x9b2J"
      // would clear the screen there.
      {"\xc3\x9b"
       "2J\xc3\x9b"
       "31m",
       "\\xc3\\x9b2J\\xc3\\x9b31m"},
      {"\xc3\x80\xc3\x96\xc3\x9c", "\\xc3\\x80\\xc3\\x96\\xc3\\x9c"},
      {"\x80\x9f\xa0\xff", "\\x80\\x9f\\xa0\\xff"},
      {"\xe5\xb1\x80", "\\xe5\\xb1\\x80"},
      {"\xc2\x9b", "\\xc2\\x9b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_for_terminal(c.stored, TerminalCharset::kOther), c.shown);
  }
}

TEST(TerminalText, LocaleNamesThatNameUtf8) {
  struct Case {
    const char* locale;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", true},
      {"en_US.UTF-8", true},
      {"en_US.utf8", true},
      {"de_DE.Utf-8@euro", true},
      {"sr_RS.UTF8@latin", true},
      {".utf-8", true},
      {"UTF-8", true},  // as macOS sets LC_CTYPE
      {"utf8", true},
      {"Utf-8@euro", true},
      {"C", false},
      {"POSIX", false},
      {"", false},
      {"en_US", false},  // ISO-8859-1 by default
      {"de_DE@euro", false},
      {"en_US.ISO-8859-1", false},
      {"ja_JP.eucJP", false},
      {"en_US.UTF-16", false},
      {"en_US.UTF-8x", false},
      {"en_US.UTF", false},
      {"en_US.", false},
      {"en_US.utf-8.utf-8", false},
      {"en_US@UTF-8", false},
      {"UTF-16", false},
      {"@UTF-8", false},
      // A byte of 0x80 and above is part of the name, and names that sort
      // after "utf-8" or "utf8" are other names.
      {"x.utf-8\xc3\xa9", false},
      {"x.utf88", false},
      {"x.utf_8", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_utf8(c.locale), c.utf8) << c.locale;
  }
}

}  // namespace
