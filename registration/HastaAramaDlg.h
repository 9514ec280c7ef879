#pragma once
// The patient search: a patient number, a national id, a file barcode or a
// name typed into one edit; the first 50 patients found are listed, and the
// chosen one goes back to the caller. From here a patient is corrected or a
// new one registered in the registration form.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CHastaAramaDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HASTA_ARAMA };
    explicit CHastaAramaDlg(CWnd* pParent = nullptr);

    // Runs the search on the edit's text; TRUE when the text was a number
    // (all digits), whatever was found.
    BOOL Search();

    CString m_strSearch;  // in: shown in the edit when the form opens
    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    // The chosen patient.
    int HASTA_ID = 0;
    int KURUM_ID = 0;
    int SOZLESME_ID = 0;
    CString KURUM_ADI;
    CString SOZLESME_ADI;
    CString ADI;
    CString SOYADI;
    CString BABA_ADI;
    COleDateTime DOGUM_TARIHI;
    CString TC_NO;
    CString SICIL_NO;
    CString CINSIYET;
    CString ADRES;
    CString YAKINLIK_KODU;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnDegistir();
    void OnYeniKayit();
    void OnChangeSearchText();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void ReadRow(int row);
    // The registration form on a patient (0: a new one with these names);
    // after its OK the search closes with that patient, as a search by its number.
    void Register(int hastaId, const CString& adi, const CString& soyadi);
    void SelectRow(int row);
};

// MexorDLL's FormCagir under "HastaArama": the search, or the registration
// form on the record's patient when its HASTA_ID is above 0. TRUE on OK.
BOOL FormHastaArama(void* arg);
