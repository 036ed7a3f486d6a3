// The report as text, the way the command line writes it: a line for the
// header, a line for each field and a row for each board point.
#ifndef POSCOMPARE_REPORT_TEXT_H_
#define POSCOMPARE_REPORT_TEXT_H_

#include "output_stream.h"
#include "report_rows.h"

// Writes each row as its own line to `out`, in one call each.
class TextReport final : public ReportRenderer {
 public:
  explicit TextReport(OutputStream& out) : out_(out) {}

  void header(const char* first_name, const char* second_name) override;
  void row(const ReportRow& row) override;

 private:
  OutputStream& out_;
};

#endif  // POSCOMPARE_REPORT_TEXT_H_
