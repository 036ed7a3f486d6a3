// poscompare FIRST SECOND: shows two backgammon position files side by side.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compare_report.h"
#include "position_file.h"

namespace {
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
  // unbuffered stream writes byte by byte.
  const UINT console_code_page = GetConsoleOutputCP();
  bool console = false;
  for (std::FILE* stream : {stdout, stderr}) {
    if (!is_terminal(stream)) continue;
    console = true;
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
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

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

}  // namespace

int main(int argc, char** argv) { return run_poscompare(argc, argv); }
#endif

namespace {

TextDisplay display_for(std::FILE* stream) {
  return is_terminal(stream) ? TextDisplay::kEscaped : TextDisplay::kAsStored;
}

std::FILE* open_position_file(const char* name, OutputStream& diagnostics) {
  std::FILE* file = open_for_reading(name);
  if (file == nullptr) {
    const int saved_errno = errno;
    write_problem(diagnostics, name, std::strerror(saved_errno));
  }
  return file;
}

int run_poscompare(int argc, char** argv) {
  OutputStream out{stdout, display_for(stdout)};
  OutputStream diagnostics{stderr, display_for(stderr)};
  int status = kExitTrouble;
  if (argc != 3) {
    // Linux hands an exec with no arguments at all an empty argv[0].
    const bool named = argc > 0 && argv[0][0] != '\0';
    write_usage(out, named ? argv[0] : "poscompare");
    status = kExitUsage;
  } else {
    std::FILE* first = open_position_file(argv[1], diagnostics);
    std::FILE* second = open_position_file(argv[2], diagnostics);
    // The streams hold the files' buffers, so they outlive the files.
    PositionStream first_stream;
    PositionStream second_stream;
    if (first != nullptr && second != nullptr) {
      start_position_stream(first_stream, first);
      start_position_stream(second_stream, second);
      status = write_compare_report(out, diagnostics, {argv[1], &first_stream},
                                    {argv[2], &second_stream});
    }
    if (first != nullptr) (void)std::fclose(first);
    if (second != nullptr) (void)std::fclose(second);
  }
  if (!close_output(out, diagnostics, "standard output") &&
      status == kExitComplete)
    status = kExitTrouble;
  return status;
}

}  // namespace
