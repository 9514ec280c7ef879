#pragma once
// Text with a small subset of HTML, drawn or measured on a device context the
// way DrawText draws plain text: bold (b, strong), italic (i, em), underline
// (u), subscript (sub), superscript (sup), line breaks (br), paragraphs (p)
// and colours (font color=RRGGBB). Tags are known by the first letters of
// their names; anything else is drawn as text.
#include "platform/gdi/Gdi.h"

#ifndef DT_TABSTOP
#define DT_TABSTOP 0x00000080
#endif

// Draws nCount characters of lpszText (-1: up to its end) into lpRect, or, with
// no rectangle, from the context's current position up to the device's width.
// The format is DrawText's; the text is always left-aligned. With DT_CALCRECT
// nothing is drawn and the rectangle takes the size of the text. Returns the
// vertical offset of the last line from the top.
int DrawHtmlText(CDC* pDC, LPCTSTR lpszText, int nCount, LPRECT lpRect, UINT uFormat);
