#pragma once
// One laboratory error notification as the unit filed it, and its analysis:
// the error kinds of the three phases that caused it, the staff member who
// did and what the laboratory found. Saving resolves the notification.
#include "controls/DateTimeEdit.h"
#include "controls/EditSecim.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "data/GlobalHelpers.h"
#include "resource.h"

class CLabHataAnalizFormu : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_HATA_ANALIZ_FORMU };
    explicit CLabHataAnalizFormu(CWnd* pParent = nullptr);

    // The numbers of ITEM_ID_LIST, joined with commas: the other parts are
    // left out, so the stored text never becomes part of a statement.
    static CString ItemIds(const CString& itemIdList);

    int m_nBildirimId = 0;  // set by the caller
    CFListCtrl m_Pre, m_Ana, m_Post;
    CEditPersonel m_Sebep;
    CDateTimeEdit m_BildirimTarihi, m_CozumTarihi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter: the dialog stays open.
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void FillKinds(CFListCtrl& list, const char* phase);
    void ShowNotification();
    void CheckRecordedKinds();
    // The checked kinds' ids of the three lists, in order.
    CIntArray CheckedKinds();
};
