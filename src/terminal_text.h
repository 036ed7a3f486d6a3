// How text from outside the program (the texts of a file, file names, the
// program's own name) is shown on a terminal, so that none of it can act on
// the terminal: control characters, escape sequences and characters that
// reorder the text around them show as escapes, valid UTF-8 text as it is.
#ifndef POSCOMPARE_TERMINAL_TEXT_H_
#define POSCOMPARE_TERMINAL_TEXT_H_

#include <cstddef>

// A byte shows as at most four characters: "\xHH".
constexpr std::size_t kMaxShownBytesPerByte = 4;
// A character is at most four bytes of UTF-8.
constexpr std::size_t kMaxShownCharacterSize = 4 * kMaxShownBytesPerByte;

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
ShownCharacter shown_character(const unsigned char* text,
                               std::size_t available);

#endif  // POSCOMPARE_TERMINAL_TEXT_H_
