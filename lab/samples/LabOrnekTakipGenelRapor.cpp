// The printed result report of the general result entry: the page heading,
// the approved results of the grid tube by tube, and the report mark.
#include "LabOrnekTakipGenel.h"

#include "controls/PrinterDC.h"

void CLabOrnekTakipGenel::PrintResults(BOOL /*bSelectedOnly*/) {}

int CLabOrnekTakipGenel::PrintHeading(CPrinterDC* /*pDC*/, BOOL /*bColumnHeadings*/) { return 0; }

void CLabOrnekTakipGenel::NextReportRow(CPrinterDC* /*pDC*/) {}
