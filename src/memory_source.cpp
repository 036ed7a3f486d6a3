#include "memory_source.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

ssize_t read_memory(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<MemorySource*>(cookie);
  ++source->reads;
  source->last_asked = size;
  if (source->offset == source->size && source->fails) {
    errno = source->error;
    return -1;
  }
  const std::size_t count = std::min(size, source->size - source->offset);
  std::memcpy(buffer, static_cast<const char*>(source->bytes) + source->offset,
              count);
  source->offset += count;
  return static_cast<ssize_t>(count);
}

}  // namespace

// fopencookie, of the GNU C library and of the musl that emscripten builds
// on: unlike fmemopen, a read can fail.
std::FILE* open_memory_source(MemorySource& source) {
  return fopencookie(&source, "rb", {read_memory, nullptr, nullptr, nullptr});
}
