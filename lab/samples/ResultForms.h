#pragma once
// The laboratory's result forms by the result-form kind of a sample's tube
// (LAB_TUPLERI.FORM_TIP): the sample tracking list and the doctor's results
// page both open a sample's form through this one table.
#include "platform/base/AfxBase.h"

class CFListCtrl;

namespace lab_samples {
// Constructs the form of the kind with no parent, gives it the sample, the
// list it was opened from (or none) and the print-on-open flag, and runs it
// modally. FALSE, with nothing opened, for a kind that has no form.
BOOL OpenResultForm(int formTip, int ornekId, const CString& birimKod, CFListCtrl* list, int printOnOpen);
}  // namespace lab_samples
