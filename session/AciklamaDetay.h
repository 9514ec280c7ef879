#pragma once
// The large editor for long texts (notes, result comments). The text can be
// saved as one of the user's templates of type "ACIKLAMADETAY" and replaced
// by a saved one; F2 confirms.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Font.h"
#include "resource.h"

class CAciklamaDetay : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_ACIKLAMA_DETAY };
    explicit CAciklamaDetay(CWnd* pParent = nullptr);

    CString m_strAciklama;
    // Templates are saved on its connection.
    CAdoCtrl m_Ado;
    CEdit m_editAciklama;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSablonKaydet();
    void OnSablonSec();

private:
    // The edit's font, for the life of the screen.
    CFont m_font;
};
