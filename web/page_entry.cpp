// The page's way into the program: the report of two position files held in
// memory, as the command line gives it for two files of these names in the
// current folder. The page calls these functions with C linkage, and needs
// nothing else from the C++ side.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "compare_report.h"
#include "output_stream.h"
#include "position_file.h"

namespace {

// The outputs of one call, as the page asks for them.
enum Output {
  kReportAsStored,  // the bytes the command line writes to a file
  kReportEscaped,   // the same report as a terminal shows it
  kMessages,        // standard error, as a terminal shows it
  kOutputCount,
};

struct Buffer {
  char* bytes = nullptr;
  std::size_t size = 0;
};

struct FileBytes {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

// fmemopen wants a buffer even for no bytes at all; `spare` serves then.
PositionReader open_bytes(const FileBytes& file, char* spare) {
  void* buffer = file.size > 0 ? const_cast<unsigned char*>(file.bytes)
                               : static_cast<void*>(spare);
  std::FILE* opened = fmemopen(buffer, file.size, "rb");
  return PositionReader(file.name, opened, opened == nullptr ? errno : 0);
}

// One run of the command line over the two files, its standard output and
// standard error going to `report` and `messages`. Returns whether it would
// exit with status 0.
bool run_poscompare(const FileBytes& first, const FileBytes& second,
                    TextDisplay report_display, Buffer& report,
                    Buffer& messages) {
  std::FILE* report_file = open_memstream(&report.bytes, &report.size);
  std::FILE* messages_file = open_memstream(&messages.bytes, &messages.size);
  if (report_file == nullptr || messages_file == nullptr) {
    if (report_file != nullptr) (void)std::fclose(report_file);
    if (messages_file != nullptr) (void)std::fclose(messages_file);
    return false;
  }
  OutputStream out(report_file, "standard output", report_display);
  OutputStream diagnostics(messages_file, "standard error",
                           TextDisplay::kEscaped);
  bool complete;
  {
    char spare[2][1];
    PositionReader first_reader = open_bytes(first, spare[0]);
    PositionReader second_reader = open_bytes(second, spare[1]);
    complete =
        compare_position_files(out, diagnostics, first_reader, second_reader);
  }
  const bool written = close_output(out, diagnostics);
  return diagnostics.close() && complete && written;
}

}  // namespace

extern "C" {

// What one call gives the page, until it hands it to poscompare_free.
struct PageResult {
  int status;
  Buffer outputs[kOutputCount];
};

// No longer file can give another report: reading stops at the end of the
// board, and a file whose three texts are 255 bytes each ends there.
int poscompare_longest_file() { return kFixedFileBytes + 3 * kMaxTextLength; }

// The report of the two files and the messages about them, with the status
// the command line exits with: 0 or 1. Null when there is no memory.
PageResult* poscompare_compare(const char* first_name,
                               const unsigned char* first,
                               std::size_t first_size, const char* second_name,
                               const unsigned char* second,
                               std::size_t second_size) {
  auto* result = static_cast<PageResult*>(std::calloc(1, sizeof(PageResult)));
  if (result == nullptr) return nullptr;
  const FileBytes first_file{first_name, first, first_size};
  const FileBytes second_file{second_name, second, second_size};
  Buffer same_messages;
  result->status =
      run_poscompare(first_file, second_file, TextDisplay::kAsStored,
                     result->outputs[kReportAsStored],
                     result->outputs[kMessages])
          ? 0
          : 1;
  (void)run_poscompare(first_file, second_file, TextDisplay::kEscaped,
                       result->outputs[kReportEscaped], same_messages);
  std::free(same_messages.bytes);
  return result;
}

// The message the command line gives when the file `name` cannot be read
// for `reason`, as the only output. Null when there is no memory.
PageResult* poscompare_problem(const char* name, const char* reason) {
  auto* result = static_cast<PageResult*>(std::calloc(1, sizeof(PageResult)));
  if (result == nullptr) return nullptr;
  result->status = 1;
  Buffer& messages = result->outputs[kMessages];
  std::FILE* file = open_memstream(&messages.bytes, &messages.size);
  if (file == nullptr) return result;
  OutputStream diagnostics(file, "standard error", TextDisplay::kEscaped);
  write_problem(diagnostics, name, reason);
  (void)diagnostics.close();
  return result;
}

int poscompare_status(const PageResult* result) { return result->status; }

// The bytes of output `which` (an Output), and how many there are.
const char* poscompare_output(const PageResult* result, int which) {
  return which >= 0 && which < kOutputCount ? result->outputs[which].bytes
                                            : nullptr;
}
std::size_t poscompare_output_size(const PageResult* result, int which) {
  return which >= 0 && which < kOutputCount ? result->outputs[which].size : 0;
}

void poscompare_free(PageResult* result) {
  if (result == nullptr) return;
  for (Buffer& output : result->outputs) std::free(output.bytes);
  std::free(result);
}

}  // extern "C"
