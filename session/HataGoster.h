#pragma once
// VelkorDll's error dialog: the message and the detail (for a failed
// statement, the database's text and the statement) in two boxes, each with
// a button that copies it for the support staff.
#include "controls/FDialog.h"
#include "resource.h"

class CHataGoster : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HATA_GOSTER };
    CHataGoster(CString message, CString detail, CWnd* pParent = nullptr);

    // The colour edits of the boxes stand as plain edits until CFColorEdit
    // exists; ApplyColors gives them its colours.
    CEdit m_editMesaj;
    CEdit m_editDetay;
    CString m_strDetay;
    CString m_strMesaj;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Command 2, the cancel command: Esc and the close box copy the message too.
    void OnCancel() override;
    void OnKopyalaDetay();
    void OnKapat();
};
