#pragma once
// The staff on duty at a health centre, each active, passive, or passive for
// this half of the day (set by the doctor screen); the operator makes a
// member active or passive again.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class COperAktiifDoktorlar : public CFDialog {
public:
    enum { IDD = IDD_OPER_AKTIF_DOKTORLAR };
    explicit COperAktiifDoktorlar(CWnd* pParent = nullptr);

    // The list's statement for the centre at the server's time `now`: a
    // temporary passive state counts in the half of the day `now` is in.
    static CString ListSql(const CString& birimKod, const COleDateTime& now);

    CFComboBox m_cmbSaglikOcagi;  // 1031
    CFListCtrl m_List;            // 1006
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSaglikOcagiChanged();
    void OnAktifYap();
    void OnPasifYap();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void Load();
    void SetActive(const char* flag);
};
