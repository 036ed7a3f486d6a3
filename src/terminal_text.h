// How text from outside the program (the texts of a file, file names, the
// program's own name) is shown on a terminal, so that none of it can act on
// the terminal: control characters, escape sequences and characters that
// reorder the text around them show as escapes, valid UTF-8 text as it is
// on a terminal that takes UTF-8. On any other terminal every byte of 0x80
// and above shows as an escape: in an 8-bit character set some of them are
// controls (0x9B is CSI), and UTF-8 letters are made of them.
#ifndef POSCOMPARE_TERMINAL_TEXT_H_
#define POSCOMPARE_TERMINAL_TEXT_H_

#include <cstddef>

// A byte shows as at most four characters: "\xHH".
constexpr std::size_t kMaxShownBytesPerByte = 4;
// A character is at most four bytes of UTF-8.
constexpr std::size_t kMaxShownCharacterSize = 4 * kMaxShownBytesPerByte;

// The character set a terminal shows text in.
enum class TerminalCharset {
  kUtf8,
  kOther,  // an 8-bit set, or plain ASCII: only printable ASCII is safe
};

// Whether a locale name (a value of LC_ALL, LC_CTYPE or LANG) names UTF-8
// as its character set, which follows a dot or is the whole name, up to
// any modifier: "UTF-8", "C.UTF-8", "en_US.utf8", "sr_RS.UTF-8@latin", in
// any case. "C", "POSIX", "en_US", an empty name and any other character
// set do not.
bool names_utf8(const char* locale);

// How one character from the front of a text shows on a terminal.
struct ShownCharacter {
  char chars[kMaxShownCharacterSize];
  std::size_t length = 0;    // of chars
  std::size_t consumed = 0;  // bytes of the text it stands for, at least 1
};

// The first character of the `available` bytes at `text` (at least one),
// as a terminal should show it:
//   tab, line feed, carriage return, ESC, backslash   \t \n \r \e and a
//                                                     doubled backslash
//   other C0 controls, DEL, bytes that are not UTF-8  \xHH
//   C1 controls and Unicode's bidi controls           \xHH for each byte
//   any other character                               as it is
// and, on a terminal whose charset is not UTF-8, every byte of 0x80 and
// above as \xHH, each a character of its own.
ShownCharacter shown_character(
    const unsigned char* text, std::size_t available,
    TerminalCharset charset = TerminalCharset::kUtf8);

// The `size` bytes at `text` as a terminal should show them: hands `take`
// each character's ShownCharacter, in order. The one loop over a text that
// every writer of shown text goes through.
template <typename Take>
void show_text(const char* text, std::size_t size, TerminalCharset charset,
               Take&& take) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (size > 0) {
    const ShownCharacter shown = shown_character(bytes, size, charset);
    take(shown);
    bytes += shown.consumed;
    size -= shown.consumed;
  }
}

#endif  // POSCOMPARE_TERMINAL_TEXT_H_
