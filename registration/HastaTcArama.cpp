/*
 * Collects a person's details and checks them for one of two kinds of query, each with its own
 * list of required texts. OnInitDialog fills the province box from the application's cached
 * tables, and the district box always follows the chosen province through FillIlceler. Both query
 * buttons go through HasAll, which moves the controls' contents into the members before it tests
 * them. FormTCSorgulama carries the record's values in and takes them back once the form has
 * closed.
 */
#include "HastaTcArama.h"
#include "MexorDLLApp.h"
#include "data/InstallSettings.h"
#include "data/TCSorgulama.h"
#include "data/WindowHelpers.h"

namespace {
// Column positions in the district table as FillIlceler reads them; they must follow the order of
// the columns that table is loaded with.
enum { kIlceId, kIlId, kIlceAdi };
const char kDistrictMessage[] = "Hastanın İl ve İlçesini Belirtiniz";
}  // namespace

BEGIN_MESSAGE_MAP(CHastaTcArama, CFDialog)
    ON_BN_CLICKED(IDC_TC_SORGULA_KUTUK, OnSorgulaKutuk)
    ON_CBN_SELCHANGE(IDC_TC_IL, OnSelchangeIl)
END_MESSAGE_MAP()

CHastaTcArama::CHastaTcArama(CWnd* pParent) : CFDialog(IDD, pParent) { m_DogumTarihi.SetStatus(COleDateTime::null); }

void CHastaTcArama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TC_IL, m_Il);
    DDX_Control(pDX, IDC_TC_ILCE, m_Ilce);
    DDX_Control(pDX, IDC_TC_DOGUM_TARIHI, m_DogumTarihiEdit);
    DDX_Control(pDX, IDC_TC_CINSIYET, m_Cinsiyet);
    DDX_Control(pDX, IDC_TC_KIMLIK_NO, m_TcKimlikNo);
    DDX_Text(pDX, IDC_TC_ADI, m_strAdi);
    DDX_Text(pDX, IDC_TC_SOYADI, m_strSoyadi);
    DDX_Text(pDX, IDC_TC_BABA_ADI, m_strBabaAdi);
    DDX_Text(pDX, IDC_TC_ANNE_ADI, m_strAnneAdi);
    DDX_CBString(pDX, IDC_TC_CINSIYET, m_strCinsiyet);
    DDX_Text(pDX, IDC_TC_CILT_NO, m_strCiltNo);
    DDX_Text(pDX, IDC_TC_AILE_SIRA_NO, m_strAileSiraNo);
    DDX_Text(pDX, IDC_TC_KUTUK_NO, m_strKutukNo);
    // The date is moved by hand in the saving direction only; the other direction is done once, in
    // OnInitDialog, and only for a valid date.
    if (pDX->m_bSaveAndValidate) m_DogumTarihi = m_DogumTarihiEdit.GetDateTime();
}

BOOL CHastaTcArama::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Cinsiyet.AddString("Erkek");
    m_Cinsiyet.AddString("Kadın");
    m_DogumTarihiEdit.Clear();
    if (m_DogumTarihi.GetStatus() == COleDateTime::valid) m_DogumTarihiEdit.SetDateTime(m_DogumTarihi);
    m_TcKimlikNo.SetText(m_strTcNo);
    CMexorDLLApp& app = theMexorApp();
    // The order matters: the tables must be loaded before the provinces are filled, and
    // FillIlceler needs both the district table and the province selected in m_Il.
    app.LoadIlIlceTables(&m_Ado);
    app.m_IlTable.FillComboBox(&m_Il, CInstallSettings::DefaultProvince());
    FillIlceler();
    return TRUE;
}

// The districts of the chosen province; the installation's default one
// chosen when it is among them.
void CHastaTcArama::FillIlceler() {
    m_Ilce.ResetContent();
    const int il = (int)GetComboItemData(&m_Il);
    CTable& ilceler = theMexorApp().m_IlceTable;
    for (POSITION pos = ilceler.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following row, so the current position is kept for the
        // GetItem calls.
        POSITION row = pos;
        ilceler.GetNext(pos);
        int ilce = 0, ilOfIlce = 0;
        CString adi;
        ilceler.GetItem(row, kIlId, ilOfIlce);
        if (ilOfIlce != il) continue;
        ilceler.GetItem(row, kIlceId, ilce);
        ilceler.GetItem(row, kIlceAdi, adi);
        // The id is attached at the index AddString returns, because a sorted box may insert the
        // name anywhere, not just at the end.
        m_Ilce.SetItemData(m_Ilce.AddString(adi), (DWORD_PTR)ilce);
    }
    // With a default of 0 or less, or one that belongs to another province, no district is
    // selected and HasAll will ask for it.
    const int wanted = CInstallSettings::DefaultDistrict();
    for (int i = 0; wanted > 0 && i < m_Ilce.GetCount(); ++i)
        if ((int)m_Ilce.GetItemData(i) == wanted) m_Ilce.SetCurSel(i);
}

void CHastaTcArama::OnSelchangeIl() { FillIlceler(); }

BOOL CHastaTcArama::HasAll(std::initializer_list<Required> required) {
    // The required entries point at the members, so the members must be refreshed from the
    // controls before the loop reads them.
    UpdateData(TRUE);
    if (m_Ilce.GetCurSel() < 0) {
        AfxMessageBox(kDistrictMessage);
        GotoDlgCtrl(&m_Ilce);
        return FALSE;
    }
    for (const Required& r : required) {
        // A copy is trimmed, so a text of blanks counts as missing while the member keeps what was
        // typed.
        CString value = *r.value;
        value.Trim();
        if (!value.IsEmpty()) continue;
        AfxMessageBox(r.message);
        GotoDlgCtrl(GetDlgItem(r.id));
        return FALSE;
    }
    return TRUE;
}

// With everything given the form stays open: the register is not queried.
void CHastaTcArama::OnOK() {
    HasAll({{IDC_TC_ADI, &m_strAdi, "Adını Giriniz"},
            {IDC_TC_SOYADI, &m_strSoyadi, "Soyadını Giriniz"},
            {IDC_TC_ANNE_ADI, &m_strAnneAdi, "Anne Adını Giriniz"},
            {IDC_TC_BABA_ADI, &m_strBabaAdi, "Baba Adını Giriniz"},
            {IDC_TC_CINSIYET, &m_strCinsiyet, "Cinsiyetini Giriniz"}});
}

void CHastaTcArama::OnSorgulaKutuk() {
    // The entries are tested in this order and the first missing one stops the check: with both
    // the name and the Cilt No empty, only the name is asked for.
    HasAll({{IDC_TC_ADI, &m_strAdi, "Adını Giriniz"},
            {IDC_TC_SOYADI, &m_strSoyadi, "Soyadını Giriniz"},
            {IDC_TC_AILE_SIRA_NO, &m_strAileSiraNo, "Aile Sırano Giriniz"},
            {IDC_TC_CILT_NO, &m_strCiltNo, "Cilt No Giriniz"},
            {IDC_TC_KUTUK_NO, &m_strKutukNo, "Kütük No Giriniz"}});
}

void CHastaTcArama::OnCancel() {
    // FormTCSorgulama reads the members after any ending, so the controls must be read while they
    // still exist.
    UpdateData(TRUE);
    EndDialog(IDCANCEL);
}

BOOL CHastaTcArama::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // Edit fields and boxes do not report DLGC_BUTTON, so Enter moves on from them and, being
        // swallowed here, does not press the default button and run OnOK. A focused button still
        // gets its Enter.
        if (focus && !(focus->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
            NextDlgCtrl();
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

BOOL FormTCSorgulama(void* arg) {
    CTCSorgulama& record = *static_cast<CTCSorgulama*>(arg);
    CHastaTcArama dlg;
    dlg.m_strAdi = record.ADI;
    dlg.m_strSoyadi = record.SOYADI;
    dlg.m_strBabaAdi = record.BABA_ADI;
    dlg.m_strAnneAdi = record.ANNE_ADI;
    dlg.m_DogumTarihi = record.DOGUM_TARIHI;
    // The result is not tested, because OnCancel has stored the entered values as well.
    dlg.DoModal();
    record.TC_NO = dlg.m_strTcNo;
    record.ADI = dlg.m_strAdi;
    record.SOYADI = dlg.m_strSoyadi;
    record.BABA_ADI = dlg.m_strBabaAdi;
    record.ANNE_ADI = dlg.m_strAnneAdi;
    return TRUE;
}
