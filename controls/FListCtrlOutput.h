#pragma once
// The report list's page outputs: printing, the e-mailed printout and the
// word-processor table. The table starts with the printer's outputs
// (FListCtrlPrint.cpp) and the word-processor table (FListCtrlWord.cpp); a
// test may put others in. An output whose entry is empty does nothing.
#include "platform/base/String.h"
#include <vector>

class CFListCtrl;
class CHeaderCtrl;
class CPrinterDC;
struct RECT;

// The columns as the user sees them: in the header's order, hidden
// (zero-wide) ones left out; and a header item's title.
std::vector<int> FListShownColumns(CFListCtrl& list);
CString FListHeadingText(CHeaderCtrl* header, int col);

struct FListOutputs {
    void (*print)(CFListCtrl* list) = nullptr;
    void (*sendByEmail)(CFListCtrl* list) = nullptr;
    void (*sendToWord)(CFListCtrl* list) = nullptr;
    // The index of the last printed header column; -1 when nothing is printed.
    int (*printPageHeading)(CFListCtrl* list, CPrinterDC* dc, RECT* band) = nullptr;
};

// The rows as a table in an RTF document, opened with the desktop's program.
void FListSendToWord(CFListCtrl* list);

void SetFListOutputs(const FListOutputs& outputs);
FListOutputs DefaultFListOutputs();
const FListOutputs& GetFListOutputs();
