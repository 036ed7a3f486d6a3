// The report as JSON, the page's data: the two names, the rows, how far
// each file was read, the status and the messages, each under its name.
// Kinds and states are named as the program names them: a row's kind is
// its encoding ("short field", "counted text", "board point"), a file's
// state its ReadState ("reading" for one that never stopped short,
// "ended", "failed"), or "not opened".
//
// Names and texts from the files are shown as on a UTF-8 terminal
// (show_text), which leaves only printable ASCII and valid UTF-8 with no
// control character: of those, only '"' and '\' need escaping in JSON.
// Every string is escaped in full all the same, each control character as
// \u00XX, so that any bytes make a valid JSON string.
#ifndef POSCOMPARE_REPORT_JSON_H_
#define POSCOMPARE_REPORT_JSON_H_

#include <cstddef>

#include "output_stream.h"
#include "position_file.h"
#include "report_rows.h"

// How far a file was read once the comparison is over.
struct FileOutcome {
  bool opened = false;
  ReadState state = ReadState::kReading;
};

// The object's parts, each written to `out` as one line: the names, a row
// (`first`: the first of them), and the end, with how far each file was
// read, the exit status, the messages as written (`messages_size` bytes
// of escaped text) and the size of the report as saved, whose bytes the
// caller holds apart.
void write_json_header(OutputStream& out, const char* first_name,
                       const char* second_name);
void write_json_row(OutputStream& out, const ReportRow& row, bool first);
void write_json_end(OutputStream& out, const FileOutcome (&outcomes)[2],
                    int status, const char* messages, std::size_t messages_size,
                    std::size_t report_size);

// Writes one JSON object to `out`:
//   {"names": [FIRST, SECOND],
//    "rows": [{"kind": KIND, "label": LABEL, "point": POINT,
//              "values": [FIRST, SECOND]}, ...],
//    "outcomes": [FIRST, SECOND], "status": STATUS, "messages": MESSAGES,
//    "reportSize": SIZE}
// A value is a number (a short field), a string (a counted text) or two
// numbers (a board point), null where the file lacks it; POINT is the
// board point, -1 for a field. Every row comes in its own line.
//
// Whole in this header: the library is built without type information,
// which a sanitized caller needs of a class it calls, so each caller makes
// its own.
class JsonReport final : public ReportRenderer {
 public:
  explicit JsonReport(OutputStream& out) : out_(out) {}

  // Called once, before the rows; with no report, by the caller, once
  // the comparison is over.
  void header(const char* first_name, const char* second_name) override {
    has_header_ = true;
    write_json_header(out_, first_name, second_name);
  }
  void row(const ReportRow& row) override {
    write_json_row(out_, row, rows_++ == 0);
  }
  bool has_header() const { return has_header_; }
  // Ends the object, as write_json_end.
  void finish(const FileOutcome (&outcomes)[2], int status,
              const char* messages, std::size_t messages_size,
              std::size_t report_size) {
    write_json_end(out_, outcomes, status, messages, messages_size,
                   report_size);
  }

 private:
  OutputStream& out_;
  bool has_header_ = false;
  int rows_ = 0;
};

// Adds `size` bytes at `text` to `line` as a JSON string, quotes
// included: as they are, or, `shown`, as show_text shows them first.
void add_json_string(OutputLine& line, const char* text, std::size_t size,
                     bool shown);

#endif  // POSCOMPARE_REPORT_JSON_H_
