#pragma once
// The bulk messages written in a period ("Mesajlar"): listed by the day they
// were written, opened one at a time in the message editor.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "resource.h"

class CMesajListesi : public CFDialog {
public:
    enum { IDD = IDD_MESAJ_LISTESI };
    explicit CMesajListesi(CWnd* pParent = nullptr);

    // The list's statement for a period, from the first day's 00:00:00 to the last day's 23:59:59.
    static CString ListSql(const COleDateTime& first, const COleDateTime& last);

    CDateTimeCtrl m_dtBas;  // 1110
    CDateTimeCtrl m_dtSon;  // 1111
    CFListCtrl m_List;      // 1008
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnGoster();
    void OnDetay();
    void OnYeni();
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void OpenMessage(int id);
};
