#pragma once
// The work units of the staff (PERSONEL_BIRIM2): each with its health centre,
// district, place in lists and two flags (first-level care, emergency
// station); a unit no employee works in can be deleted.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CPersonelBirim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PERSONEL_BIRIM };
    explicit CPersonelBirim(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CFComboBox m_SaglikOcagi;
    CFComboBox m_Ilce;
    CString m_strAdi;
    int m_nSira = 0;
    int m_bBirinciBasamak = 0;
    int m_bAcil = 0;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", Enter too.
    void OnOK() override;
    void OnSil();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    int RowId(int row);
};

// MexorDLL's FormCagir under "PersonelBirim": TRUE on OK, which the screen
// never gives; the caller's int is not touched.
BOOL FormPersonelBirim(void* arg);
