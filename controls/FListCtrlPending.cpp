// The report list's virtual overrides whose owners (drawing: MeasureItem;
// interaction: PreSubclassWindow, PreTranslateMessage) have not landed yet:
// the plain list control's behaviour until then, so the list links. Each owner
// removes its definition here when it adds its own; the file goes with the last.
#include "controls/FListCtrl.h"

void CFListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { CListCtrl::MeasureItem(lpMeasureItemStruct); }
void CFListCtrl::PreSubclassWindow() { CListCtrl::PreSubclassWindow(); }
BOOL CFListCtrl::PreTranslateMessage(MSG* pMsg) { return CListCtrl::PreTranslateMessage(pMsg); }
