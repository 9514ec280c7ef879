#pragma once
// One bulk message ("Mesaj Gönderme"): its text, when it was written and
// until when it is seen. A new one gets its number at the first save; the
// dialog stays open after saving.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "resource.h"

class CMesajlasma : public CFDialog {
public:
    enum { IDD = IDD_MESAJLASMA };
    explicit CMesajlasma(CWnd* pParent = nullptr);

    int m_nMesajId = 0;      // 1193; 0 for a new message
    CString m_strMesaj;      // 1195
    COleDateTime m_dtBaslama;
    COleDateTime m_dtBitis;
    CDateTimeCtrl m_dtBas;   // 1110
    CDateTimeCtrl m_dtSon;   // 1111
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnKaydet();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFields();
};
