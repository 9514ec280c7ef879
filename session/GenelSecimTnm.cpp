/*
 * Runs one selection screen for many definition lists, told apart by a key string.
 * FormGenelSecimTnm takes key, mode and text from the calling edit, hands a few keys on to
 * MexorDLL and opens the dialog for the rest. The dialog looks up the key's screen record for its
 * rows and the key's layout for its caption, columns and buttons; the table must be loaded before
 * the list is filled or searched. OnOK gathers one row or the ticked rows into the dialog's
 * members, and the edit is changed only after IDOK.
 */
#include "GenelSecimTnm.h"
#include "Forms.h"
#include "StokMalzemeGrup.h"
#include "VelkorDllApp.h"
#include "controls/EditSecim.h"
#include "data/Dinamik.h"
#include "data/FnkDll.h"
#include "data/Table.h"

namespace {
// A column after the id column. Width -1: the name column's default (530 with
// several choice, 600 with one); a column of one mode only is left out in the other.
enum ColumnMode { kBoth, kMultiOnly, kSingleOnly };
struct KeyColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
    ColumnMode mode;
};
// check says whether several choice gets a tick column. The two hide flags come last and default
// to false, so most rows of the table leave them out; a new member placed before them would shift
// those rows' initialisers.
struct KeyLayout {
    const char* key;  // null: any other key
    const char* caption;
    bool check;
    std::vector<KeyColumn> columns;
    bool hideNew = false;
    bool hideDetail = false;
};

// The field is fixed to ACIKLAMA because OnOK takes the chosen text from it and NameColumn looks
// for it. A layout that shows other fields still carries it, as STOK_MALZEME_GRUP does with width
// 0.
KeyColumn Name(const char* heading, int width = -1, ColumnMode mode = kBoth) {
    return {"ACIKLAMA", heading, LVCFMT_LEFT, width, VT_BSTR, mode};
}
KeyColumn Text(const char* field, const char* heading, int width) {
    return {field, heading, LVCFMT_LEFT, width, VT_BSTR, kBoth};
}

// Compared exactly, in this order; the last row serves every other key.
const std::vector<KeyLayout>& Layouts() {
    // Built once, on the first call, and kept until the library unloads, so the references
    // LayoutOf returns stay valid.
    static const std::vector<KeyLayout> layouts = {
        {"PERSONEL_GOREV", "Personel Görev Tanımlama ve Seçim", true, {Name("Personel Görevleri")}},
        {"SERVIS", "Servis Tanımlama ve Seçim", true, {Name("Servis Adı")}},
        {"SERVIS_GRUP", "Servis Grup Tanımlama ve Seçim", true, {Name("Servis Grup Adı")}},
        {"PTS_UNVAN", "Unvan Tanımlama ve Seçim", true,
         {Name("Unvan Adı", -1, kMultiOnly), Name("Unva Adı", -1, kSingleOnly)}},
        {"PTS_BRANS", "Branş Tanımlama ve Seçim", true, {Name("Branş Adı")}},
        {"PERSONEL_UNVAN", "Personel Unvan Tanımlama ve Seçim", true, {Name("Unvan Adı")}},
        {"PERSONEL_GRUP", "Personel Grup Tanımlama ve Seçim", true, {Name("Grup Adı")}},
        {"PersonelSertifikaTanimlama", "Personel Grup Tanımlama ve Seçim", true, {Name("Sertifika Adı")}},
        {"PersonelHizmetIciEgitim", "Personel Grup Tanımlama ve Seçim", true, {Name("Eğitim Adı")}},
        {"PersonelIzinTipi", "Personel İzin Tipi Tanımlama ve Seçim", true,
         {Name("İzin Tipi", 530, kMultiOnly), Name("İzin Tipi", 450, kSingleOnly),
          {"IzinSuresi", "İzin Süresi", LVCFMT_LEFT, 150, VT_I4, kSingleOnly}}},
        {"ILAC_FORMU", "İlaç Formu İzin Tipi Tanımlama ve Seçim", false, {Name("Adı", 530)}},
        {"ILAC_UYGULAMA_SEKLI", "İlaç Uygulama Şekli Tanımlama ve Seçim", false, {Name("Adı", 530)}},
        {"PersonelCikisNedeni", "Personel Çıkış Nedeni Tanımlama ve Seçim", true, {Name("Çıkış Nedeni")}},
        {"SEVK_BOLUMLERI", "Personel Branş Tanımlama ve Seçim", true, {Name("Branş Adı")}},
        {"ILAC_ETKIN_MADDE", "İlaç Etkin Tanımlama ve Seçim", false, {Name("Adı", 530)}},
        {"ILCA_FORMU", "İlaç Birim Tanımlama ve Seçim", false, {Name("Adı", 530)}},
        {"MKYS_HASTANE_BIRIM", "MKYS de Tanımlanan Birimler", false, {Name("Adı", 530)}},
        {"PERSONEL_TCNO", "Personel Seçim Ekranı", true,
         {Name("Personel", 530, kMultiOnly), Name("Tc Kimlik No", 200, kSingleOnly),
          {"ACIKLAMA2", "Personel", LVCFMT_LEFT, 400, VT_BSTR, kSingleOnly}}},
        {"PERSONEL_OZLUK_BELGELERI", "Personel Özlük Dosyaları Tanımlama ve Seçim", true, {Name("Özlük Dosyası Adı")}},
        {"RANDEVU_KABUL_SEKLI", "Randevu Kabul Şekli", true, {Name("Randevu Kabul Şekli")}},
        {"ILAC_KULLANIM_TESHISLERI", "İlaç Kullanum Teşhisleri", true, {Name("Teşhisler")}},
        {"MKYS_MALZEME", "Mkys Malzemeleri", false,
         {Name("Malzeme Adı", 400), Text("malzemeKodu", "Malzeme Kodu", 200),
          {"malzemeKayitID", "malzemeKayitID", LVCFMT_LEFT, 100, VT_I4, kBoth}}},
        {"MKYS_TUM_BIRIM", "Mkys Tüm Birimler", false, {Name("Birim Adı", 400)}},
        {"STOK_KARTI", "Stok Kartları", false, {Name("Stok Kartı", 400), Text("KOD_TEXT", "Kodu", 100)}},
        {"DONER_EK_PUAN_NEDENLERI", "Döner Ek Puan Nedenleri", false,
         {Name("Ek Puan Nedeni", 300), {"EK_PUAN_YUZDE", "Ek Puan Yüzdesi", LVCFMT_RIGHT, 100, VT_I4, kBoth}}},
        {"SkrsIntiharGirisimGecmisi", "İntihar Girişim Geçmişi", true, {Name("Adı")}},
        {"SkrsIntiharKrizVakaSonucu", "İntihar veya Kriz Vaka Sonucu", true, {Name("Adı")}},
        {"SkrsIntiharGirisimiveKrizNedenleri", "İntihar veya Kriz Nedenleri", true, {Name("Adı")}},
        {"IntiharGirisimYontemi", "İntihar Girişim Yöntemi", false, {Name("Adı", 430), Text("KOD", "Kodu", 130)}},
        {"IskontoIndirimNedenleri", "İskonto Nedeni Seçiniz", false, {Name("Adı", 430)}, true, true},
        {"STOK_MALZEME_GRUP", "Grup Tanımlama", false,
         {Text("KODU", "Kodu", 100), Text("ADI", "Adı", 430), Name("", 0)}, false, true},
        {nullptr, nullptr, true, {Name("Adı")}},
    };
    return layouts;
}

// The null key is tested before the comparison, so the key is never compared with a null pointer.
// That row matches everything, so a layout added after it would never be reached.
const KeyLayout& LayoutOf(const CString& key) {
    for (const KeyLayout& l : Layouts())
        if (!l.key || key == l.key) return l;
    return Layouts().back();
}

// The keys whose screens belong to MexorDLL.
const char* const kMexorKeys[] = {"SATINALMA_FIRMA", "PERSONEL", "HIZMET"};
// Keys whose rows are not added here.
const char* const kClosedKeys[] = {"ILAC_KULLANIM_TESHISLERI", "MKYS_MALZEME", "MKYS_TUM_BIRIM", "IntiharGirisimYontemi"};
}  // namespace

BEGIN_MESSAGE_MAP(CGenelSecimTnm, CFDialog)
    ON_EN_CHANGE(IDC_SECIM_ARA, OnChangeAra)
    ON_BN_CLICKED(IDC_SECIM_YENI_KAYIT, OnYeniKayit)
    ON_BN_CLICKED(IDC_SECIM_DETAY, OnDetay)
    ON_NOTIFY(NM_DBLCLK, IDC_FLIST, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGenelSecimTnm::CGenelSecimTnm(CString key, int multi, CString text, CWnd* pParent)
    : CFDialog(IDD, pParent), m_strKey(key), m_bMulti(multi), m_strText(text), m_pApp(&theVelkorApp()) {}

void CGenelSecimTnm::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
    DDX_Text(pDX, IDC_SECIM_ARA, m_strAra);
}

// Points m_pTable into the application's screen record, which this dialog does not own. For an
// unknown key it returns false and leaves m_pTable as it was.
bool CGenelSecimTnm::LoadTable() {
    CGenelEkran* screen = m_pApp->FindEkran(m_strKey);
    if (!screen) return false;
    screen->m_Table.Load(screen->m_strSql, &m_Ado);
    m_pTable = &screen->m_Table;
    return true;
}

BOOL CGenelSecimTnm::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    m_List.SetGridLines(4);
    m_List.m_bCheckEdit = 1;
    m_List.SetRowSpacing(10);
    // 2. and 3.
    if (!LoadTable()) {
        // Ending with IDCANCEL makes FormGenelSecimTnm return FALSE without touching the edit. The
        // return here keeps the steps below from using a table that was not found.
        CString message;
        message.Format("%s Ekranı Tanımlanmamış", m_strKey.GetString());
        AfxMessageBox(message);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // 4.
    SetUpColumns();
    // 5.
    m_List.Refresh(m_pTable, CString(), CString(), TRUE);
    // 6.
    if (!m_strText.IsEmpty()) m_strAra = m_strText;
    // The text has to be in the control first, because Search reads it back from there.
    SetDlgItemText(IDC_SECIM_ARA, m_strAra);
    Search();
    if (!m_strText.IsEmpty()) {
        if (auto* search = static_cast<CEdit*>(GetDlgItem(IDC_SECIM_ARA))) {
            // The caret goes behind the text with nothing selected, so the next key adds to it
            // instead of replacing it.
            const int end = search->GetWindowTextLength();
            search->SetSel(end, end);
        }
        const int selected = m_List.GetSelectedItem();
        if (selected >= 0) m_List.EnsureVisible(selected, FALSE);
    }
    return TRUE;
}

// The order of the columns matters to NameColumn: tick column if wanted, then the hidden ID, then
// the layout's own. PERSONEL_GOREV with several choice gives SECIM 30, ID 0 and ACIKLAMA 530; with
// one choice it gives ID 0 and ACIKLAMA 600.
void CGenelSecimTnm::SetUpColumns() {
    const KeyLayout& layout = LayoutOf(m_strKey);
    SetWindowText(layout.caption ? CString(layout.caption) : m_strKey);
    if (m_bMulti && layout.check) m_List.AddColumn("SECIM", "", "", LVCFMT_CENTER, 30, VT_I4, 1);
    m_List.AddColumn("ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    for (const KeyColumn& c : layout.columns) {
        // PERSONEL_TCNO shows one column of 530 with several choice, but two of 200 and 400 with
        // one choice.
        if ((c.mode == kMultiOnly && !m_bMulti) || (c.mode == kSingleOnly && m_bMulti)) continue;
        // Only a negative width takes the default; 0 is a real width and hides the column.
        const int width = c.width >= 0 ? c.width : (m_bMulti ? 530 : 600);
        m_List.AddColumn(c.field, c.heading, "", c.format, width, c.type, 0);
    }
    if (layout.hideNew) GetDlgItem(IDC_SECIM_YENI_KAYIT)->ShowWindow(SW_HIDE);
    if (layout.hideDetail) GetDlgItem(IDC_SECIM_DETAY)->ShowWindow(SW_HIDE);
}

// With a tick column, SECIM is 0 and ID is 1, so the first layout column is 2; layouts with check
// set must therefore begin with the name in that mode. Otherwise the column is looked up: for
// STOK_MALZEME_GRUP, ID, KODU and ADI come first and ACIKLAMA is 3.
int CGenelSecimTnm::NameColumn() {
    if (m_bMulti && m_List.FindColumn("SECIM") >= 0) return 2;
    return m_List.FindColumn("ACIKLAMA");
}

// One key rebuilds the list from m_pTable on each change, through FilterRows or, when the box is
// empty, with all rows again. The other keys sort by the name column and look the text up in it,
// without going back to the table.
void CGenelSecimTnm::Search() {
    // 1.
    GetDlgItemText(IDC_SECIM_ARA, m_strAra);
    if (m_strKey == "ILAC_KULLANIM_TESHISLERI") {
        // 2.
        if (m_strAra.IsEmpty()) m_List.Refresh(m_pTable, CString(), CString(), TRUE);
        else m_List.FilterRows(m_pTable, "ACIKLAMA", m_strAra, TRUE);
    } else {
        // 3.
        const int col = NameColumn();
        m_List.SortColumn(col, 1, FALSE);
        m_List.SortAndFind(col, m_strAra);
    }
    // 4.
    if (m_strAra.IsEmpty() && m_List.GetItemCount() > 0) m_List.EnsureVisible(0, FALSE);
}

void CGenelSecimTnm::OnChangeAra() {
    // The edit can report a change while the dialog is still being set up, before LoadTable has
    // set the table.
    if (m_pTable) Search();
}

// Clears the old row's selection and focus before marking the new one, then scrolls to it. The
// caller must pass a row that exists; the key handler checks the bounds.
void CGenelSecimTnm::SelectRow(int row) {
    const int old = m_List.GetSelectedItem();
    if (old >= 0) m_List.SetItemState(old, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(row, FALSE);
}

BOOL CGenelSecimTnm::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        CWnd* search = GetDlgItem(IDC_SECIM_ARA);
        const int selected = m_List.GetSelectedItem();
        const int rows = m_List.GetItemCount();
        // Up and Down steer the list from the search box and are swallowed even when the selection
        // cannot move, so the edit does not see them.
        if (search && GetFocus() == search && pMsg->wParam == VK_DOWN) {
            if (selected < rows - 1) SelectRow(selected + 1);
            return TRUE;
        }
        if (search && GetFocus() == search && pMsg->wParam == VK_UP) {
            if (selected > 0) SelectRow(selected - 1);
            return TRUE;
        }
        // Enter accepts from any control once a row is highlighted. With several choice the
        // highlight only lets Enter through; what OnOK collects are the ticks.
        if (pMsg->wParam == VK_RETURN && selected >= 0) {
            OnOK();
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

// With one choice, the highlighted row's ID and name replace the members, and a missing row keeps
// the dialog open. With several, the ids are collected afresh and the names joined: starting from
// empty text, ticked rows 3 "A" and 7 "B" give the ids 3 and 7 and the text "A; B".
void CGenelSecimTnm::OnOK() {
    if (!m_bMulti) {
        const int row = m_List.GetSelectedItem();
        if (row < 0) {
            AfxMessageBox("Satır Seçiniz");
            return;
        }
        m_List.GetItemValue(row, CString("ID"), m_nSelectedId);
        m_List.GetItemValue(row, CString("ACIKLAMA"), m_strText);
        EndDialog(IDOK);
        return;
    }
    m_SelectedIds.RemoveAll();
    // without a check column no row is ticked
    if (m_List.FindColumn("SECIM") >= 0) {
        for (int row = 0; row < m_List.GetItemCount(); ++row) {
            int ticked = 0;
            m_List.GetItemValue(row, CString("SECIM"), ticked);
            if (ticked == 0) continue;
            m_List.GetItemValue(row, CString("ID"), m_nSelectedId);
            m_SelectedIds.Add((DWORD)m_nSelectedId);
            CString name;
            m_List.GetItemValue(row, CString("ACIKLAMA"), name);
            if (!m_strText.IsEmpty()) m_strText += "; ";
            m_strText += name;
        }
    }
    m_strText.Trim();
    // The message does not hold the dialog open: it still ends with IDOK, and the edit receives an
    // empty id array.
    if (m_SelectedIds.GetSize() == 0) AfxMessageBox("Secim Yapmadınız");
    EndDialog(IDOK);
}

// The refusals and special keys are handled first; each returns, so only an ordinary key reaches
// the general record form at the end.
void CGenelSecimTnm::OnYeniKayit() {
    for (const char* closed : kClosedKeys)
        if (m_strKey == closed) {
            AfxMessageBox("Yeni Ekleme Yetkiniz Yok");
            return;
        }
    if (m_strKey == "STOK_MALZEME_GRUP") {
        CStokMalzemeGrup dlg(this);
        dlg.DoModal();
        // The flag is cleared before LoadTable so that the table no longer counts as loaded when
        // Load is called. The list is refilled last, from the reloaded rows.
        m_pTable->m_bLoaded = FALSE;
        LoadTable();
        m_List.Refresh(m_pTable, CString(), CString(), TRUE);
        return;
    }
    if (m_strKey == "SERVIS") {
        AfxMessageBox("Servis Eklemeyi Genel Tanımlama Ekranından Yapınız");
        return;
    }
    CDinamik record;
    record.Set(m_strKey, &m_List);
    // Id 0 stands for a new record here, while OnDetay passes the selected row's ID through the
    // same form.
    record.m_nId = 0;
    record.Show();
    if (CWnd* search = GetDlgItem(IDC_SECIM_ARA)) search->SetFocus();
}

void CGenelSecimTnm::OnDetay() {
    const int row = m_List.GetSelectedItem();
    // STOK_MALZEME_GRUP is left out here as well as by its layout, which hides the button.
    if (row < 0 || m_strKey == "STOK_MALZEME_GRUP") return;
    CDinamik record;
    record.Set(m_strKey, &m_List);
    m_List.GetItemValue(row, CString("ID"), record.m_nId);
    record.Show();
}

void CGenelSecimTnm::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    // A negative iItem means the click hit no row.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
}

void CGenelSecimTnm::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The list is owner-drawn, and its draw message arrives at the dialog, which hands it back;
    // other controls get the base class's drawing.
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the calling selection edit. The keys of MexorDLL's screens
// go there with the same edit; the others open this screen and write its
// choice into the edit.
BOOL FormGenelSecimTnm(void* arg) {
    auto* edit = static_cast<CEditSecim*>(arg);
    CString text;
    // An edit without a window gives empty text, and the screen then opens with a blank search.
    if (edit->GetSafeHwnd()) edit->GetWindowText(text);
    const CString key = edit->m_strKey;
    for (const char* mexorKey : kMexorKeys)
        if (key == mexorKey) return CFnkDll::FormCagir(key + "_EDITSECIM", edit);
    CGenelSecimTnm dlg(key, edit->m_bMulti, text);
    if (dlg.DoModal() != IDOK) return FALSE;
    // One choice sets the edit's id and text directly; several go through SetSelection. The id
    // array passed there belongs to dlg and is gone when this function returns.
    if (!edit->m_bMulti) {
        edit->m_nSelectedId = dlg.m_nSelectedId;
        edit->m_strText = dlg.m_strText;
    } else {
        edit->SetSelection(&dlg.m_SelectedIds, dlg.m_strText);
    }
    return TRUE;
}
