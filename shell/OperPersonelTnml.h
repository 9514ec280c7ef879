#pragma once
// The staff of the health centres ("Doktor Tanımlama"): found by name,
// centre and duty, edited in the fields below the list, saved after seven
// checks; a new member gets his user account at once (group 0, his user
// name as the first password), and a member's user follows him to another
// centre.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecSql;

class COperPersonelTnml : public CFDialog {
public:
    enum { IDD = IDD_OPER_PERSONEL_TNML };
    explicit COperPersonelTnml(CWnd* pParent = nullptr);

    // The message of the first check a member's fields fail, in the order
    // they are checked; empty when they pass.
    static CString CheckFields(const CString& adi, const CString& soyadi, const CString& tcNo,
                               const CString& birimKod, BOOL pratisyen, BOOL disDoktoru);
    // The search's statement: LIKE patterns of the names, the duty and the centre.
    static CString SearchSql(CString adi, CString soyadi, BOOL sadeceAktif, const CString& birimKod);

    CString m_strBulAdi;             // 1025
    CString m_strBulSoyadi;          // 1026
    CFComboBox m_cmbBulSaglikOcagi;  // 1019
    int m_bSadeceAktif = 0;          // 1155
    CFListCtrl m_List;               // 1006
    CString m_strAdi;                // 1027
    CString m_strSoyadi;             // 1031
    CString m_strTcNo;               // 1029
    CString m_strDiplomaNo;          // 1030
    CFComboBox m_cmbSaglikOcagi;     // 1113
    int m_bGorevDisinda = 0;         // 1028
    int m_bDisDoktoru = 0;           // 1032
    int m_bPratisyen = 0;            // 1034
    CString m_strSifre;              // 1036
    CString m_strKullaniciAdi;       // 1033
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster"
    void OnOK() override;
    void OnKaydet();
    void OnKullaniciOlustur();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRow(int row);
    void ClearFields();
    // Reads the member's row again from the database, whatever the search was.
    BOOL ReadRow(int row, int personelId);
    void AppendNewRecordRow();
    // The user of the member of the row: a free name, saved with its account.
    BOOL CreateUser(int row);
    // The user of a member who moved to another centre goes with him.
    BOOL MoveUser(CExecSql& exec, const CString& userName, const CString& birimKod);

    BOOL m_bFilling = FALSE;  // selection notices of the screen's own fills
};
