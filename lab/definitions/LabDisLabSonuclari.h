#pragma once
// The result files outside laboratories returned for one patient file: kept
// whole in the database with a date and a description, and written back to
// the temporary folder to be opened with the desktop's program for them.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabDisLabSonuclari : public CDialogEx {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_DIS_LAB_SONUCLARI };
    explicit CLabDisLabSonuclari(CWnd* pParent = nullptr);

    // The extension a file is written back under: the text after the last
    // "." of the name, when it is 1 to 10 letters and digits; else "bin". So
    // a stored text never leaves the folder or names a program.
    static CString SafeExtension(const CString& extension);
    static CString ExtensionOf(const CString& path);

    int m_nFormId = 0;  // set by the caller
    COleDateTime m_Tarih;
    CString m_strAciklama;
    CString m_strDosya;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Ekle", and Enter: the dialog stays open.
    void OnOK() override;
    void OnDosyaSec();
    void OnSil();
    void OnGoster();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
