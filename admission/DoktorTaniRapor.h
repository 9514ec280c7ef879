#pragma once
// The diagnosis statistics: the examinations of a period at which the doctor
// recorded one of the chosen diagnoses, counted by doctor, by health centre,
// by age and sex, or listed patient by patient.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CSessionContext;

class CDoktorTaniRapor : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_TANI_RAPOR };
    explicit CDoktorTaniRapor(CWnd* pParent = nullptr);

    CFComboBox m_cmbSaglikOcagi;  // 1113: item data the unit code
    CFListCtrl m_lstTanilar;      // 1009: ID (hidden), KOD, ADI
    CFListCtrl m_List;            // 1008: the result
    CAdoCtrl m_Ado;
    COleDateTime m_Tarih1;        // 1110
    COleDateTime m_Tarih2;        // 1111
    CSessionContext* m_pSession;

    // One of the four reports: its radio button, its columns and its statement.
    struct Column;
    struct Report;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster"
    void OnOK() override;
    void OnTaniEkle();
    void OnTaniSil();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void AddColumns(const Report& report);
    CString ReportSql(const Report& report, const CString& ids, const CString& birimKod) const;
    // The unit code of the centre the combo names; empty (every centre) when
    // its text is none of the centres.
    CString ChosenUnit();
};
