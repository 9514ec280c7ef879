#pragma once
// The laboratory parameters: a tab dialog whose only page is the bacteria
// groups. Its pages work on the dialog's own connection.
#include "LabParamBakteriGrup.h"
#include "LabParamOrnekTanimlama.h"
#include "controls/FDialog.h"
#include "controls/FTabCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabParametre : public CFDialog {
public:
    enum { IDD = IDD_LAB_PARAMETRE };
    explicit CLabParametre(CWnd* pParent = nullptr);

    // The connection of the page within the window's tab control; null outside one.
    static CAdoCtrl* ConnectionOf(CWnd* page);

    CFTabCtrl m_Tab;
    CAdoCtrl m_Ado;
    CLabParamBakteriGrup m_BakteriGrup;
    // Held, never shown.
    CLabParamOrnekTanimlama m_OrnekTanimlama;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
