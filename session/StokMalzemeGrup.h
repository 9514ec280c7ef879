#pragma once
// The stock-material groups: code and name of each, added, changed and
// deleted in place; deleting a group takes it off its services.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CStokMalzemeGrup : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_STOK_MALZEME_GRUP };
    explicit CStokMalzemeGrup(CWnd* pParent = nullptr);

    CAdoCtrl m_Ado;
    CString m_strAdi;
    CString m_strKodu;
    CFListCtrl m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnSil();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // Whether another row of the table has the code.
    bool CodeTaken(const CString& code, int exceptId);
};
