#include "run_comparison.h"

#include <initializer_list>

#include "report_text.h"

namespace {

// Hands each row to two renderers.
class BothRenderers final : public ReportRenderer {
 public:
  BothRenderers(ReportRenderer& one, ReportRenderer& other)
      : one_(one), other_(other) {}
  void header(const char* first_name, const char* second_name) override {
    one_.header(first_name, second_name);
    other_.header(first_name, second_name);
  }
  void row(const ReportRow& row) override {
    one_.row(row);
    other_.row(row);
  }

 private:
  ReportRenderer& one_;
  ReportRenderer& other_;
};

// Why `reader` failed, at its open or at a read: its source's own words,
// which come from outside and so are shown as such, or the system's.
void add_reason(OutputLine& line, const PositionReader& reader,
                const SystemReason& system) {
  if (reader.source_reason() != nullptr) {
    line.add_shown(reader.source_reason());
  } else {
    line.add(system.text);
  }
}

// Says why `reader` stopped short of the end of its board, if it did:
// "ends after N bytes, before "LABEL"" at an item's first byte, "in" after
// it, or the system's reason for a failed read. Returns whether it did.
bool report_stop(OutputStream& diagnostics, const PositionReader& reader) {
  const ReadStop& stop = reader.stop();
  if (stop.state == ReadState::kReading) return false;
  OutputLine line(diagnostics);
  start_problem(line, reader.name());
  if (stop.state == ReadState::kFailed) {
    add_reason(line, reader, describe(stop.error, "read error"));
  } else {
    line.add("ends after ");
    line.add_number(stop.bytes_read);
    line.add(stop.bytes_read == 1 ? " byte, " : " bytes, ");
    line.add(stop.inside_item ? "in \"" : "before \"");
    line.add(stop.item.label);
    if (stop.item.board_point >= 0) {
      line.add(' ');
      line.add_number(stop.item.board_point);
    }
    line.add('"');
  }
  line.add('\n');
  line.write();
  return true;
}

}  // namespace

PositionReader open_position_file(const char* name) {
  clear_system_error();
  std::FILE* file = open_for_reading(name);
  return PositionReader(name, file,
                        file == nullptr ? saved_system_error() : SystemError{});
}

int run_comparison(PositionReader& first, PositionReader& second,
                   OutputStream& out, OutputStream& diagnostics,
                   ReportRenderer* rows) {
  bool complete = first.is_open() && second.is_open();
  if (complete) {
    TextReport text(out);
    if (rows != nullptr) {
      BothRenderers both(text, *rows);
      walk_report(first, second, both);
    } else {
      walk_report(first, second, text);
    }
    // The messages follow the report, wherever the two streams go.
    out.flush();
    const bool first_stopped = report_stop(diagnostics, first);
    const bool second_stopped = report_stop(diagnostics, second);
    complete = !first_stopped && !second_stopped;
  } else {
    for (const PositionReader* reader : {&first, &second}) {
      if (reader->is_open()) continue;
      OutputLine line(diagnostics);
      start_problem(line, reader->name());
      add_reason(line, *reader, describe(reader->open_error(), "cannot open"));
      line.add('\n');
      line.write();
    }
  }
  first.close();
  second.close();
  const bool written = close_output(out, diagnostics);
  return complete && written ? kExitComplete : kExitTrouble;
}
