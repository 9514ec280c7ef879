#pragma once
// The health centres of the province (SAGLIK_OCAKLARI): name, version and
// address of each, its account for the national register, its district and
// default neighbourhood. A centre's code is set once, when it is added.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class SaglikOcaklari : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_SAGLIK_OCAKLARI };
    explicit SaglikOcaklari(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CFComboBox m_Ilce;
    CFComboBox m_Mahalle;
    CString m_strKodu;
    CString m_strAdi;
    CString m_strVersion;
    CString m_strIp;
    CString m_strTcKullaniciAdi;
    CString m_strTcSifre;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnSelchangeIlce();
    void OnYeniMahalle();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The chosen district's neighbourhoods, read afresh.
    void FillMahalleler();
    // The stored password of the centre, which the list does not hold.
    CString ReadTcSifre(const CString& code);
};

// MexorDLL's FormCagir under "SaglikOcaklari": the dialog's result.
BOOL FormSaglikOcaklari(void* arg);
