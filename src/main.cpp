// poscompare FIRST SECOND: shows two backgammon position files side by side.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compare_report.h"
#include "output_stream.h"
#include "position_file.h"

namespace {

constexpr int kExitComplete = 0;  // both files complete, the report written
constexpr int kExitTrouble = 1;   // a file or the output failed
constexpr int kExitUsage = -1;    // not two arguments

// The program proper, which the entry point below calls with arguments in
// UTF-8.
int run_poscompare(int argc, char** argv);
}  // namespace

// What differs between systems stays in this one place.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

namespace {

// The console shows a character cut across two writes as two U+FFFD.
constexpr bool kConsoleTakesWholeCharacters = true;
constexpr std::size_t kConsoleBufferSize = 1 << 16;
static_assert(kLineCapacity <= kConsoleBufferSize,
              "a line goes to the console in one piece");

// A console, not just any character device: _isatty() says yes to NUL too.
bool is_terminal(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(
             reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
             &mode) != 0;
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
    errno = EINVAL;
    return nullptr;
  }
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, length);
  std::FILE* file = _wfopen(wide, L"rb");
  std::free(wide);
  return file;
}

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

// Linked with -municode: the arguments come in UTF-16, whatever the code page.
int wmain(int argc, wchar_t** wide_argv) {
  char** argv = static_cast<char**>(
      std::calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
  bool converted = argv != nullptr;
  for (int i = 0; converted && i < argc; ++i) {
    argv[i] = utf8_from_wide(wide_argv[i]);
    converted = argv[i] != nullptr;
  }
  if (!converted) {
    std::fputs("poscompare: arguments: Not enough memory\n", stderr);
    return kExitTrouble;
  }
  // Files and pipes get the bytes as they are. A console shows UTF-8 only
  // when told to, and only if it gets whole characters: the C library's
  // text mode there takes each byte for a character of its own, and an
  // unbuffered stream writes byte by byte. A buffer larger than any one
  // write, flushed after each, keeps every character whole.
  const UINT console_code_page = GetConsoleOutputCP();
  bool console = false;
  for (std::FILE* stream : {stdout, stderr}) {
    if (!is_terminal(stream)) continue;
    console = true;
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, kConsoleBufferSize);
  }
  if (console) SetConsoleOutputCP(CP_UTF8);
  const int status = run_poscompare(argc, argv);
  if (console) {
    (void)std::fflush(stderr);  // while the console still takes UTF-8
    SetConsoleOutputCP(console_code_page);
  }
  for (int i = 0; i < argc; ++i) std::free(argv[i]);
  std::free(argv);
  return status;
}
#else
#include <unistd.h>

namespace {

constexpr bool kConsoleTakesWholeCharacters = false;

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

}  // namespace

int main(int argc, char** argv) { return run_poscompare(argc, argv); }
#endif

namespace {

// Standard output and standard error, with what the platform says of them.
OutputStream output_for(std::FILE* stream, const char* name) {
  const bool terminal = is_terminal(stream);
  return OutputStream(stream, name,
                      terminal ? TextDisplay::kEscaped : TextDisplay::kAsStored,
                      terminal && kConsoleTakesWholeCharacters);
}

PositionReader open_position_file(const char* name) {
  std::FILE* file = open_for_reading(name);
  const int open_error = file == nullptr ? errno : 0;
  return PositionReader(name, file, open_error);
}

void write_usage(OutputStream& out, const char* program) {
  OutputLine line(out);
  line.add("Usage: ");
  line.add_shown(program);
  line.add(" <filename.pos> <filename.pos>");
  line.write();
}

int run_poscompare(int argc, char** argv) {
  OutputStream out = output_for(stdout, "standard output");
  OutputStream diagnostics = output_for(stderr, "standard error");
  if (argc != 3) {
    // Linux hands an exec with no arguments at all an empty argv[0].
    const bool named = argc > 0 && argv[0][0] != '\0';
    write_usage(out, named ? argv[0] : "poscompare");
    close_output(out, diagnostics);
    return kExitUsage;
  }
  PositionReader first = open_position_file(argv[1]);
  PositionReader second = open_position_file(argv[2]);
  const bool complete = compare_position_files(out, diagnostics, first, second);
  first.close();
  second.close();
  const bool written = close_output(out, diagnostics);
  return complete && written ? kExitComplete : kExitTrouble;
}

}  // namespace
