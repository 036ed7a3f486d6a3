// The page's way into the program: the report of two position files held in
// memory, as the command line gives it for two files of these names in the
// current folder. The page calls these functions with C linkage, and needs
// nothing else from the C++ side.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "compare_report.h"
#include "position_file.h"

namespace {

// What poscompare_compare leaves for the page, until its next call.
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

Buffer outputs[kOutputCount];

void clear_outputs() {
  for (Buffer& output : outputs) {
    std::free(output.bytes);
    output = Buffer{};
  }
}

struct FileBytes {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

// fmemopen wants a buffer even for no bytes at all; `spare` serves then.
std::FILE* open_bytes(const FileBytes& file, char* spare) {
  void* buffer = file.size > 0 ? const_cast<unsigned char*>(file.bytes)
                               : static_cast<void*>(spare);
  return fmemopen(buffer, file.size, "rb");
}

// One run of the command line over the two files, its standard output and
// standard error going to `report` and `messages`. Returns its exit status.
int run_poscompare(const FileBytes& first, const FileBytes& second,
                   TextDisplay report_display, Buffer& report,
                   Buffer& messages) {
  OutputStream out{open_memstream(&report.bytes, &report.size), report_display};
  OutputStream diagnostics{open_memstream(&messages.bytes, &messages.size),
                           TextDisplay::kEscaped};
  char spare[2][1];
  std::FILE* first_file = open_bytes(first, spare[0]);
  std::FILE* second_file = open_bytes(second, spare[1]);
  // The streams hold the files' buffers, so they outlive the files.
  PositionStream first_stream;
  PositionStream second_stream;
  int status = kExitTrouble;
  if (out.file != nullptr && diagnostics.file != nullptr &&
      first_file != nullptr && second_file != nullptr) {
    start_position_stream(first_stream, first_file);
    start_position_stream(second_stream, second_file);
    status = write_compare_report(out, diagnostics, {first.name, &first_stream},
                                  {second.name, &second_stream});
    if (!close_output(out, diagnostics, "standard output"))
      status = kExitTrouble;
  } else if (out.file != nullptr) {
    (void)std::fclose(out.file);
  }
  if (first_file != nullptr) (void)std::fclose(first_file);
  if (second_file != nullptr) (void)std::fclose(second_file);
  if (diagnostics.file != nullptr) (void)std::fclose(diagnostics.file);
  return status;
}

}  // namespace

extern "C" {

// No longer file can give another report: reading stops at the end of the
// board, and a file whose three texts are 255 bytes each ends there.
int poscompare_longest_file() { return kFixedFileBytes + 3 * kMaxTextLength; }

// Makes the report of the two files and the messages about them, for
// poscompare_output and poscompare_output_size to give. Returns the status
// the command line exits with: 0 or 1.
int poscompare_compare(const char* first_name, const unsigned char* first,
                       std::size_t first_size, const char* second_name,
                       const unsigned char* second, std::size_t second_size) {
  clear_outputs();
  const FileBytes first_file{first_name, first, first_size};
  const FileBytes second_file{second_name, second, second_size};
  Buffer same_messages;
  const int status =
      run_poscompare(first_file, second_file, TextDisplay::kAsStored,
                     outputs[kReportAsStored], outputs[kMessages]);
  (void)run_poscompare(first_file, second_file, TextDisplay::kEscaped,
                       outputs[kReportEscaped], same_messages);
  std::free(same_messages.bytes);
  return status;
}

// The message the command line gives when the file `name` cannot be read
// for `reason`, as the only output, for poscompare_output to give.
void poscompare_problem(const char* name, const char* reason) {
  clear_outputs();
  Buffer& messages = outputs[kMessages];
  OutputStream diagnostics{open_memstream(&messages.bytes, &messages.size),
                           TextDisplay::kEscaped};
  if (diagnostics.file == nullptr) return;
  write_problem(diagnostics, name, reason);
  (void)std::fclose(diagnostics.file);
}

// The bytes of output `which` (an Output), and how many there are.
const char* poscompare_output(int which) {
  return which >= 0 && which < kOutputCount ? outputs[which].bytes : nullptr;
}
std::size_t poscompare_output_size(int which) {
  return which >= 0 && which < kOutputCount ? outputs[which].size : 0;
}

}  // extern "C"
