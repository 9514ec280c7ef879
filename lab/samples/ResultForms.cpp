/*
 * Opens a sample's result form by looking its kind up in a table of function pointers, each an
 * instance of one template that builds, fills and runs its form class.
 */
#include "ResultForms.h"
#include "LabOrnekTakipHemogram.h"
#include "LabOrnekTakipOtoAnalizor.h"
#include "LabOrnekTakipSerbest.h"
#include "LabOrnekTakipTosoh.h"

namespace {
using ResultFormOpener = void (*)(int ornekId, const CString& birimKod, CFListCtrl* list, int printOnOpen);

struct ResultForm {
    int formTip;
    ResultFormOpener open;
};

template <class Form>
void RunResultFormOf(int ornekId, const CString& birimKod, CFListCtrl* list, int printOnOpen) {
    Form form;
    form.ORNEK_ID = ornekId;
    form.BIRIM_KOD = birimKod;
    form.m_pOrnekList = list;
    form.m_bYazdir = printOnOpen;
    // The fields are set before this call, which returns only once the form has closed.
    form.DoModal();
}

// One row per kind that has a form.
const ResultForm kResultForms[] = {
    {0, RunResultFormOf<CLabOrnekTakipSerbest>},
    {1, RunResultFormOf<CLabOrnekTakipOtoAnalizor>},
    {2, RunResultFormOf<CLabOrnekTakipHemogram>},
    {1002, RunResultFormOf<CLabOrnekTakipTosoh>},
};
}  // namespace

namespace lab_samples {
BOOL OpenResultForm(int formTip, int ornekId, const CString& birimKod, CFListCtrl* list, int printOnOpen) {
    // Kind 3 matches no row and gives FALSE; TRUE tells only that a form ran, since DoModal's
    // result is dropped.
    for (const ResultForm& f : kResultForms) {
        if (f.formTip != formTip) continue;
        f.open(ornekId, birimKod, list, printOnOpen);
        return TRUE;
    }
    return FALSE;
}
}  // namespace lab_samples
