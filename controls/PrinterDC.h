#pragma once
// The printing context's font kinds and text fitting. These work on any
// device context: the report list, the small controls and the chart draw
// their screen text with them too.
#include "platform/gdi/Gdi.h"

// A new font of the kind (the kinds table in PrinterDC.cpp) at `size` points
// of the context's resolution; the caller owns it. Not selected. The size is
// recorded as the last font size.
CFont* CreateKindFont(CDC* dc, int size, int kind);

// The point size last given to CreateKindFont (or set here by the printing
// context when it changes the size of its font); 0 before any.
int GetLastFontSize();
void SetLastFontSize(int points);

// The context's current font again with weight 700 (bold) or 400, selected.
// The fonts made so are kept for the life of the program, one per face, size
// and style, so what a context selects never goes away under it.
void SetFontBold(CDC* dc);
void SetFontNormal(CDC* dc);

// Appends the lines of the text wrapped to right - left device units in the
// context's font: cut at every CR LF, a piece that fits is one line, a longer
// one breaks at blanks into trimmed lines (a word wider than the width on a
// line of its own). With maxLines of 1 or more nothing is added once the
// array holds maxLines lines.
void WrapTextDC(CDC* dc, int left, int right, CString text, CStringArray* lines, int maxLines = 0);
