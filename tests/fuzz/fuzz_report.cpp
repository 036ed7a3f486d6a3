// libFuzzer target: the whole report over two position files cut from one
// input. The first two bytes (little-endian) give the first file's length,
// clamped to what follows; the rest is the second file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "compare_report.h"

namespace {

// How long a complete file would be, judged from its length bytes alone; 0
// when the file ends before one of them.
std::size_t complete_length(const std::uint8_t* data, std::size_t size) {
  std::size_t offset = 0;
  for (const FieldLayout& field : kFieldLayout) {
    if (field.encoding == FieldEncoding::kShortField) {
      offset += kShortFieldBytes;
    } else {
      if (offset >= size) return 0;
      offset += 1 + data[offset];
    }
  }
  return offset + static_cast<std::size_t>(kBoardPoints * kBoardPointBytes);
}

bool is_complete(const std::uint8_t* data, std::size_t size) {
  const std::size_t length = complete_length(data, size);
  return length != 0 && size >= length;
}

// fmemopen wants a buffer even for no bytes at all; `spare` serves then.
std::FILE* memory_input(const std::uint8_t* data, std::size_t size,
                        char* spare) {
  void* bytes =
      size > 0 ? const_cast<std::uint8_t*>(data) : static_cast<void*>(spare);
  std::FILE* file = fmemopen(bytes, size, "rb");
  if (file == nullptr) std::abort();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  std::size_t first_size = data[0] + 256U * data[1];
  data += 2;
  size -= 2;
  if (first_size > size) first_size = size;
  const std::uint8_t* second = data + first_size;
  const std::size_t second_size = size - first_size;

  char* out_text = nullptr;
  std::size_t out_size = 0;
  char* diagnostics_text = nullptr;
  std::size_t diagnostics_size = 0;
  OutputStream out{open_memstream(&out_text, &out_size),
                   TextDisplay::kAsStored};
  OutputStream diagnostics{open_memstream(&diagnostics_text, &diagnostics_size),
                           TextDisplay::kEscaped};
  if (out.file == nullptr || diagnostics.file == nullptr) std::abort();

  char spare[2][1];
  std::FILE* first_file = memory_input(data, first_size, spare[0]);
  std::FILE* second_file = memory_input(second, second_size, spare[1]);
  PositionStream first_stream;
  PositionStream second_stream;
  start_position_stream(first_stream, first_file);
  start_position_stream(second_stream, second_file);
  const int status =
      write_compare_report(out, diagnostics, {"first.pos", &first_stream},
                           {"second.pos", &second_stream});
  std::fclose(first_file);
  std::fclose(second_file);
  if (!close_output(out, diagnostics, "standard output")) std::abort();
  std::fclose(diagnostics.file);

  const bool complete =
      is_complete(data, first_size) && is_complete(second, second_size);
  if (status != (complete ? 0 : 1)) std::abort();
  if ((diagnostics_size == 0) != complete) std::abort();
  // Whatever the texts hold, the report ends in the 26 board rows.
  std::size_t rows = 0;
  for (std::size_t end = out_size; rows < kBoardPoints && end > 0; ++rows) {
    std::size_t start = end - 1;
    while (start > 0 && out_text[start - 1] != '\n') --start;
    const std::string_view row(out_text + start, end - start);
    if (row.size() < 12 || row.back() != '\n' ||
        row.find("  |  ") == std::string_view::npos)
      std::abort();
    end = start;
  }
  if (rows != kBoardPoints) std::abort();

  std::free(out_text);
  std::free(diagnostics_text);
  return 0;
}
