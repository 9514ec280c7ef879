#pragma once
// Sample taking: the patients whose visits request laboratory tests, the
// chosen patient's tubes (one row per visit and tube type), and for the
// selected tubes the samples taken (one transaction per tube), handed over,
// labelled, and bound to pre-printed barcodes.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "controls/SerialPort.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CSessionContext;
class CTable;

class CLabHastaOrn : public CFDialog {
public:
    enum { IDD = IDD_LAB_HASTA_ORN };
    explicit CLabHastaOrn(CWnd* pParent = nullptr);
    ~CLabHastaOrn() override;

    // One requested laboratory service of the chosen patient, not yet rendered.
    class COrnHasta {
    public:
        int ITEM_ID = 0;
        int FORM_ID = 0;
        int SERVIS_ID = 0;  // the laboratory department
        int TUP_ID = 0;
        int HIZMET_ID = 0;
        CString ADI;  // the tube's
        CString METERYAL;
        CString SERVIS_ADI;
        CString ORNEK_TIPI;
        COleDateTime TARIH;  // the visit's
        CString DOKTOR;      // the requesting doctor's name
        int ISTEYEN_DOKTOR_ID = 0;
        int ISTEYEN_SERVIS_ID = 0;
        CString ETIKET;
        CString MIN;
        CString MAX;
        int SIRANO = 0;
        CString BIRIM;
        CString KISA_ADI;
        CString BIRIM_KOD;  // the visit's unit
    };

    // Patient-list and tube-list modes, as their buttons.
    enum PatientMode { kPendingPatients, kHandedOverPatients, kTakenPatients };
    enum TubeMode { kPendingTubes, kTakenTubes, kHandedOverTubes, kAllTubes };

    // Each from the first selected tube row after `after` (-1: the first).
    void TakeSamples(int after);
    void HandOver(int after);
    void PrintTubeLabels();
    void PrintVisitLabel();
    void EnterBarcodes();
    void LoadTubes();
    void LoadPendingTubes();
    void LoadPatients();
    void ShowTubeContents();
    void FreeRequestedServices();

    // The window of the lists: start date at start time to end date at end time.
    COleDateTime WindowStart() const;
    COleDateTime WindowEnd() const;

    CFListCtrl m_lstTup;    // 1008
    CFListCtrl m_lstHasta;  // 1009
    CDateTimeCtrl m_ctlTarih1, m_ctlSaat1, m_ctlTarih2, m_ctlSaat2;
    int HASTA_ID = 0;
    CString m_strHasta;  // "%s %s (%d)"
    COleDateTime m_Tarih1, m_Saat1, m_Tarih2, m_Saat2;
    int m_nPatientMode = kPendingPatients;
    int m_nTubeMode = kPendingTubes;
    CTypedPtrList<CPtrList, COrnHasta*> m_OrnList;
    CAdoCtrl m_Ado;   // every query and the sample's transaction
    CAdoCtrl m_Ado2;  // the sample-number counter
    CSerialPort m_SerialPort;
    CSessionContext* m_pSession = nullptr;
    CTable* m_pAltGrupTable = nullptr;  // the application's, loaded once per run

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;
    void OnOrnekAlindi();
    void OnTeslimAlindi();
    void OnYeniHasta();
    void OnYenile();
    void OnKapat();
    void OnPatientMode(UINT nID);
    void OnTubeMode(UINT nID);
    void OnPatientChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTubeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // Reads the pickers into the four values.
    void ReadWindow();
    // The unit condition (a user of any unit but "000") or the group's tube
    // rights ("000"), on the visit's unit and the tube given.
    CString RightsCondition(const char* unitColumn, const char* tubeColumn) const;
    // Appends the taken or handed-over samples of the patient.
    void AppendSamples(bool handedOver);
    // One tube: its sample taken in a transaction of its own; FALSE when the
    // run stops at it.
    BOOL TakeTube(int row);
    BOOL WriteTubeLabel(int row, const CString& language);
    int SelectedTubeAfter(int after) const;
};
