/*
 * Collects search criteria in public members that the opener can read after the dialog closes.
 * Patient, doctor and test are each held as an id with a display text, and a chooser sets or
 * clears the two together. Changing one of those texts opens its chooser, so m_bShowing marks the
 * moments when the code itself writes to the fields. The combo selections are turned into ids and
 * a unit code only on OK.
 */
#include "LabOrnekTakipFiltreleme.h"
#include "data/Hasta.h"
#include "data/Hizmet.h"
#include "data/Personel.h"

BEGIN_MESSAGE_MAP(CLabOrnekTakipFiltreleme, CFDialog)
ON_BN_CLICKED(IDC_LOF_HASTA_SEC, PickPatient)
ON_BN_CLICKED(IDC_LOF_DOKTOR_SEC, PickDoctor)
ON_BN_CLICKED(IDC_LOF_TEST_SEC, PickTest)
ON_EN_CHANGE(IDC_LOF_HASTA, OnHastaChange)
ON_EN_CHANGE(IDC_LOF_DOKTOR, OnDoktorChange)
ON_EN_CHANGE(IDC_LOF_TEST, OnTestChange)
END_MESSAGE_MAP()

CLabOrnekTakipFiltreleme::CLabOrnekTakipFiltreleme(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabOrnekTakipFiltreleme::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOF_SAGLIK_OCAGI, m_cmbSaglikOcagi);
    DDX_Control(pDX, IDC_LOF_ORNEK_TIPI, m_cmbOrnekTipi);
    DDX_Control(pDX, IDC_LOF_CIHAZ, m_cmbCihaz);
    DDX_DateTimeCtrl(pDX, IDC_LOF_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_LOF_SAAT1, m_Saat1);
    DDX_DateTimeCtrl(pDX, IDC_LOF_TARIH2, m_Tarih2);
    DDX_DateTimeCtrl(pDX, IDC_LOF_SAAT2, m_Saat2);
    DDX_Text(pDX, IDC_LOF_BARKOD, m_strBarkod);
    DDX_Text(pDX, IDC_LOF_ORNEK_NO, m_nOrnekNo);
    DDX_Text(pDX, IDC_LOF_HASTA, m_strHasta);
    DDX_Text(pDX, IDC_LOF_DOKTOR, m_strDoktor);
    DDX_Text(pDX, IDC_LOF_TEST, m_strTest);
    DDX_Check(pDX, IDC_LOF_ONAYLI, m_bOnayli);
    DDX_Check(pDX, IDC_LOF_ONAYSIZ, m_bOnaysiz);
    DDX_Check(pDX, IDC_LOF_SONUCLANMIS, m_bSonuclanmis);
    DDX_Check(pDX, IDC_LOF_BEKLEMEDE, m_bBeklemede);
}

BOOL CLabOrnekTakipFiltreleme::OnInitDialog() {
    // The base call writes the members into the edit fields, which can raise change notices; the
    // flag keeps these from opening choosers. The combos are filled afterwards because they are
    // attached to their controls during that same call.
    m_bShowing = true;
    CFDialog::OnInitDialog();
    m_bShowing = false;
    m_cmbSaglikOcagi.FillHealthCentres(&m_Ado, "");
    m_cmbCihaz.FillLookupSet(&m_Ado, "SYSCIHAZ");
    m_cmbOrnekTipi.FillFromSql(&m_Ado, "SELECT TUP_ID, ADI FROM LAB_TUPLERI ORDER BY ADI");
    return TRUE;
}

void CLabOrnekTakipFiltreleme::OnOK() {
    // Read before the base call closes the dialog, while the combo windows still exist.
    CIHAZ_ID = m_cmbCihaz.GetSelectedId();
    TUP_ID = m_cmbOrnekTipi.GetSelectedId();
    m_strBirimKod = m_cmbSaglikOcagi.GetSelectedDataText();
    CFDialog::OnOK();
}

void CLabOrnekTakipFiltreleme::ShowChoice() {
    m_bShowing = true;
    UpdateData(FALSE);
    m_bShowing = false;
}

void CLabOrnekTakipFiltreleme::PickPatient() {
    // a number field that does not read leaves the dialog as typed
    if (!UpdateData(TRUE)) return;
    CHasta hasta;
    if (hasta.Search()) {
        HASTA_ID = hasta.HASTA_ID;
        // The number in brackets is the id, so patient 42 ends in "[ 42 ]". A search without a
        // choice resets the id to 0, so no old id stays behind an empty text.
        m_strHasta.Format(" %s %s [ %d ]", hasta.ADI.GetString(), hasta.SOYADI.GetString(), hasta.HASTA_ID);
    } else {
        HASTA_ID = 0;
        m_strHasta.Empty();
    }
    ShowChoice();
}

void CLabOrnekTakipFiltreleme::PickDoctor() {
    if (!UpdateData(TRUE)) return;
    CPersonel doctor;
    if (doctor.Select()) {
        DOKTOR_ID = doctor.PERSONEL_ID;
        m_strDoktor = doctor.m_strName;
    } else {
        DOKTOR_ID = 0;
        m_strDoktor.Empty();
    }
    ShowChoice();
}

void CLabOrnekTakipFiltreleme::PickTest() {
    if (!UpdateData(TRUE)) return;
    CHizmet service(&m_Ado);
    // No institution or contract is set before this selection, unlike when a service is added to a
    // sample.
    if (service.SelectService()) {
        HIZMET_ID = service.HIZMET_ID;
        m_strTest = service.ADI;
    } else {
        HIZMET_ID = 0;
        m_strTest.Empty();
    }
    ShowChoice();
}

void CLabOrnekTakipFiltreleme::OnHastaChange() {
    // A single typed character is enough to open the search; its result then replaces that text.
    if (!m_bShowing) PickPatient();
}

void CLabOrnekTakipFiltreleme::OnDoktorChange() {
    if (!m_bShowing) PickDoctor();
}

void CLabOrnekTakipFiltreleme::OnTestChange() {
    if (!m_bShowing) PickTest();
}
