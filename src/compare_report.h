// The side-by-side report of two position files, and the messages about it.
#ifndef POSCOMPARE_COMPARE_REPORT_H_
#define POSCOMPARE_COMPARE_REPORT_H_

#include <cstdio>

#include "position_file.h"

constexpr int kExitComplete = 0;  // both files complete, the report written
constexpr int kExitTrouble = 1;   // a file or the output failed
constexpr int kExitUsage = -1;    // not two arguments; the shell sees 255

// How bytes that come from outside the program (the texts of a file and the
// file names) are shown.
enum class TextDisplay {
  kAsStored,  // exactly as stored, byte for byte
  kEscaped,   // so that they cannot act on a terminal: "\e", "\x9b", ...
};

// A stream the program writes to. The first call that fails is remembered
// with the system's reason, and nothing more is written after it.
struct OutputStream {
  std::FILE* file;
  TextDisplay display;
  bool failed = false;
  int error = 0;  // errno saved at the call that failed; may be 0
};

struct ReportInput {
  const char* name;        // as the user gave it
  PositionStream* stream;  // started on the open file, nothing read yet
};

// "Usage: PROGRAM <filename.pos> <filename.pos>", with no line feed.
void write_usage(OutputStream& out, const char* program);

// "poscompare: NAME: REASON" and a line feed.
void write_problem(OutputStream& diagnostics, const char* name,
                   const char* reason);

// Reads both files in step, up to the end of their boards, and writes the
// report to `out`. Values a file lacks show as "-", so the report is always
// whole; why a file lacks them goes to `diagnostics`. Returns kExitComplete
// when both files were complete, kExitTrouble otherwise; a failure of `out`
// itself is left to close_output.
int write_compare_report(OutputStream& out, OutputStream& diagnostics,
                         const ReportInput& first, const ReportInput& second);

// Closes `out`. Returns false, and says why on `diagnostics`, when anything
// written to it was lost.
bool close_output(OutputStream& out, OutputStream& diagnostics,
                  const char* name);

#endif  // POSCOMPARE_COMPARE_REPORT_H_
