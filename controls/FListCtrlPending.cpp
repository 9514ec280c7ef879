// The report list's virtual overrides whose owners (drawing: MeasureItem)
// have not landed yet:
// the plain list control's behaviour until then, so the list links. Each owner
// removes its definition here when it adds its own; the file goes with the last.
#include "controls/FListCtrl.h"

void CFListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { CListCtrl::MeasureItem(lpMeasureItemStruct); }
