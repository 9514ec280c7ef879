#pragma once
// The full thalassaemia state of a sample: one box per letter. The caller
// gives the state text and, on IDOK, stores the text it gets back.
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabTalesemiDurumu : public CDialogEx {
public:
    enum { IDD = IDD_LAB_TALESEMI_DURUMU };
    explicit CLabTalesemiDurumu(CWnd* pParent = nullptr);

    CString m_strDurum;  // in and out: letters of H, T, O, B, D, A
    BOOL m_bHasta = FALSE, m_bTasiyici = FALSE, m_bOrakTasiyici = FALSE;
    BOOL m_bBetaOrak = FALSE, m_bDiger = FALSE, m_bOrakHasta = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
