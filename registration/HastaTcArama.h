#pragma once
// The details of a person for a query of the national register: by name,
// parents, birth date and gender (right) or by register entry (left), both
// in a province and district. The form checks what is entered; no register
// is queried, so the national id it gives back stays empty.
#include "controls/DateTimeEdit.h"
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FStatic.h"
#include "data/AdoCtrl.h"
#include "resource.h"
#include <initializer_list>

class CHastaTcArama : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HASTA_TC_ARAMA };
    explicit CHastaTcArama(CWnd* pParent = nullptr);

    CFComboBox m_Il;    // item data KOD_ID of ILLER
    CFComboBox m_Ilce;  // item data ILCE_ID of ILCELER
    CDateTimeEdit m_DogumTarihiEdit{"DD.MM.YYYY"};
    CComboBox m_Cinsiyet;
    CFStatic m_TcKimlikNo;
    // In and out: as the user left them, whatever way the form was closed.
    CString m_strAdi;
    CString m_strSoyadi;
    CString m_strBabaAdi;
    CString m_strAnneAdi;
    COleDateTime m_DogumTarihi;  // in: shown when valid; null at start
    CString m_strCinsiyet;
    CString m_strCiltNo;
    CString m_strAileSiraNo;
    CString m_strKutukNo;
    CString m_strTcNo;  // out: the national id found
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter moves to the next control, except on a button.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The right-hand "Sorgula": the query by name.
    void OnOK() override;
    // The left-hand "Sorgula": the query by register entry.
    void OnSorgulaKutuk();
    // "Çık": takes the values, then closes.
    void OnCancel() override;
    void OnSelchangeIl();

private:
    void FillIlceler();
    struct Required {
        int id;
        const CString* value;
        const char* message;
    };
    // Takes the values; FALSE, with the first missing one's message and the
    // focus on it, when a district or a required text is missing.
    BOOL HasAll(std::initializer_list<Required> required);
};

// MexorDLL's FormCagir under "TCSorgulama": the four names and the birth date
// in; after the form, however it ended, the national id and the four names
// out. Always TRUE.
BOOL FormTCSorgulama(void* arg);
