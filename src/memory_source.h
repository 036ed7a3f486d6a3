// A file held in memory, read through a C stream: a file as the page's
// browser read it, or as the fuzzer and the tests make it. The program
// itself reads files by name only, so this is not part of it.
#ifndef POSCOMPARE_MEMORY_SOURCE_H_
#define POSCOMPARE_MEMORY_SOURCE_H_

#include <cstddef>
#include <cstdio>

// The `size` bytes at `bytes`, then the file's end or, when it `fails`, a
// read that fails with errno `error` (0: the system gives no reason): a
// file whose reading failed after the bytes that arrived.
struct MemorySource {
  const void* bytes = nullptr;
  std::size_t size = 0;
  bool fails = false;
  int error = 0;
  // Kept by the stream as the C library reads it.
  std::size_t offset = 0;
  std::size_t reads = 0;       // the reads it was asked for
  std::size_t last_asked = 0;  // the bytes the latest of them asked for
};

// A stream that reads `source`, which must outlive it, as must its bytes;
// null when there is no memory for one.
std::FILE* open_memory_source(MemorySource& source);

#endif  // POSCOMPARE_MEMORY_SOURCE_H_
