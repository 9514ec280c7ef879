#pragma once
// A culture's result for one tube of one sample (keyed by ORNEK_ID and
// TUP_ID, without the unit code): the growth status, the stained
// microscopy, a description, the organisms that grew with their colony
// counts, each organism's susceptibility to its group's antibiotic panel,
// ESBL and the pairs the report leaves out; approval of the tube's tests
// and its removal, which need the owner's visit.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabOrnekTakipMikrobiyoloji : public CFDialog {
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_MIKROBIYOLOJI };
    // pOwner: the general result entry, which gives the visit (FORM_ID);
    // none when opened from a patient's earlier results.
    explicit CLabOrnekTakipMikrobiyoloji(CWnd* pOwner = nullptr);

    void LoadOrganisms();
    void LoadOrganismChoices();
    void LoadSusceptibilityGrid();
    void AddOrganism();
    void RemoveOrganism();
    BOOL SaveResults();
    void Approve();
    void RemoveApproval();
    // The buttons and texts of an approved (read-only) or open tube.
    void ShowApproved(BOOL approved);

    // The result cell's text and colour code of a stored code ("A", "B", "C").
    static CString CodeText(const CString& code, int* color);
    // The stored code of a result cell's text; empty for anything else.
    static CString TextCode(const CString& text);

    int ORNEK_ID = 0;  // set by the opener
    int TUP_ID = 0;    // set by the opener
    int FORM_ID = 0;   // the owner's visit, set with the owner
    CWnd* m_pOwner = nullptr;
    CString m_strTupAdi;
    CFComboBox m_cmbUreme;        // 1652
    CString m_strMikroskobi;      // 1022
    CString m_strAciklama;        // 1021
    BOOL m_bEsblPozitif = FALSE;  // 1715
    BOOL m_bEsblNegatif = FALSE;  // 1071
    CFListCtrl m_lstOrganizma;    // 1647
    CFComboBox m_cmbOrganizma;    // 1649
    CFListCtrl m_Grid;            // 1648
    // per grid column: the organism of a result column, 0 for every other
    CArray<int, int> m_ColumnOrganism;
    CFListCtrl* m_pChangedList = nullptr;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override { SaveResults(); }
    // The condition on LAB_ORNEKLERI_ITEM of the tube's tests: the item's own
    // tube, else its sample's.
    CString TubeItems() const;
    LRESULT OnListChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCellChanged(WPARAM wParam, LPARAM lParam);
    void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOrganismsChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEsblPozitif();
    void OnEsblNegatif();
    void OnSaveMicroscopy();
    void OnTakeMicroscopy();
    void OnSaveDescription();
    void OnTakeDescription();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
