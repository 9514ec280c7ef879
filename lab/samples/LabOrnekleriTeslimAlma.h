#pragma once
// One barcode number read at the central laboratory: looked up as a bound
// barcode, else as a sample number, the sample's tube shown for two seconds
// before the dialog closes. With a preset text it is a plain input box for a
// positive number ("Asm Kabul").
#include "controls/FDialog.h"
#include "controls/FStatic.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabOrnekleriTeslimAlma : public CFDialog {
public:
    enum { IDD = IDD_LAB_ORNEKLERI_TESLIM_ALMA };
    enum { kShowTimer = 1, kShowMs = 2000 };
    explicit CLabOrnekleriTeslimAlma(CWnd* pParent = nullptr);

    // The sample a number names: the sample its bound barcode belongs to, else
    // the sample carrying it as its sample number. FALSE when none does.
    static BOOL LookUp(CAdoCtrl& query, long long number, int& ornekId, CString& birimKod);

    CFStatic m_Tup;         // 1270
    CString m_strBarkod;    // 1003
    CString m_strPreset;    // set by the caller: not empty = input-box mode
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
