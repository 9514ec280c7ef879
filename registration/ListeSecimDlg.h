#pragma once
// MexorDLL's list choice: the rows of a query in a list whose columns the
// list kind fixes (a patient's files, patients, codes, household members,
// pregnancies, names, or a list only to look at); the chosen row's id, or for
// the names its position, goes back. The main program has a list choice of
// its own under the same name.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CListeSecimDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LISTE_SECIM };
    // The kinds with columns; any other shows an empty list.
    enum Kind {
        kFiles = 1,      // a patient's files of this unit, read by the form itself
        kToLookAt = 2,   // "Tamam" ends it and chooses nothing
        kPatients = 3,
        kCodes = 4,
        kSimilarPatients = 5,
        kHousehold = 6,
        kPregnancies = 7,
        kNames = 8,      // the chosen row's position in the list as it stands
    };
    explicit CListeSecimDlg(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    int m_nKind = 0;
    int m_nId = 0;  // kind 1: the patient (HASTA_ID)
    CString m_strCaption;
    CString m_strQuery;  // the caller's query, for every kind but 1
    int m_nChosen = 0;   // out on OK
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);

private:
    CString FilesQuery() const;
};

// MexorDLL's FormCagir under "ListeSecimDlg": kind, id, caption and query in;
// on OK the chosen id out. TRUE on OK.
BOOL FormListeSecimDlg(void* arg);
