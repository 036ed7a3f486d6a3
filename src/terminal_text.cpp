#include "terminal_text.h"

#include <cstring>

namespace {

void add_hex_escape(ShownCharacter& shown, unsigned char byte) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  shown.chars[shown.length++] = '\\';
  shown.chars[shown.length++] = 'x';
  shown.chars[shown.length++] = kHexDigits[byte >> 4];
  shown.chars[shown.length++] = kHexDigits[byte & 0xf];
}

void add_escape(ShownCharacter& shown, char letter) {
  shown.chars[shown.length++] = '\\';
  shown.chars[shown.length++] = letter;
}

// The length of the UTF-8 sequence that `text` starts with, or 0 when it
// does not start with a valid one (a stray continuation byte, an overlong
// form, a surrogate, a code point beyond U+10FFFF, or a cut sequence).
std::size_t utf8_sequence_length(const unsigned char* text,
                                 std::size_t available) {
  const unsigned char lead = text[0];
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (available < length || text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (text[i] < 0x80 || text[i] > 0xbf) return 0;
  return length;
}

unsigned long decode_utf8(const unsigned char* text, std::size_t length) {
  unsigned long code_point = text[0] & (0x7fU >> length);
  for (std::size_t i = 1; i < length; ++i)
    code_point = (code_point << 6) | (text[i] & 0x3fU);
  return code_point;
}

// C1 controls, and Unicode's Bidi_Control characters, which reorder the
// text around them.
bool acts_on_terminal(unsigned long code_point) {
  return (code_point >= 0x80 && code_point <= 0x9f) || code_point == 0x061c ||
         code_point == 0x200e || code_point == 0x200f ||
         (code_point >= 0x202a && code_point <= 0x202e) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

}  // namespace

bool names_utf8(const char* locale) {
  // The character set follows the dot, or is the whole name without one,
  // as macOS sets LC_CTYPE=UTF-8.
  const char* dot = std::strchr(locale, '.');
  const char* codeset = dot != nullptr ? dot + 1 : locale;
  // Up to the modifier, in lowercase; no longer than "utf-8".
  char name[sizeof "utf-8"] = {};
  std::size_t length = 0;
  for (; *codeset != '\0' && *codeset != '@'; ++codeset) {
    if (length == sizeof name - 1) return false;
    const char c = *codeset;
    name[length++] =
        c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::strcmp(name, "utf-8") == 0 || std::strcmp(name, "utf8") == 0;
}

ShownCharacter shown_character(const unsigned char* text, std::size_t available,
                               TerminalCharset charset) {
  ShownCharacter shown;
  const unsigned char byte = text[0];
  shown.consumed = 1;
  if (byte < 0x80) {
    switch (byte) {
      case '\t':
        add_escape(shown, 't');
        break;
      case '\n':
        add_escape(shown, 'n');
        break;
      case '\r':
        add_escape(shown, 'r');
        break;
      case 0x1b:
        add_escape(shown, 'e');
        break;
      case '\\':
        add_escape(shown, '\\');
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          add_hex_escape(shown, byte);
        } else {
          shown.chars[shown.length++] = static_cast<char>(byte);
        }
    }
    return shown;
  }
  const std::size_t length = charset == TerminalCharset::kUtf8
                                 ? utf8_sequence_length(text, available)
                                 : 0;
  if (length == 0) {
    add_hex_escape(shown, byte);
    return shown;
  }
  const bool harmful = acts_on_terminal(decode_utf8(text, length));
  for (std::size_t i = 0; i < length; ++i) {
    if (harmful) {
      add_hex_escape(shown, text[i]);
    } else {
      shown.chars[shown.length++] = static_cast<char>(text[i]);
    }
  }
  shown.consumed = length;
  return shown;
}
