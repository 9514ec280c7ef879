#pragma once
// The institution a patient's costs are billed to, then its contract: the
// institutions of a group (or of all), searched by a part of their name and
// sorted by name or by code; "Kurumsuz" chooses none. The choice comes back
// with the group's flags saying which numbers the patient must bring.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CHastaKurumDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HASTA_KURUM };
    explicit CHastaKurumDlg(CWnd* pParent = nullptr);

    CComboBox m_AnaKurum;  // the groups; item data ANA_KURUM_ID
    // The institutions, sorted by their text; item data the row of the
    // institution cache (a POSITION, pointer-wide).
    CComboBox m_Kurum;
    int m_nSortByCode = 0;
    CString SOZLESME_ADI;
    int SOZLESME_ID = 0;
    int KURUM_ID = 0;  // in: the institution to preselect, 0 for none
    CString KURUM_ADI;
    // "E" where the patient must bring that number; "H" otherwise.
    CString SICIL_NO = "H";
    CString KARNE_NO = "H";
    CString YAKINLIK_KODU = "H";
    CString TAHSIS_NO = "H";
    CString TC_NO = "H";
    CString EMEKLI_SICIL_NO = "H";
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Seç": the selected institution's contract, then the choice.
    void OnOK() override;
    void OnKurumsuz();
    void OnAra();
    void OnTumu();
    void OnSelchangeAnaKurum();
    void OnKodunaGoreSirala();

private:
    // The institutions of the group (0: every group) whose name holds the text
    // (empty: all); a preselected institution among them is chosen at once.
    void FillKurumlar(int anaKurumId, const CString& text);
};

// MexorDLL's FormCagir under "KurumArama": nothing in; on OK every field of
// the CKurum out. TRUE on OK.
// Runs the chooser with the institution to preselect (0: none); on OK the
// record gets every field of the choice.
class CKurum;
BOOL ChooseKurum(CKurum& kurum, int preselected);
BOOL FormKurumArama(void* arg);
