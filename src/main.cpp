// poscompare FIRST SECOND: shows two backgammon position files side by side.
#include <cstdio>

#include "output_stream.h"
#include "platform.h"
#include "run_comparison.h"

namespace {

// Standard output and standard error, shown as the stream they go to needs.
// The environment chooses only how a terminal shows text. Each write to a
// terminal is flushed at once: a line longer than a line's room goes out in
// pieces that end on whole escapes and characters, and the stream's buffer,
// filling across two of them, would cut one elsewhere.
OutputStream output_for(std::FILE* stream, const char* name, bool terminal) {
  if (!terminal)
    return OutputStream(stream, name, TextDisplay::kAsStored,
                        FileCloser::kProcess);
  return OutputStream(stream, name,
                      terminal_shows_utf8() ? TextDisplay::kEscaped
                                            : TextDisplay::kEscapedAscii,
                      FileCloser::kProcess, /*flush_each_write=*/true);
}

void write_usage(OutputStream& out, const char* program) {
  OutputLine line(out);
  line.add("Usage: ");
  line.add_shown(program);
  line.add(" <filename.pos> <filename.pos>");
  line.write();
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine command_line(argc, argv);
  OutputStream out =
      output_for(stdout, "standard output", command_line.output_on_terminal());
  OutputStream diagnostics =
      output_for(stderr, "standard error", command_line.errors_on_terminal());
  if (!command_line.ok()) {
    write_problem(diagnostics, "arguments", "Not enough memory");
    return kExitTrouble;
  }
  if (command_line.count() != 3) {
    // Linux hands an exec with no arguments at all an empty argv[0].
    const bool named =
        command_line.count() > 0 && command_line.argument(0)[0] != '\0';
    write_usage(out, named ? command_line.argument(0) : "poscompare");
    close_output(out, diagnostics);
    return kExitUsage;
  }
  PositionReader first = open_position_file(command_line.argument(1));
  PositionReader second = open_position_file(command_line.argument(2));
  return run_comparison(first, second, out, diagnostics);
}
