// What differs between the systems the program runs on: how it gets its
// arguments, how it opens a file by name, what it knows of a terminal, and
// how it finds the system's reason for a failure. One implementation a
// system: platform_posix.cpp (Linux, other POSIX systems and emscripten) and
// platform_windows.cpp.
#ifndef POSCOMPARE_PLATFORM_H_
#define POSCOMPARE_PLATFORM_H_

#include <cerrno>
#include <cstddef>
#include <cstdio>

// Why a call into the C library failed. `errno_value` is errno. Windows'
// C library maps the system's error codes onto a few errno values ("Invalid
// argument" for a pipe with no reader, a read error and a full disk alike);
// `system_code` keeps the code the system itself gave, where there was one.
struct SystemError {
  int errno_value = 0;
  unsigned long system_code = 0;  // 0: none, or not a Windows system
};

#ifdef _WIN32
// The code the C library kept of the system's last error (_doserrno).
void clear_system_code();
unsigned long system_code();
#else
inline void clear_system_code() {}
inline unsigned long system_code() { return 0; }
#endif

// Clears what saved_system_error() returns, just before a call whose
// failure may need explaining. In line: every read and write asks it.
inline void clear_system_error() {
  errno = 0;
  clear_system_code();
}
// Why the call just made failed, read at once, before another call can
// change it.
inline SystemError saved_system_error() {
  return SystemError{errno, system_code()};
}

// A reason for a failure, as the system words it.
struct SystemReason {
  char text[512];
};
// The system's reason for `error`, or `fallback` when it gave none.
SystemReason describe(const SystemError& error, const char* fallback);

// Opens the file `name` (UTF-8) for binary reading; null, with the reason in
// saved_system_error(), when it cannot be.
std::FILE* open_for_reading(const char* name);

// Whether `stream` goes to a terminal (on Windows, a console).
bool is_terminal(std::FILE* stream);
// Whether a terminal shows text as UTF-8. Elsewhere it is told by the
// locale in the environment (LC_ALL, else LC_CTYPE, else LANG), as terminal
// programs decide it, and not through the C library, whose static build
// cannot load a locale; the Windows console is set to UTF-8 by the program.
bool terminal_shows_utf8();

// Room for the longest line the program writes in one call: the longest
// report line, and a message that names a file by a long path. A
// terminal's stream has a buffer of this size, so that a line goes to it
// in one write.
constexpr std::size_t kLineCapacity = std::size_t{16} * 1024;

// The program's arguments in UTF-8 whatever the system gives, and the
// terminal made ready for the program's output, for as long as it lives.
class CommandLine {
 public:
  CommandLine(int argc, char** argv);
  // Windows' gives the console its code page back.
  ~CommandLine();  // NOLINT(performance-trivially-destructible)
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // False when the arguments could not be had in UTF-8.
  bool ok() const { return argv_ != nullptr; }
  int count() const { return argc_; }
  const char* argument(int index) const { return argv_[index]; }
  // Whether standard output and standard error go to a terminal, as
  // is_terminal() found once at the start.
  bool output_on_terminal() const { return output_on_terminal_; }
  bool errors_on_terminal() const { return errors_on_terminal_; }

 private:
  int argc_ = 0;
  char** argv_ = nullptr;
  bool output_on_terminal_ = is_terminal(stdout);
  bool errors_on_terminal_ = is_terminal(stderr);
#ifdef _WIN32
  bool owned_ = false;              // argv_ and its strings were allocated here
  unsigned console_code_page_ = 0;  // to give back to the console, or 0
#else
  // Standard output's on a terminal; it must be closed before this goes.
  char terminal_buffer_[kLineCapacity];
#endif
};

#endif  // POSCOMPARE_PLATFORM_H_
