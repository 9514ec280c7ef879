#pragma once
// The administration of groups, users and rights ("Grup Yetkileri"):
// groups are defined and renamed, users created, moved into and out of a
// group in a health centre, found, deleted and given a new password; the
// screens of the menu are granted per group and centre, and the laboratory's
// tubes per group, tube and centre.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "platform/afx/FormView.h"
#include "resource.h"
#include <vector>

class CKullaniciYetkiView : public CFormView {
    DECLARE_DYNCREATE(CKullaniciYetkiView)
public:
    enum { IDD = IDD_KULLANICI_YETKI };
    CKullaniciYetkiView();

    // The candidates for a new user's name, in the order they are tried;
    // those longer than the column are left out.
    static std::vector<CString> UserNameCandidates(const CString& adi, const CString& soyadi);
    // The first candidate no user has, compared as the database compares
    // names (Turkish, case-insensitive); empty when none is free.
    static CString FreeUserName(CAdoCtrl& query, const CString& adi, const CString& soyadi);

    CComboBox m_cmbSaglikOcagi;   // 1114
    CFListCtrl m_lstGruplar;      // 1009
    CFListCtrl m_lstEkranlar;     // 1011
    CFListCtrl m_lstGrupsuz;      // 1147
    CFListCtrl m_lstGrubaBagli;   // 1010
    CFListCtrl m_lstLab;          // 1013
    CString m_strGrupAdi;         // 1148
    CString m_strAdi;             // 1020
    CString m_strSoyadi;          // 1031
    CString m_strBulAdi;          // 1033
    CAdoCtrl m_Ado;

    // The selected group's id; -1 when no group is selected.
    int SelectedGroup();
    // The selected centre's unit code; empty when none.
    CString SelectedUnit();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUnitChanged();
    void OnScreenClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTubeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGrupEkle();
    void OnGrupDegistir();
    void OnGrupSil();
    void OnGrubaKoy();
    void OnGruptanAl();
    void OnYeniKullanici();
    void OnKullaniciBul();
    void OnKullaniciSil();
    void OnSifreSifirla();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void FillGroups();
    void FillScreens();
    void FillUngrouped();
    void FillUnits();
    void FillTubes();
    // The group's users in the centre and its grants there.
    void LoadSelection();
    void FillGroupUsers(int grupId, const CString& unit);
    // Runs a change; FALSE (after the statement's own message) when it failed.
    BOOL Run(const CString& sql);
    // Runs an update of rows the lists show; FALSE too when it found none.
    // A deletion that finds none needs no check: the row is gone either way.
    BOOL RunOnRows(const CString& sql);
    static BOOL UserExists(CAdoCtrl& query, const CString& name);
    static void Select(CFListCtrl& list, int row);
    static int FindRow(CFListCtrl& list, LPCTSTR field, const CString& text);

    CStringArray m_Units;      // the centres' codes, the combo's item data indexes them
    BOOL m_bFilling = FALSE;   // selection notices while a list is filled are not the user's
};
