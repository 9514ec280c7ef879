#pragma once
// The contracted institutions ("Anlaşmalı Kurumlar"): found by main
// institution, name and code, edited one at a time and added through the
// list's new-record row. An institution is never deleted, only marked
// "İptal", and is listed in red from then on.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/FormView.h"

class CAnlasmaliKurumView : public CFormView {
    DECLARE_DYNCREATE(CAnlasmaliKurumView)
public:
    enum { IDD = IDD_ANLASMALI_KURUM };
    CAnlasmaliKurumView();

    // The search's statement: the list's query narrowed to the main
    // institution (0: any), and to the name and code patterns when typed.
    static CString SearchSql(int anaKurumId, const CString& name, const CString& code);

    // search area
    CFComboBox m_AraAnaKurum;
    CString m_strAraKodu, m_strAraAdi;
    CFListCtrl m_List;
    // edit area
    CFComboBox m_AnaKurum;
    CFComboBox m_GelirKodu;
    CString m_strKodu, m_strAdi, m_strAdres, m_strTel, m_strFax, m_strVergiDairesi, m_strVergiNo;
    int m_nMaxForm = 0;
    BOOL m_bIptal = FALSE;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnGoster();
    void OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKaydet();
    void OnCik();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The row's institution read again by its id; a row it finds no more
    // stays as it was.
    void RereadRow(int row, int kurumId);
};
