#pragma once
// The bundles of a doctor's patient files: the institutions' screen on the
// doctor's files, priced at the doctors' list prices, gathered into the one
// bundle without invoice that each doctor has, whoever adds to it.
#include "invoicing/BalyaFormView.h"

class CBalyaFormDoktorView : public CBalyaFormView {
    DECLARE_DYNCREATE(CBalyaFormDoktorView)
public:
    enum { IDD = IDD_BALYA_FORM_DOKTOR };
    CBalyaFormDoktorView();

protected:
    void AddColumns() override;
    void FillFilters() override;
    BOOL FileDatesStartDisabled() const override { return FALSE; }
    CString CandidateQuery(int top, const CString& fileHint, const CString& bundleHint) const override;
    CString MainInstitutionConditions() override { return CString(); }
    CString InstitutionConditions() const override { return CString(); }
    CString ContractConditions() override { return CString(); }
    int ExcludedService() const override;
    BOOL AddFile(int row) override;
    // The file's lines priced again for its new institution.
    BOOL AfterInstitutionChanged(int formId, const CString& unit) override;
    // A file in a bundle is passed over without a word, also when only the
    // database knows it.
    BOOL SaysAlreadyBundled() const override { return FALSE; }
    char InvoiceKind() const override { return 'P'; }
    BOOL RereadsAfterCancel() const override { return FALSE; }
};
