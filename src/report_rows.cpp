/*
 * Steps both readers together, one item each per row, so neither may have handed out items before
 * the walk.
 */
#include "report_rows.h"

namespace {

// The value as the report shows it.
void apply_display(ItemValue& value) {
  // Negating cannot overflow: the lowest short field, -32768, becomes 32768, which an int holds.
  if (value.item.display == NumberDisplay::kMagnitude && value.number &&
      *value.number < 0)
    value.number = -*value.number;
}

}  // namespace

void walk_report(PositionReader& first, PositionReader& second,
                 ReportRenderer& renderer) {
  renderer.header(first.name(), second.name());
  for (int index = 0; index < kLayoutItems; ++index) {
    ItemValue left = first.read_next_item();
    ItemValue right = second.read_next_item();
    apply_display(left);
    apply_display(right);
    renderer.row(ReportRow{left.item, left, right});
  }
}
