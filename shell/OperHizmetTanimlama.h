#pragma once
// The service definitions: the billable services with their price, type,
// points, income code and billing flags, and the departments that may
// perform each. Services and their department links are cancelled and made
// active again, never deleted.
#include "controls/EditPara.h"
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class COperHizmetTanimlama : public CFDialog {
public:
    enum { IDD = IDD_OPER_HIZMET_TANIMLAMA };
    explicit COperHizmetTanimlama(CWnd* pParent = nullptr);

    // The search's statement: the typed name and code (LIKE, apostrophes
    // dropped, "*" a wildcard, "%" appended when none), the cancelled state
    // when exactly one box is ticked, a price other than 0, a type above 0.
    static CString SearchSql(CString name, CString code, BOOL cancelled, BOOL active, const COleCurrency& price,
                             int typeId);

    CEdit m_edAraAdi;          // 1014
    CEdit m_edAraKodu;         // 1015
    CFComboBox m_cmbAraTuru;   // 1006
    CEditPara m_edAraFiyat;    // 1008
    CButton m_chkAraIptal;     // 1016
    CButton m_chkAraAktif;     // 1071
    CFListCtrl m_List;         // 1001
    CFListCtrl m_ServisList;   // 1017
    CEdit m_edKodu;            // 1043
    CEdit m_edAdi;             // 1020
    CFComboBox m_cmbTuru;      // 1044
    CEditPara m_edFiyat;       // 1012
    CEdit m_edPuan;            // 1018
    CFComboBox m_cmbGelirKodu; // 1045
    CComboBox m_cmbLabListe;   // 1047
    CButton m_chkPuanOnay;     // 1073
    CButton m_chkDoktoraFatura;// 1074
    CEditPara m_edEkOdeme;     // 1013, hidden
    CEdit m_edAciklama;        // 1021, hidden
    CButton m_chkIptal;        // 1072, hidden
    CEdit m_edGssTipi;         // 1046, hidden
    CFComboBox m_cmbServis;    // 1093
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster" is the dialog's button 1: the search, never a close.
    void OnOK() override;
    void OnServiceChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKaydet();
    void OnIptalEt();
    void OnAktifYap();
    void OnServisEkle();
    void OnServisIptal();
    void OnServisAktif();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void ClearDetails();
    void ShowDetails(int row);
    // The service's row read again into its place from its KOD_ID.
    void RereadService(int row, int id);
    void SetServiceFlag(const char* flag);
    void SetLinkFlag(const char* flag);
    int SelectedServiceId();
};
