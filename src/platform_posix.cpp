// The platform on POSIX systems: Linux, the BSDs, macOS, and emscripten's
// emulation of them in the browser.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform.h"
#include "terminal_text.h"

SystemReason describe(const SystemError& error, const char* fallback) {
  SystemReason reason;
  const char* text =
      error.errno_value != 0 ? std::strerror(error.errno_value) : fallback;
  std::size_t length = std::strlen(text);
  if (length >= sizeof reason.text) length = sizeof reason.text - 1;
  std::memcpy(reason.text, text, length);
  reason.text[length] = '\0';
  return reason;
}

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

// The first of these that is set and not empty decides; none at all is the
// C locale, whose character set is ASCII.
bool terminal_shows_utf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* locale = std::getenv(variable);
    if (locale != nullptr && locale[0] != '\0') return names_utf8(locale);
  }
  return false;
}

// The arguments are bytes already, as the user's locale spelled them. A
// terminal's stream is line-buffered in a buffer of the C library's size
// for the device (1 KiB on Linux), which writes a longer line in pieces;
// with room for the longest line, each line is one write, as on the
// Windows console. The C library takes the size only with a buffer.
CommandLine::CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {
  if (output_on_terminal_)
    (void)std::setvbuf(stdout, terminal_buffer_, _IOLBF,
                       sizeof terminal_buffer_);
}

// The program closes standard output before this goes, so nothing is left
// in the buffer.
CommandLine::~CommandLine() = default;
