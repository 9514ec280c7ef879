#pragma once
// The list of warnings: each of the caller's texts in dark red, one HTML item
// of a scrolling list, to be acknowledged or cancelled.
#include "platform/afx/Dialog.h"
#include "HTMLListCtrl.h"
#include "resource.h"

class CUyariList : public CDialogEx {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_UYARI_LIST };
    explicit CUyariList(CStringArray* pUyarilar, CWnd* pParent = nullptr);

    CStringArray* m_pUyarilar;  // the caller's
    CHTMLListCtrl m_List;

protected:
    BOOL OnInitDialog() override;
    void OnOkudum();
};
