// The comparison of two files held in memory, as the page runs it: the
// program's report of them as the command line writes it to a file, and
// the result as JSON (report_json.h), from one pass over the files.
#ifndef POSCOMPARE_MEMORY_COMPARISON_H_
#define POSCOMPARE_MEMORY_COMPARISON_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "memory_source.h"

// A file as it was read: its name, the `size` bytes at `bytes`, then its
// end or, with a `reason`, a failure for that reason, after those bytes
// when `opened`, else at its open. Each must outlive the comparison.
struct HeldFile {
  const char* name = nullptr;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  const char* reason = nullptr;
  bool opened = true;
};

// Where the comparison's memory comes from: the C library's, or, for a
// test, memory that runs out where the test says. Each gives null when
// there is no memory for what it makes.
class ComparisonMemory {
 public:
  // A stream that writes to memory, as open_memstream.
  virtual std::FILE* open_stream(char** bytes, std::size_t* size) {
    return open_memstream(bytes, size);
  }
  virtual std::FILE* open_source(MemorySource& source) {
    return open_memory_source(source);
  }
  virtual void* allocate(std::size_t size) { return std::malloc(size); }

  ComparisonMemory() = default;
  ComparisonMemory(const ComparisonMemory&) = delete;
  ComparisonMemory& operator=(const ComparisonMemory&) = delete;
  virtual ~ComparisonMemory() = default;
};

// Compares `first` and `second` as the command line does two files of
// their names, and gives one block, for std::free: the result as JSON
// text, a zero byte, then the report's bytes, as many as its "reportSize"
// says. Null when memory ran out for any of it, the result, the messages
// or the block: nothing of it could be told whole. A report that could
// not be written whole is the program's own failure, which the result
// gives, as the command line does its standard output's.
char* compare_held_files(const HeldFile& first, const HeldFile& second,
                         ComparisonMemory& memory);
char* compare_held_files(const HeldFile& first, const HeldFile& second);

// `text`, a file's name or a reason, as the result of a comparison shows a
// name: its JSON string, quotes included, zero-terminated, for std::free.
// Null when memory ran out for it.
char* shown_json_string(const char* text);

#endif  // POSCOMPARE_MEMORY_COMPARISON_H_
