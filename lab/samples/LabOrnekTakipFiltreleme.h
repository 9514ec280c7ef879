#pragma once
// The criteria the sample tracking list searches its samples by; it only
// collects them, the list builds the query. Every criterion starts empty but
// the period the list presets.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabOrnekTakipFiltreleme : public CFDialog {
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_FILTRELEME };
    explicit CLabOrnekTakipFiltreleme(CWnd* pParent = nullptr);

    void PickPatient();
    void PickDoctor();
    void PickTest();

    COleDateTime m_Tarih1, m_Saat1, m_Tarih2, m_Saat2;
    CString m_strBarkod;   // the sample number printed on the label
    int m_nOrnekNo = 0;    // ORNEK_ID
    CString m_strHasta;
    int HASTA_ID = 0;
    CString m_strBirimKod;  // of the chosen health centre, empty for none
    int TUP_ID = 0;
    int CIHAZ_ID = 0;
    CString m_strDoktor;
    int DOKTOR_ID = 0;
    CString m_strTest;
    int HIZMET_ID = 0;
    BOOL m_bOnayli = FALSE;
    BOOL m_bOnaysiz = FALSE;
    BOOL m_bSonuclanmis = FALSE;
    BOOL m_bBeklemede = FALSE;

    CFComboBox m_cmbSaglikOcagi;  // 1113
    CFComboBox m_cmbOrnekTipi;    // 1114
    CFComboBox m_cmbCihaz;        // 1154
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHastaChange();
    void OnDoktorChange();
    void OnTestChange();
    DECLARE_MESSAGE_MAP()

private:
    // The choice's text written back into its field changes the field as
    // typing does; that change opens no chooser again.
    void ShowChoice();
    bool m_bShowing = false;
};
