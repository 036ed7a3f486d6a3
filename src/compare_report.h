#ifndef POSCOMPARE_COMPARE_REPORT_H_
#define POSCOMPARE_COMPARE_REPORT_H_

#include <cstdio>

struct ReportInput {
  const char* name;  // as the user gave it; shown in the header and messages
  std::FILE* file;   // open for reading, nothing read from it yet; the
                     // report closes it once it has read the board
};

// Reads both position files in step and writes the side-by-side report to
// `out`, then any message about either file or about `out` itself to
// `diagnostics`. Values a file lacks show as "-", so the report is always
// whole. Returns the exit status: 0 when both files were complete and the
// report was written, 1 otherwise.
int write_compare_report(std::FILE* out, std::FILE* diagnostics,
                         ReportInput first, ReportInput second);

#endif  // POSCOMPARE_COMPARE_REPORT_H_
