// libFuzzer target: the whole report over two position files cut from one
// input. The first two bytes (little-endian) give the first file's length,
// clamped to what follows; the rest is the second file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "compare_report.h"

namespace {

// How long a complete file would be, judged from its three length bytes
// alone; 0 when the file ends before one of them.
std::size_t complete_length(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kPlayer1 = 36;
  std::size_t offset = kPlayer1;
  const std::size_t gaps[] = {0, 0, 6};  // Player 2 follows Player 1 directly
  for (std::size_t gap : gaps) {
    offset += gap;
    if (offset >= size) return 0;
    offset += 1 + data[offset];
  }
  return offset + 4 + 104;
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
  std::FILE* out = open_memstream(&out_text, &out_size);
  std::FILE* diagnostics = open_memstream(&diagnostics_text, &diagnostics_size);
  if (out == nullptr || diagnostics == nullptr) std::abort();

  char spare[2][1];
  const int status = write_compare_report(
      out, diagnostics, {"first.pos", memory_input(data, first_size, spare[0])},
      {"second.pos", memory_input(second, second_size, spare[1])});
  std::fclose(out);
  std::fclose(diagnostics);

  const bool complete =
      is_complete(data, first_size) && is_complete(second, second_size);
  if (status != (complete ? 0 : 1)) std::abort();
  if ((diagnostics_size == 0) != complete) std::abort();
  if (out_size == 0 || out_text[out_size - 1] != '\n') std::abort();

  std::free(out_text);
  std::free(diagnostics_text);
  return 0;
}
