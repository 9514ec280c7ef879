/*
 * Sets the colours of a shown total once, at construction.
 */
#include "invoicing/EditParaReadOnly.h"
#include "data/GlobalHelpers.h"

CEditParaReadOnly::CEditParaReadOnly() {
    SetBkColor(ColorCodeToRgb(12));
    SetTextColor(RGB(255, 255, 255));
}
