#pragma once
// The quality-control results of one analyser over a span of days, each with
// the limits mean - SD and mean + SD of its control material; results typed
// in, corrected and deleted here, beside those the analysers send.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabKaliteKontrol : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_KALITE_KONTROL };
    explicit CLabKaliteKontrol(CWnd* pParent = nullptr);

    // The results of the analyser from the start of the first day to the end
    // of the last, by TARIH; without days, by ID alone (a row read again).
    static CString ResultsSql(int cihazId);
    static CString ResultsSql(int cihazId, const COleDateTime& from, const COleDateTime& to);

    CDateTimeCtrl m_Tarih1, m_Tarih2, m_Tarih;
    CFComboBox m_cmbCihaz, m_cmbLotNo, m_cmbSeviye, m_cmbTest, m_cmbAltGrup;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster", and Enter
    void OnOK() override;
    void OnCihazChanged();
    void OnTestChanged();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKaydet();
    void OnSil();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void FillSubGroups();
    // Empties the limits of the rows whose material has no target (and of the new-record row).
    void BlankMissingTargets(int first, int last);
    // The stored row read again by its ID in place of the row.
    void Reread(int row, int id);
};
