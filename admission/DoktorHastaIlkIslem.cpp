/*
 * Keeps the texts, diagnoses and drugs of one examination line, whose key is held in FORM_ID,
 * ITEM_ID and BIRIM_KOD. OnTabActivate takes the key from the selected examined row, saves the
 * line held before and loads the new one; OnTabDeactivate checks the pregnancy answer, saves and
 * repaints the examined row if the treatment changed. The texts wait in the controls until Save,
 * while added diagnoses and deletions go to the database at once. Statements share the form's
 * m_Ado, so values of one result must be copied out before the next statement runs. The two
 * pickers belong to the application and are pointed at this page when opened.
 */
#include "DoktorHastaIlkIslem.h"
#include "DoktorForm.h"
#include "DoktorHastaSikayet.h"
#include "DoktorIlaclar.h"
#include "DoktorTaniEk.h"
#include "DoktorTaniKodlari.h"
#include "data/ExecSql.h"
#include "data/Hasta.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include <vector>

BEGIN_MESSAGE_MAP(CDoktorHastaIlkIslem, CFTabPageDlg)
ON_BN_CLICKED(IDC_DHI_SIKAYET_LISTESI, OnSikayetListesi)
ON_BN_CLICKED(IDC_DHI_TANI_EKLE, OnTaniEkle)
ON_BN_CLICKED(IDC_DHI_TANI_SIL, OnTaniSil)
ON_BN_CLICKED(IDC_DHI_ILAC_EKLE, OnIlacEkle)
ON_BN_CLICKED(IDC_DHI_ILAC_SIL, OnIlacSil)
ON_BN_CLICKED(IDC_DHI_HASTA_DETAY, OnHastaDetay)
ON_BN_CLICKED(IDC_DHI_RECETE_BILDIR, OnReceteBildir)
ON_BN_CLICKED(IDC_DHI_GEBE_EVET, OnGebeEvet)
ON_BN_CLICKED(IDC_DHI_GEBE_HAYIR, OnGebeHayir)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kSilinsinMi[] = "Silmek İstediğinizden Emin misiniz";
}  // namespace

CDoktorHastaIlkIslem::CDoktorHastaIlkIslem() : CFTabPageDlg(IDD) {}

// UpdateData(TRUE) copies the controls into these members and UpdateData(FALSE) copies them back.
// Members are therefore stale until the first is called, and the second overwrites typing that was
// not read before.
void CDoktorHastaIlkIslem::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DHI_ILACLAR, m_lstIlaclar);
    DDX_Control(pDX, IDC_DHI_TANILAR, m_lstTanilar);
    DDX_Text(pDX, IDC_DHI_SIKAYET, m_strSikayet);
    DDX_Text(pDX, IDC_DHI_TEDAVI, m_strTedavi);
    DDX_Text(pDX, IDC_DHI_TANI_KODU, m_strTaniKodu);
    DDX_Text(pDX, IDC_DHI_RECETE_TAKIP_NO, m_strReceteTakipNo);
    DDX_Check(pDX, IDC_DHI_GEBE_EVET, m_bGebeEvet);
    DDX_Check(pDX, IDC_DHI_GEBE_HAYIR, m_bGebeHayir);
}

BOOL CDoktorHastaIlkIslem::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);
    // The zero-width id columns hold the keys that the delete handlers put into their statements.
    m_lstIlaclar.AddColumn("ILAC_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstIlaclar.AddColumn("ILAC_ADI", "İlaç", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstIlaclar.AddColumn("DOZAS", "Dozajı", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    m_lstTanilar.AddColumn("TESHIS_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstTanilar.AddColumn("KOD", "Kodu", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_lstTanilar.AddColumn("TESHIS_ADI", "Adı", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    // The patient is not known yet; OnTabActivate decides whether the question is shown.
    ShowPregnancy(SW_HIDE);
    return TRUE;
}

BOOL CDoktorHastaIlkIslem::DestroyWindow() {
    // The pickers outlive the screen: they forget the page and go out of
    // sight, so no choice reaches a page that is gone.
    CMEXORApp& app = TheMexorApp();
    // The cast gives null when no picker was made yet. A picker that now serves another page is
    // left alone, hence the test on m_pPage.
    if (auto* tani = dynamic_cast<CDoktorTaniKodlari*>(app.m_pTaniSecim); tani && tani->m_pPage == this) {
        tani->m_pPage = nullptr;
        tani->ShowWindow(SW_HIDE);
    }
    if (auto* ilac = dynamic_cast<CDoktorIlaclar*>(app.m_pIlacSecim); ilac && ilac->m_pPage == this) {
        ilac->m_pPage = nullptr;
        ilac->ShowWindow(SW_HIDE);
    }
    return CFTabPageDlg::DestroyWindow();
}

// The page does not close itself here. The form receives the command as if its own button had been
// clicked, and being sent rather than posted, it is handled before this call returns.
void CDoktorHastaIlkIslem::OnOK() { m_pDoktorForm->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

void CDoktorHastaIlkIslem::OnCancel() { m_pDoktorForm->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

// Hides or shows the two boxes and their companion control together; an id without a control is
// skipped.
void CDoktorHastaIlkIslem::ShowPregnancy(int nCmdShow) {
    for (int id : {IDC_DHI_GEBE_EVET, IDC_DHI_GEBE_HAYIR, IDC_DHI_GEBELIK})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(nCmdShow);
}

int CDoktorHastaIlkIslem::SelectedExaminedRow() {
    return m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetSelectedItem();
}

CString CDoktorHastaIlkIslem::LineCondition(LPCTSTR alias) const {
    CString where;
    where.Format(" %sFORM_ID = %d AND %sITEM_ID = %d AND %sBIRIM_KOD = %s ", alias, FORM_ID, alias, ITEM_ID, alias,
                 SqlText(BIRIM_KOD).GetString());
    return where;
}

void CDoktorHastaIlkIslem::OnTabActivate() {
    // 1.
    m_bGebelikUygun = 0;
    ShowPregnancy(SW_HIDE);
    // 2.
    CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    const int row = examined.GetSelectedItem();
    // Without a row there is no line to work on, so the user is sent to the first page. The key
    // and the controls keep their values, and the returning mark is dropped because no refused
    // leave is being resumed.
    if (row < 0) {
        m_bReturning = 0;
        AfxMessageBox("Lütfen Hastayı Muayeneye Alınız veya Muayene Edilmiş Bir Hastayı Seçiniz");
        m_pDoktorForm->m_Tab.SelectTab(0);
        return;
    }
    // 3.
    CString cinsiyet;
    int yas = 0;
    examined.GetItemValue(row, CString("CINSIYET"), cinsiyet);
    examined.GetItemValue(row, CString("YAS"), yas);
    // Both bounds are included: 15 and 49 are asked, 14 and 50 are not. Besides showing the boxes,
    // the flag makes OnTabDeactivate insist on an answer.
    if (cinsiyet == "K" && yas >= 15 && yas <= 49) {
        ShowPregnancy(SW_SHOW);
        m_bGebelikUygun = 1;
    }
    // 4.
    int itemId = 0, formId = 0;
    CString birimKod;
    examined.GetItemValue(row, CString("ITEM_ID"), itemId);
    examined.GetItemValue(row, CString("FORM_ID"), formId);
    examined.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    m_bNewLine = 0;
    if (itemId != ITEM_ID) {
        // Save writes under the key members, so it must run before they change; otherwise the
        // previous patient's texts would be stored under the new line. On the first activation the
        // key is still 0 and Save does nothing.
        Save();
        ITEM_ID = itemId;
        FORM_ID = formId;
        BIRIM_KOD = birimKod;
        // OnIlacEkle reads this mark to decide whether the last used drugs must be read again.
        m_bNewLine = 1;
        LoadLine();
    }
    // 5. back after a refused leave, nothing was saved: the saved treatment
    // is still the one to compare with
    if (!m_bReturning || m_bNewLine) {
        UpdateData(TRUE);
        m_strTedaviLoaded = m_strTedavi;
    }
    // The mark counts for one activation. Left set, it would keep a later activation of the same
    // line from taking its treatment as the new base.
    m_bReturning = 0;
}

void CDoktorHastaIlkIslem::LoadLine() {
    // Everything is emptied first, because a line that was not saved yet has no row and must not
    // show the texts of the line before.
    m_strSikayet.Empty();
    m_strTedavi.Empty();
    m_strReceteTakipNo.Empty();
    m_strTaniKodu.Empty();
    m_bGebeEvet = m_bGebeHayir = 0;
    m_lstIlaclar.DeleteAllItems();
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    ado.SetSQL("SELECT SIKAYET, TEDAVI, GSS_RECETE_TAKIP_NO, GEBELIK_DURUMU FROM DOKTOR_TANI_TEDAVI_SEVK (NOLOCK) WHERE " +
               LineCondition(""));
    if (ado.Refresh() && ado.RowCount() > 0) {
        CString gebelik;
        // The values are copied out before the two lists below run their own queries on the same
        // object.
        ado.GetValue("SIKAYET", m_strSikayet);
        ado.GetValue("TEDAVI", m_strTedavi);
        ado.GetValue("GSS_RECETE_TAKIP_NO", m_strReceteTakipNo);
        ado.GetValue("GEBELIK_DURUMU", gebelik);
        // One field feeds two boxes. Anything other than E or H leaves both empty, which
        // OnTabDeactivate treats as unanswered when the question applies.
        m_bGebeEvet = gebelik == "E";
        m_bGebeHayir = gebelik == "H";
    }
    m_strTedaviLoaded = m_strTedavi;
    m_lstIlaclar.Refresh("SELECT DI.ILAC_ID, I.ILAC_ADI, DI.DOZAS, DI.BIRIM_KOD FROM DOKTOR_ILACLAR DI (NOLOCK) "
                         "INNER JOIN ILACLAR I (NOLOCK) ON I.ILAC_ID = DI.ILAC_ID WHERE " + LineCondition("DI."),
                         &ado, TRUE);
    m_lstTanilar.Refresh("SELECT DT.TESHIS_ID, T.KOD, T.TESHIS_ADI FROM DOKTOR_TANI DT (NOLOCK) "
                         "INNER JOIN TESHISLER T (NOLOCK) ON T.TESHIS_ID = DT.TESHIS_ID WHERE " + LineCondition("DT."),
                         &ado, TRUE);
    // OnTabActivate reads the controls back right after this load, so they must already hold the
    // new texts.
    UpdateData(FALSE);
}

BOOL CDoktorHastaIlkIslem::Save() {
    // A key part of 0 means no line was taken yet. That counts as success, since there is nothing
    // to store.
    if (!FORM_ID || !ITEM_ID) return TRUE;
    UpdateData(TRUE);
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    CExecSql exec(&ado);
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("FORM_ID", FORM_ID);
    exec.SetValue("ITEM_ID", ITEM_ID);
    exec.SetValue("SIKAYET", m_strSikayet);
    exec.SetValue("TEDAVI", m_strTedavi);
    exec.SetValue("GSS_RECETE_TAKIP_NO", m_strReceteTakipNo);
    // Whatever is not a ticked yes is stored as H, which includes patients who are not asked.
    exec.SetValue("GEBELIK_DURUMU", m_bGebeEvet ? "E" : "H");
    ado.SetSQL("SELECT ITEM_ID FROM DOKTOR_TANI_TEDAVI_SEVK (NOLOCK) WHERE " + LineCondition(""));
    // If the lookup fails it is unknown whether the row exists, so neither an update nor an insert
    // is tried.
    if (!ado.Refresh()) return FALSE;
    // The first save of a line inserts its row and later saves update it. The lookup and the
    // update use the same three key fields, so one line keeps one row.
    if (ado.RowCount() > 0) {
        CString where;
        where.Format(" WHERE BIRIM_KOD = %s AND FORM_ID = %d AND ITEM_ID = %d  ", SqlText(BIRIM_KOD).GetString(),
                     FORM_ID, ITEM_ID);
        return exec.ExecuteUpdate("DOKTOR_TANI_TEDAVI_SEVK", where);
    }
    return exec.ExecuteInsert("DOKTOR_TANI_TEDAVI_SEVK");
}

void CDoktorHastaIlkIslem::OnTabDeactivate() {
    // The check and the comparison below work on the members, so the controls are read first.
    UpdateData(TRUE);
    if (m_bGebelikUygun && !m_bGebeEvet && !m_bGebeHayir) {
        AfxMessageBox("Gebelik Durumu Giriniz");
        // Suppose the saved treatment is A, the doctor types B and leaves without an answer. The
        // page comes back with the mark set, m_strTedaviLoaded stays A, and the next leave still
        // sees that B differs and repaints the row.
        m_bReturning = m_pDoktorForm->StayOnPage(this);
        return;
    }
    // A failed save leaves m_strTedaviLoaded unchanged, so a later successful leave still notices
    // the new treatment.
    if (!Save()) return;
    if (m_strTedavi == m_strTedaviLoaded) return;
    m_strTedaviLoaded = m_strTedavi;
    // the examined row's colour follows the treatment
    CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    // The row is looked up by the id of the line held here, not taken from the selection, so the
    // right row is repainted whichever one is selected.
    for (int row = 0; row < examined.GetItemCount(); ++row) {
        int itemId = 0;
        examined.GetItemValue(row, CString("ITEM_ID"), itemId);
        if (itemId != ITEM_ID) continue;
        CString extra;
        // The condition narrows the refresh to this one line. It relies on the examined list's own
        // query using the alias HFI.
        extra.Format(" AND HFI.ITEM_ID = %d ", ITEM_ID);
        examined.RefreshItem(row, extra);
        break;
    }
}

// The other box gets the opposite state, so after a click exactly one is ticked: clearing one
// answer gives the other. Both are empty only while nothing was answered.
void CDoktorHastaIlkIslem::OnGebeEvet() { CheckDlgButton(IDC_DHI_GEBE_HAYIR, IsDlgButtonChecked(IDC_DHI_GEBE_EVET) ? 0 : 1); }

void CDoktorHastaIlkIslem::OnGebeHayir() { CheckDlgButton(IDC_DHI_GEBE_EVET, IsDlgButtonChecked(IDC_DHI_GEBE_HAYIR) ? 0 : 1); }

// Works in four steps: refuse a duplicate, find out whether the disease is notifiable, ask for the
// extra details if so, then insert. A refusal, a cancelled dialog or a failed statement ends with
// FALSE before the insert.
BOOL CDoktorHastaIlkIslem::AddDiagnosis(int teshisId) {
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    CString sql;
    // 1. any line of the file
    if (m_lstTanilar.GetItemCount() > 0) {
        sql.Format("SELECT TESHIS_ID FROM DOKTOR_TANI (NOLOCK) WHERE BIRIM_KOD = %s AND FORM_ID = %d AND TESHIS_ID = %d ",
                   SqlText(BIRIM_KOD).GetString(), FORM_ID, teshisId);
        ado.SetSQL(sql);
        if (!ado.Refresh()) return FALSE;
        if (ado.RowCount() > 0) {
            AfxMessageBox("Bu Tanıyı Zaten Eklemişsiniz");
            return FALSE;
        }
    }
    // 2.
    sql.Format("SELECT H.TIP, H.HASTALIK_ADI FROM TESHISLER T (NOLOCK) INNER JOIN HASTALIKLAR H (NOLOCK) "
               "ON H.HASTALIK_ID = T.HASTALIK_ID WHERE T.TESHIS_ID = %d AND H.FORM = 'FORM17A' ",
               teshisId);
    // A result row means the diagnosis belongs to a disease marked FORM17A; no row means the
    // dialog is skipped and tip stays empty.
    ado.SetSQL(sql);
    if (!ado.Refresh()) return FALSE;
    CString tip;
    // 3.
    if (ado.RowCount() > 0) {
        CDoktorTaniEk ek(this);
        // Type and disease name are taken now, because the patient query below replaces this
        // result.
        ado.GetValue("TIP", ek.m_strTip);
        ado.GetValue("HASTALIK_ADI", ek.m_strHastalikAdi);
        CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
        const int row = examined.GetSelectedItem();
        int hastaId = 0;
        if (row >= 0) examined.GetItemValue(row, CString("HASTA_ID"), hastaId);
        sql.Format("SELECT TEL, ADRES FROM HASTA (NOLOCK) WHERE HASTA_ID = %d ", hastaId);
        ado.SetSQL(sql);
        // A patient that cannot be read does not stop the dialog; phone and address simply start
        // empty.
        if (ado.Refresh() && ado.RowCount() > 0) {
            ado.GetValue("TEL", ek.m_strTel);
            ado.GetValue("ADRES", ek.m_strAdres);
        }
        if (ek.DoModal() != IDOK) {
            // After a cancel the diagnosis picker is brought up, if one exists, so that another
            // choice can be made. Nothing has been written at this point.
            if (CWnd* picker = TheMexorApp().m_pTaniSecim) picker->ShowWindow(SW_SHOW);
            return FALSE;
        }
        tip = ek.m_strTip;
        CExecSql hasta(&ado);
        hasta.SetValue("TEL", ek.m_strTel);
        hasta.SetValue("ADRES", ek.m_strAdres);
        CString where;
        where.Format(" WHERE HASTA_ID = %d", hastaId);
        // The contact details are stored before the diagnosis. If that fails, the diagnosis is not
        // added without them.
        if (!hasta.ExecuteUpdate("HASTA", where)) return FALSE;
    }
    // 4.
    CExecSql exec(&ado);
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("FORM_ID", FORM_ID);
    exec.SetValue("ITEM_ID", ITEM_ID);
    exec.SetValue("TESHIS_ID", teshisId);
    exec.SetValue("TIP", tip);
    if (!exec.ExecuteInsert("DOKTOR_TANI")) return FALSE;
    // Without arguments the list repeats the query LoadLine gave it, which is still the one of the
    // current line.
    m_lstTanilar.Refresh();
    return TRUE;
}

// A typed code is looked up and added directly. An empty box, or a yes to the question after an
// unknown code, leads to the picker instead.
void CDoktorHastaIlkIslem::OnTaniEkle() {
    UpdateData(TRUE);
    CString kod = m_strTaniKodu;
    kod.Trim();
    if (!kod.IsEmpty()) {
        CAdoCtrl& ado = m_pDoktorForm->m_Ado;
        CString sql;
        // Codes of three characters or fewer are not accepted here: J06 has 3 and is not found,
        // J06.9 has 5 and can be.
        sql.Format("SELECT TESHIS_ID FROM TESHISLER (NOLOCK) WHERE ISNULL(TIP,0) = 0 AND LEN(KOD) > 3 AND KOD = %s ",
                   SqlText(kod).GetString());
        // Emptied before the query, so that whichever way the handler goes on, UpdateData(FALSE)
        // clears the box.
        m_strTaniKodu.Empty();
        ado.SetSQL(sql);
        const BOOL ran = ado.Refresh();
        if (ran && ado.RowCount() > 0) {
            int teshisId = 0;
            // The id is copied out before AddDiagnosis runs its own statements on the same object.
            ado.GetValue(0, teshisId);
            AddDiagnosis(teshisId);
            UpdateData(FALSE);
            return;
        }
        // A failed query is not reported as an unknown code: the first half of the condition ends
        // the handler without asking.
        if (!ran || AfxMessageBox("Aradığınız Tanı Kodu Bulunamadı\nListeden Eklemek İster misiniz?", MB_YESNO) != IDYES) {
            UpdateData(FALSE);
            return;
        }
        UpdateData(FALSE);
    }
    ShowDiagnosisPicker();
}

// One modeless window serves the whole application. It is created at the first request and
// afterwards hidden and shown, keeping its lists.
void CDoktorHastaIlkIslem::ShowDiagnosisPicker() {
    CMEXORApp& app = TheMexorApp();
    auto* picker = dynamic_cast<CDoktorTaniKodlari*>(app.m_pTaniSecim);
    if (!picker) {
        picker = new CDoktorTaniKodlari;
        if (!picker->Create(CDoktorTaniKodlari::IDD, nullptr)) {
            // The application pointer is not set yet, so the next request starts again with a new
            // window.
            delete picker;
            return;
        }
        app.m_pTaniSecim = picker;
    }
    // Set at each opening, because the window may last have served another page.
    picker->SetOwner(this);
    picker->m_pPage = this;
    // Favourites belong to a doctor, so they are read again only when the doctor differs from the
    // one they were read for.
    if (picker->m_nDoktorId != m_pDoktorForm->DOKTOR_ID) {
        picker->m_nDoktorId = m_pDoktorForm->DOKTOR_ID;
        picker->LoadFavourites();
    }
    picker->ShowWindow(SW_SHOW);
    picker->CenterWindow();
    picker->SetForegroundWindow();
}

void CDoktorHastaIlkIslem::OnTaniSil() {
    const int row = m_lstTanilar.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Lütfen Tanı Seçiniz");
        return;
    }
    if (AfxMessageBox(kSilinsinMi, MB_YESNO) != IDYES) return;
    int teshisId = 0;
    m_lstTanilar.GetItemValue(row, CString("TESHIS_ID"), teshisId);
    CString sql;
    // ITEM_ID is part of the condition, so the same diagnosis on another line of the form stays.
    sql.Format("DELETE FROM DOKTOR_TANI WHERE TESHIS_ID = %d AND FORM_ID = %d AND BIRIM_KOD = %s AND ITEM_ID = %d ",
               teshisId, FORM_ID, SqlText(BIRIM_KOD).GetString(), ITEM_ID);
    CExecSql exec(&m_pDoktorForm->m_Ado);
    if (exec.Execute(sql)) m_lstTanilar.Refresh();
}

// Opens the shared drug picker for this page, creating it on first use as ShowDiagnosisPicker does
// for diagnoses. The last used drugs follow the line, the favourites follow the doctor.
void CDoktorHastaIlkIslem::OnIlacEkle() {
    CMEXORApp& app = TheMexorApp();
    auto* picker = dynamic_cast<CDoktorIlaclar*>(app.m_pIlacSecim);
    if (!picker) {
        picker = new CDoktorIlaclar;
        // the catalogue is read on the screen's query object as the picker opens
        picker->m_pPage = this;
        if (!picker->Create(CDoktorIlaclar::IDD, nullptr)) {
            delete picker;
            return;
        }
        app.m_pIlacSecim = picker;
    }
    picker->SetOwner(this);
    picker->m_pPage = this;
    if (picker->m_nDoktorId != m_pDoktorForm->DOKTOR_ID) {
        picker->m_nDoktorId = m_pDoktorForm->DOKTOR_ID;
        picker->LoadFavourites();
    }
    picker->ShowWindow(SW_SHOW);
    // A reused window still holds the previous search, so it is emptied and the cursor placed
    // there, ready for typing.
    picker->SetDlgItemText(IDC_DIL_ARAMA, "");
    picker->GetDlgItem(IDC_DIL_ARAMA)->SetFocus();
    for (CFListCtrl* list : {&picker->m_lstTum, &picker->m_lstSik, &picker->m_lstSon})
        if (list->GetItemCount() > 0) list->EnsureVisible(0, FALSE);
    picker->CenterWindow();
    picker->SetForegroundWindow();
    // the last drugs belong to the patient of the line: another line than the
    // one they were read for reads them again, as a new line does
    if (m_bNewLine || picker->m_nLastUsedItemId != ITEM_ID) picker->LoadLastUsed();
}

void CDoktorHastaIlkIslem::OnIlacSil() {
    if (m_lstIlaclar.GetSelectedItem() < 0) {
        AfxMessageBox("Lütfen İlaç Seçiniz");
        return;
    }
    if (AfxMessageBox(kSilinsinMi, MB_YESNO) != IDYES) return;
    // The ids are gathered before anything is deleted, since removing a row shifts the ones below
    // it and would upset the walk over the selection.
    std::vector<int> chosen;
    // Starting from -1, GetNextItem gives the next selected row and -1 at the end: with rows 1 and
    // 3 selected it returns 1, 3, -1.
    for (int row = -1; (row = m_lstIlaclar.GetNextItem(row, LVNI_SELECTED)) >= 0;) {
        int ilacId = 0;
        m_lstIlaclar.GetItemValue(row, CString("ILAC_ID"), ilacId);
        chosen.push_back(ilacId);
    }
    CExecSql exec(&m_pDoktorForm->m_Ado);
    for (int ilacId : chosen) {
        CString sql;
        sql.Format("DELETE FROM DOKTOR_ILACLAR WHERE FORM_ID = %d AND ITEM_ID = %d AND ILAC_ID = %d AND BIRIM_KOD = %s ",
                   FORM_ID, ITEM_ID, ilacId, SqlText(BIRIM_KOD).GetString());
        // At the first failure the loop stops. Drugs deleted so far are gone from both table and
        // list, the rest remain in both.
        if (!exec.Execute(sql)) break;
        // the statement takes every row of the drug on the line: so does the list
        for (int row = m_lstIlaclar.GetItemCount() - 1; row >= 0; --row) {
            int id = 0;
            m_lstIlaclar.GetItemValue(row, CString("ILAC_ID"), id);
            // The walk goes from the last row up because a deletion moves later rows down by one
            // index. Going forward with matches in rows 2 and 3, deleting 2 would turn 3 into 2
            // and skip it.
            if (id == ilacId) m_lstIlaclar.DeleteItem(row);
        }
    }
}

void CDoktorHastaIlkIslem::OnSikayetListesi() {
    CDoktorHastaSikayet picker(this);
    if (picker.DoModal() != IDOK) return;
    // Read after the dialog closes, so that the chosen complaints are added to what was typed
    // instead of replacing it.
    UpdateData(TRUE);
    CTable& catalogue = TheMexorApp().m_SikayetTable;
    for (POSITION pos = catalogue.GetHeadPosition(); pos;) {
        // GetNext moves pos to the following row, so the current position is kept for the reads
        // below.
        const POSITION row = pos;
        catalogue.GetNext(pos);
        int state = 0;
        // The choice comes back as marks in the application's complaint table, not from the dialog
        // object.
        catalogue.GetItem(row, CDoktorHastaSikayet::kCheckColumn, state);
        if (state != 1) continue;
        CString sikayet;
        catalogue.GetItem(row, CDoktorHastaSikayet::kSikayetColumn, sikayet);
        // With Ateş in the box and Öksürük marked the result is "Ateş - Öksürük"; an empty box
        // gets no leading dash.
        if (m_strSikayet.IsEmpty()) m_strSikayet = sikayet;
        else m_strSikayet += " - " + sikayet;
    }
    // The text is now in the control alone and reaches the database with the next Save.
    UpdateData(FALSE);
}

void CDoktorHastaIlkIslem::OnHastaDetay() {
    const int row = SelectedExaminedRow();
    if (row < 0) return;
    CHasta hasta;
    m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetItemValue(row, CString("HASTA_ID"), hasta.HASTA_ID);
    // Mode and patient id are set on the object before Search, which gets no arguments.
    hasta.m_strMode = "SadeceGoster";
    hasta.Search();
}

void CDoktorHastaIlkIslem::OnReceteBildir() {
    if (SelectedExaminedRow() < 0) return;
    UpdateData(TRUE);
    if (m_strReceteTakipNo.IsEmpty()) Save();
    else AfxMessageBox("Zaten Recete Bildirimiş");
}

void CDoktorHastaIlkIslem::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Drawing messages of the two lists arrive at this parent window and are handed to the list
    // they belong to.
    if (nIDCtl == IDC_DHI_ILACLAR) return m_lstIlaclar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DHI_TANILAR) return m_lstTanilar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
