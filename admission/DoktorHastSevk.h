#pragma once
// The doctor screen's referral page: the department the patient is sent to,
// the reason, notes and the referral tracking number of the selected
// examination line. Choosing a department turns the line into the referral
// service; clearing it turns the line back into the service it was.
#include "controls/FComboBox.h"
#include "controls/FTabPageDlg.h"
#include "resource.h"

class CDoktorForm;

class CDoktorHastSevk : public CFTabPageDlg {
public:
    enum { IDD = IDD_DOKTOR_HAST_SEVK };
    CDoktorHastSevk();

    void OnTabActivate() override;
    // Leaving the page saves the referral.
    void OnTabDeactivate() override;
    // Enter in the page's fields is the screen's Enter, which saves.
    void OnOK() override;

    void LoadReferral();
    // Nothing without a current line or a selected examined row; FALSE when
    // refused or failed, with nothing written.
    BOOL SaveReferral();

    CFComboBox m_cmbSevkBolum;  // 1079
    CString m_strNotlar;        // 1070
    CString m_strSevkNedeni;    // 1080
    CString m_strTakipNo;       // 1074
    // The current examination line.
    int ITEM_ID = 0;
    int FORM_ID = 0;
    CString BIRIM_KOD;
    int ESKI_HIZMET_ID = 0;  // the line's service before it became a referral
    int SEVK_BOLUM_ID = 0;   // the department as stored
    CDoktorForm* m_pDoktorForm = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnGssSevkBildir();
    DECLARE_MESSAGE_MAP()

private:
    // The department the combo shows, 0 for none: an emptied text clears it.
    int ChosenDepartment();
    // Writes the five referral columns of the line's row, or the row itself.
    BOOL WriteRow(int department);
};
