// The platform on Windows, built with MinGW-w64 against the system's own C
// library (msvcrt.dll).
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform.h"

namespace {

// The console shows a character cut across two writes as two U+FFFD; a
// buffer larger than any one write, flushed after each, keeps them whole.
constexpr std::size_t kConsoleBufferSize = std::size_t{1} << 16;
static_assert(kLineCapacity <= kConsoleBufferSize,
              "a line goes to the console in one piece");

void copy_text(char (&to)[sizeof SystemReason::text], const char* from) {
  std::size_t length = std::strlen(from);
  if (length >= sizeof to) length = sizeof to - 1;
  std::memcpy(to, from, length);
  to[length] = '\0';
}

// The UTF-8 form of `wide`, allocated; null when there is no memory.
char* utf8_from_wide(const wchar_t* wide) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  char* utf8 = size > 0
                   ? static_cast<char*>(std::malloc(static_cast<size_t>(size)))
                   : nullptr;
  if (utf8 != nullptr)
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, size, nullptr, nullptr);
  return utf8;
}

}  // namespace

// The C library's own parse of the command line, in UTF-16, as wmain would
// get it.
struct PosStartupInfo {
  int new_mode;  // cppcheck-suppress unusedStructMember
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env,
                              int expand_wildcards, PosStartupInfo* info);

void clear_system_code() { _doserrno = 0; }

unsigned long system_code() { return static_cast<unsigned long>(_doserrno); }

SystemReason describe(const SystemError& error, const char* fallback) {
  SystemReason reason;
  wchar_t wide[256];
  const DWORD length =
      error.system_code == 0
          ? 0
          : FormatMessageW(
                FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                nullptr, static_cast<DWORD>(error.system_code), 0, wide,
                sizeof wide / sizeof wide[0], nullptr);
  if (length > 0) {
    // The system's texts end in a line break, and some in a full stop too.
    DWORD end = length;
    while (end > 0 && (wide[end - 1] == L'\r' || wide[end - 1] == L'\n' ||
                       wide[end - 1] == L' ' || wide[end - 1] == L'.'))
      --end;
    wide[end] = L'\0';
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, reason.text,
                            sizeof reason.text, nullptr, nullptr) > 0 &&
        reason.text[0] != '\0')
      return reason;
  }
  copy_text(reason.text, error.errno_value != 0
                             ? std::strerror(error.errno_value)
                             : fallback);
  return reason;
}

// Windows names files in UTF-16; the narrow functions would go through the
// ANSI code page, which cannot name every file.
std::FILE* open_for_reading(const char* name) {
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
  wchar_t* wide = length > 0
                      ? static_cast<wchar_t*>(std::malloc(
                            sizeof(wchar_t) * static_cast<size_t>(length)))
                      : nullptr;
  if (wide == nullptr) {
    clear_system_error();
    errno = EINVAL;
    return nullptr;
  }
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, length);
  clear_system_error();
  std::FILE* file = _wfopen(wide, L"rb");
  // errno says well why a file does not open (no such file, no permission),
  // in the words the manual and every other system use; but the C library
  // says "Permission denied" for a folder too, which every other system
  // calls a folder.
  if (file == nullptr) {
    const int error = errno;
    const DWORD attributes = GetFileAttributesW(wide);
    const bool folder = error == EACCES &&
                        attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    errno = folder ? EISDIR : error;
    _doserrno = 0;
  }
  std::free(wide);
  return file;
}

// A console, not just any character device: _isatty() says yes to NUL too.
bool is_terminal(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(
             reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
             &mode) != 0;
}

// The program sets the console to UTF-8 for as long as it runs.
bool terminal_shows_utf8() { return true; }

// cppcheck reads this file without _WIN32 too, and then looks for the
// members of the other systems.
// cppcheck-suppress uninitMemberVar
CommandLine::CommandLine(int /*argc*/, char** /*argv*/) {
  int argc = 0;
  wchar_t** wide_argv = nullptr;
  wchar_t** environment = nullptr;
  PosStartupInfo info{0};
  if (__wgetmainargs(&argc, &wide_argv, &environment, 0, &info) != 0 ||
      wide_argv == nullptr)
    return;
  char** argv = static_cast<char**>(
      std::calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
  bool converted = argv != nullptr;
  for (int i = 0; converted && i < argc; ++i) {
    argv[i] = utf8_from_wide(wide_argv[i]);
    converted = argv[i] != nullptr;
  }
  if (!converted) {
    for (int i = 0; argv != nullptr && i < argc; ++i) std::free(argv[i]);
    std::free(argv);
    return;
  }
  argc_ = argc;
  argv_ = argv;
  owned_ = true;
  // Files and pipes get the C library's text mode, which writes each line
  // feed as CR LF. A console shows UTF-8 only when told to, and only if it
  // gets whole characters: text mode there takes each byte for a character
  // of its own, and an unbuffered stream writes byte by byte.
  for (std::FILE* stream : {stdout, stderr}) {
    if (stream == stdout ? !output_on_terminal_ : !errors_on_terminal_)
      continue;
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, kConsoleBufferSize);
  }
  if (output_on_terminal_ || errors_on_terminal_) {
    console_code_page_ = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
}

CommandLine::~CommandLine() {
  if (console_code_page_ != 0) {
    (void)std::fflush(stderr);  // while the console still takes UTF-8
    SetConsoleOutputCP(console_code_page_);
  }
  if (!owned_) return;
  for (int i = 0; i < argc_; ++i) std::free(argv_[i]);
  std::free(argv_);
}
