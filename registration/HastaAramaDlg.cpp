/*
 * Finds a patient by number or name and hands the chosen one to the caller's CHasta record. OK
 * searches when no row is selected and otherwise copies the row into the dialog's fields, which
 * FormHastaArama passes on after the dialog has ended. Adding or changing a patient goes through
 * CHastaGirisDlg, whose patient number is put back as the search text and taken by the same OK
 * path. A record that already has a HASTA_ID skips the search and opens CHastaGirisDlg directly.
 */
#include "HastaAramaDlg.h"
#include "HastaGirisDlg.h"
#include "data/GlobalHelpers.h"
#include "data/Hasta.h"
#include "data/SqlLiteral.h"
#include <climits>
#include <cstdlib>

namespace {
// WHERE 1 = 1 lets Search append conditions that each begin with AND. The left joins keep patients
// whose institution or contract has no match.
const char kQuery[] =
    "SELECT TOP 50 H.HASTA_ID, H.ADI, H.SOYADI, H.DOGUM_TARIHI, H.BABA_ADI, H.CINSIYET, H.KAN_GRUBU, H.TEL, "
    "H.MEDENI_DURUM, H.TC_NO, H.KURUM_ID, H.ILCE_ID, H.MAHALLE_ID, H.SOZLESME_ID, H.SICIL_NO, H.KARNE_NO, "
    "H.YAKINLIK_DERECE, H.ADRES, H.USERNAME, H.SYSTEM_TARIH, H.HOST_NAME, AK.KURUM_ADI, S.SOZLESME_ADI, "
    "KAYITYERI = ISNULL(H.KAYIT_YERI, 'H'), H.YAKINLIK_KODU "
    "FROM HASTA H (NOLOCK) "
    "LEFT JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = H.KURUM_ID "
    "LEFT JOIN SOZLESME S (NOLOCK) ON S.SOZLESME_ID = H.SOZLESME_ID "
    "WHERE 1 = 1";
// Together with TOP 50 the order also decides which patients are listed: the first fifty by name.
const char kOrder[] = " ORDER BY H.ADI, H.SOYADI";

// The words of a text: runs of characters other than blanks.
void SplitWords(const CString& text, CStringArray& words) {
    CString word;
    // Runs one step past the end, where a blank is supplied, so that the last word is closed by
    // the same branch as the others.
    for (int i = 0; i <= text.GetLength(); ++i) {
        const char c = i < text.GetLength() ? text[i] : ' ';
        if (c != ' ' && c != '\t') {
            word += c;
        } else if (!word.IsEmpty()) {
            words.Add(word);
            word.Empty();
        }
    }
}

// First and last name by the number of words: the last of two to four words
// is the last name, the others the first name; five or more name nothing.
void NamesFromWords(const CString& text, CString& first, CString& last) {
    first.Empty();
    last.Empty();
    CStringArray words;
    SplitWords(text, words);
    const int n = (int)words.GetSize();
    if (n < 1 || n > 4) return;
    if (n == 1) {
        first = words[0];
        return;
    }
    // "Ayşe Nur Kaya" gives first "Ayşe Nur" and last "Kaya"; the words are joined again with one
    // blank, whatever stood between them.
    for (int i = 0; i < n - 1; ++i) first += (i ? " " : "") + words[i];
    last = words[n - 1];
}

// The patient number a digit string names; -1 when it is beyond an int,
// which names no patient (it must not wrap round to another one).
long long PatientNumber(CString digits) {
    // Leading zeros go first so that the length test counts significant digits: "000000015" gives
    // 15. Ten digits at most fit a long long, so atoll cannot overflow before the INT_MAX test,
    // and 2147483648 gives -1.
    digits.TrimLeft('0');
    if (digits.GetLength() > 10) return -1;
    const long long number = atoll(digits);
    return number > INT_MAX ? -1 : number;
}

// The condition of a name: its LIKE pattern, none when nothing is left of it.
CString NameCondition(const char* column, CString name) {
    // Both helpers change the text in place, so the test for an empty pattern has to follow them.
    // name is a copy; the caller's text stays as it was.
    ToSqlLikeText(name);
    MakeTurkishLikePattern(name);
    if (name.IsEmpty()) return CString();
    return CString(" AND ") + column + " LIKE " + SqlText(name);
}
}  // namespace

BEGIN_MESSAGE_MAP(CHastaAramaDlg, CFDialog)
    ON_BN_CLICKED(IDC_ARAMA_DEGISTIR, OnDegistir)
    ON_BN_CLICKED(IDC_ARAMA_YENI_KAYIT, OnYeniKayit)
    ON_EN_CHANGE(IDC_ARAMA_TEXT, OnChangeSearchText)
    ON_NOTIFY(NM_DBLCLK, IDC_ARAMA_LIST, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CHastaAramaDlg::CHastaAramaDlg(CWnd* pParent) : CFDialog(IDD, pParent) {
    // A default COleDateTime is a valid date, 30 December 1899; null marks that no birth date has
    // been read.
    DOGUM_TARIHI.SetStatus(COleDateTime::null);
}

void CHastaAramaDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ARAMA_LIST, m_List);
}

BOOL CHastaAramaDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The columns of width 0 are not for the user: ReadRow fetches their values by column name, so
    // each must stay even though nothing shows it.
    m_List.AddColumn("SOZLESME_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("SOZLESME_ADI", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("KURUM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KURUM_ADI", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("HASTA_ID", "Hasta No", "", LVCFMT_LEFT, 80, VT_I4, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("SOYADI", "Soyadı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("DOGUM_TARIHI", "Doğum Tarihi", "", LVCFMT_LEFT, 80, VT_DATE, 0);
    m_List.AddColumn("BABA_ADI", "Baba Adı", "", LVCFMT_LEFT, 70, VT_BSTR, 0);
    m_List.AddColumn("TC_NO", "TC No", "", LVCFMT_LEFT, 90, VT_BSTR, 0);
    m_List.AddColumn("KURUM_ADI", "Kurum", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("SICIL_NO", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("CINSIYET", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("KAYITYERI", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("YAKINLIK_KODU", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_List.AddColumn("ADRES", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    // the first text is shown, not searched
    SetDlgItemText(IDC_ARAMA_TEXT, m_strSearch);
    return TRUE;
}

// Returns whether the text was a number, not whether anyone was found; OnOK looks at the item
// count for that. A blank text leaves the list as it is.
BOOL CHastaAramaDlg::Search() {
    GetDlgItemText(IDC_ARAMA_TEXT, m_strSearch);
    CString text = m_strSearch;
    text.Trim();
    if (text.IsEmpty()) return FALSE;

    CString where;
    const BOOL numeric = IsDigits(text);
    if (numeric) {
        // Eleven digits are taken as a TC number and compared as text. No patient number is lost
        // by this, since an int has at most ten digits.
        if (text.GetLength() == 11) {
            where = " AND H.TC_NO = " + SqlText(text);
        } else {
            // a file barcode carries the patient number in its fourth to twelfth characters
            const bool barcode = text.GetLength() == 12 || text.GetLength() == 13;
            // For "1230000000154" the nine characters from the fourth on are "000000015", patient
            // 15.
            const long long number = PatientNumber(barcode ? text.Mid(3, 9) : text);
            // The impossible condition still runs the query, so the list is emptied instead of
            // keeping the rows of an earlier search.
            if (number < 0) where = " AND 1 = 0";
            else if (number > 0) where.Format(" AND H.HASTA_ID = %d", (int)number);
        }
    } else {
        CString first, last;
        NamesFromWords(text, first, last);
        if (!first.IsEmpty()) where += NameCondition("H.ADI", first);
        if (!last.IsEmpty()) where += NameCondition("H.SOYADI", last);
    }
    m_List.Refresh(CString(kQuery) + where + kOrder, &m_Ado, TRUE);
    // A single hit is selected at once, so the next OK takes it instead of searching again.
    if (m_List.GetItemCount() == 1) SelectRow(0);
    return numeric;
}

void CHastaAramaDlg::SelectRow(int row) {
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(row, FALSE);
}

void CHastaAramaDlg::OnOK() {
    // A selected row means the user has chosen; without one, OK means search.
    int row = m_List.GetSelectedItem();
    if (row < 0) {
        // only a number that found one patient goes on at once; a name's
        // patient is confirmed with a second OK
        const BOOL numeric = Search();
        if (!numeric || m_List.GetItemCount() != 1) {
            GotoDlgCtrl(GetDlgItem(IDC_ARAMA_TEXT));
            return;
        }
        row = 0;
    }
    ReadRow(row);
    // A patient without this code is not handed over. Register opens the patient's form and then
    // comes back through OnOK, which may already have ended the dialog, hence the return.
    if (YAKINLIK_KODU.IsEmpty()) {
        AfxMessageBox("Hastanın Yakınlık Kodu Belirtilmemiş. Lütfen Belirtiniz");
        Register(HASTA_ID, CString(), CString());
        return;
    }
    EndDialog(IDOK);
}

// Copies the row into members because the list's window no longer exists when FormHastaArama reads
// the result after DoModal.
void CHastaAramaDlg::ReadRow(int row) {
    m_List.GetItemValue(row, "SOZLESME_ID", SOZLESME_ID);
    m_List.GetItemValue(row, "SOZLESME_ADI", SOZLESME_ADI);
    m_List.GetItemValue(row, "KURUM_ID", KURUM_ID);
    m_List.GetItemValue(row, "KURUM_ADI", KURUM_ADI);
    m_List.GetItemValue(row, "HASTA_ID", HASTA_ID);
    m_List.GetItemValue(row, "ADI", ADI);
    m_List.GetItemValue(row, "SOYADI", SOYADI);
    m_List.GetItemValue(row, "TC_NO", TC_NO);
    m_List.GetItemValue(row, "SICIL_NO", SICIL_NO);
    m_List.GetItemValue(row, "BABA_ADI", BABA_ADI);
    m_List.GetItemValue(row, "DOGUM_TARIHI", DOGUM_TARIHI);
    m_List.GetItemValue(row, "CINSIYET", CINSIYET);
    m_List.GetItemValue(row, "YAKINLIK_KODU", YAKINLIK_KODU);
    m_List.GetItemValue(row, "ADRES", ADRES);
}

void CHastaAramaDlg::Register(int hastaId, const CString& adi, const CString& soyadi) {
    CHastaGirisDlg dlg(this);
    dlg.HASTA_ID = hastaId;
    dlg.ADI = adi;
    dlg.SOYADI = soyadi;
    // Cancelling the form leaves the search text, the list and the selection untouched.
    if (dlg.DoModal() != IDOK) return;
    CString number;
    // The int has at most ten digits, so Search reads it as a patient number and not as a TC
    // number or a barcode.
    number.Format("%d", dlg.HASTA_ID);
    SetDlgItemText(IDC_ARAMA_TEXT, number);
    // With no row left to select, OnOK must query again and so reads the patient as just saved.
    m_List.DeleteAllItems();
    OnOK();
}

void CHastaAramaDlg::OnDegistir() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Hasta Seçiniz");
        return;
    }
    int hastaId = 0;
    m_List.GetItemValue(row, "HASTA_ID", hastaId);
    Register(hastaId, CString(), CString());
}

void CHastaAramaDlg::OnYeniKayit() {
    CString text, first, last;
    GetDlgItemText(IDC_ARAMA_TEXT, text);
    NamesFromWords(text, first, last);
    // Id 0 asks for a new patient, with the names typed so far filled in; once saved, that patient
    // is also the one chosen.
    Register(0, first, last);
}

// A changed text is a new search: the next OK must not take the old row.
void CHastaAramaDlg::OnChangeSearchText() {
    // Only the selection is dropped; the rows stay listed and can still be picked.
    const int row = m_List.GetSelectedItem();
    if (row >= 0) m_List.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CHastaAramaDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP)) {
        CWnd* focus = GetFocus();
        CWnd* edit = GetDlgItem(IDC_ARAMA_TEXT);
        // Window handles are compared, not CWnd pointers, since GetFocus may return a temporary
        // object; no focus gives null.
        const HWND focused = focus ? focus->m_hWnd : nullptr;
        if (pMsg->wParam == VK_DOWN && edit && focused == edit->m_hWnd && m_List.GetItemCount() > 0) {
            SelectRow(0);
            m_List.SetFocus();
            // The key is used up here; passed on, it would reach a control as well.
            return TRUE;
        }
        // Up leaves the list only from its first row; on lower rows the list handles the key
        // itself.
        if (pMsg->wParam == VK_UP && edit && focused == m_List.m_hWnd && m_List.GetSelectedItem() == 0) {
            edit->SetFocus();
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

void CHastaAramaDlg::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    // A double click beside the rows has iItem -1 and must not start a search.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

void CHastaAramaDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // An owner-drawn control's WM_DRAWITEM goes to its parent, so the dialog passes it back to the
    // list.
    if (nIDCtl == IDC_ARAMA_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

namespace {
// The patient's fields from HASTA_ID to SICIL_NO, as a form ended with them.
template <class Form>
void CopyUpToSicilNo(const Form& form, const COleDateTime& dogumTarihi, CHasta& hasta) {
    // A template because both dialogs carry these field names. The birth date is a parameter since
    // they keep it in different members, m_SavedDogumTarihi and DOGUM_TARIHI.
    hasta.HASTA_ID = form.HASTA_ID;
    hasta.KURUM_ID = form.KURUM_ID;
    hasta.SOZLESME_ID = form.SOZLESME_ID;
    hasta.KURUM_ADI = form.KURUM_ADI;
    hasta.ADI = form.ADI;
    hasta.SOYADI = form.SOYADI;
    hasta.BABA_ADI = form.BABA_ADI;
    hasta.DOGUM_TARIHI = dogumTarihi;
    hasta.TC_NO = form.TC_NO;
    hasta.SICIL_NO = form.SICIL_NO;
}
}  // namespace

BOOL FormHastaArama(void* arg) {
    CHasta* hasta = static_cast<CHasta*>(arg);
    // A known patient goes straight to the form, with the caller's mode. On either path the record
    // is written only after OK, so a cancel returns FALSE and leaves it unchanged.
    if (hasta->HASTA_ID > 0) {
        CHastaGirisDlg dlg;
        dlg.HASTA_ID = hasta->HASTA_ID;
        dlg.m_strMode = hasta->m_strMode;
        if (dlg.DoModal() != IDOK) return FALSE;
        // the gender, the address and the mode stay the caller's
        CopyUpToSicilNo(dlg, dlg.m_SavedDogumTarihi, *hasta);
        return TRUE;
    }
    CHastaAramaDlg dlg;
    // The record's ADI serves as the first search text, which the dialog shows and searches on OK.
    dlg.m_strSearch = hasta->ADI;
    if (dlg.DoModal() != IDOK) return FALSE;
    CopyUpToSicilNo(dlg, dlg.DOGUM_TARIHI, *hasta);
    hasta->CINSIYET = dlg.CINSIYET;
    hasta->ADRES = dlg.ADRES;
    return TRUE;
}
