#pragma once
// The doctor screen's examination page: for the examination line selected in
// the examined list, the patient's complaint, the treatment, the diagnoses,
// the drugs, the prescription number and, for women of 15 to 49, whether the
// patient is pregnant. The texts are saved when the doctor leaves the page,
// presses Enter, takes another line or reports the prescription.
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "resource.h"

class CDoktorForm;

class CDoktorHastaIlkIslem : public CFTabPageDlg {
public:
    enum { IDD = IDD_DOKTOR_HASTA_ILK_ISLEM };
    CDoktorHastaIlkIslem();

    BOOL DestroyWindow() override;
    // Enter and Esc in the page are the screen's: Enter saves, Esc leaves.
    void OnOK() override;
    void OnCancel() override;
    void OnTabActivate() override;
    void OnTabDeactivate() override;

    // The line's complaint, treatment, prescription number and pregnancy
    // state as the controls hold them; nothing without a line. FALSE when a
    // statement failed.
    BOOL Save();
    // The line's texts, drugs and diagnoses into the controls.
    void LoadLine();
    // Adds a diagnosis to the line, asking the case type and the patient's
    // phone and address for a notifiable disease. TRUE when it was added.
    BOOL AddDiagnosis(int teshisId);

    // The selected examined row of the first page, -1 for none.
    int SelectedExaminedRow();

    CFListCtrl m_lstIlaclar;       // 1008
    CFListCtrl m_lstTanilar;       // 1009
    CString m_strSikayet;          // 1068
    CString m_strTedavi;           // 1069
    CString m_strTaniKodu;         // 1011
    CString m_strReceteTakipNo;    // 1072
    int m_bGebeEvet = 0;           // 1157
    int m_bGebeHayir = 0;          // 1158
    CString m_strTedaviLoaded;     // the treatment as last loaded or saved
    CDoktorForm* m_pDoktorForm = nullptr;
    int m_bNewLine = 0;            // the last activation took another line
    int FORM_ID = 0;
    int ITEM_ID = 0;
    CString BIRIM_KOD;
    int m_bGebelikUygun = 0;       // the pregnancy state is asked

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSikayetListesi();
    void OnTaniEkle();
    void OnTaniSil();
    void OnIlacEkle();
    void OnIlacSil();
    void OnHastaDetay();
    void OnReceteBildir();
    void OnGebeEvet();
    void OnGebeHayir();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPregnancy(int nCmdShow);
    void ShowDiagnosisPicker();
    // The line's key as the where part of its rows' statements.
    CString LineCondition(LPCTSTR alias) const;
    // Set while the page is made current again after a refused leave: the
    // remembered treatment stays the saved one.
    int m_bReturning = 0;
};
