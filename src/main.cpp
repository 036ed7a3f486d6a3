// poscompare FIRST SECOND: shows two backgammon position files side by side.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compare_report.h"
#include "position_file.h"

// What differs between systems stays in this one place.
#ifdef _WIN32
#include <io.h>

namespace {

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

}  // namespace
#else
#include <unistd.h>

namespace {

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

}  // namespace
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

}  // namespace

int main(int argc, char** argv) {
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
