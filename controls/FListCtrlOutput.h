#pragma once
// The report list's page outputs: printing, the e-mailed printout and the
// word-processor table are made by the printing work, which fills this table.
// An output whose entry is empty does nothing.
class CFListCtrl;
class CPrinterDC;
struct RECT;

struct FListOutputs {
    void (*print)(CFListCtrl* list) = nullptr;
    void (*sendByEmail)(CFListCtrl* list) = nullptr;
    void (*sendToWord)(CFListCtrl* list) = nullptr;
    // The index of the last printed header column; -1 when nothing is printed.
    int (*printPageHeading)(CFListCtrl* list, CPrinterDC* dc, RECT* band) = nullptr;
};

void SetFListOutputs(const FListOutputs& outputs);
const FListOutputs& GetFListOutputs();
