// The print dialog over CUPS: the destinations with their state, the
// chosen one's settings record, its paper and orientation, copies and
// collation, shown in the caller's template by the dialog's control ids.
#include "platform/afx/PrintDialog.h"
#include "platform/afx/Resources.h"
#include "platform/system/MessageBox.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Small enough for both places OnOK stores the count, the SHORT dmCopies (up to 32767) and the
// WORD nCopies.
const int kMaxCopies = 9999;

CString StatusText(const PrinterInfo& p) {
    // Tested before the state, so a printer that is idle but refuses jobs is not shown as ready.
    // States other than 4 and 5 read as ready.
    if (!p.accepting) return "İş Kabul Etmiyor";
    switch (p.state) {
    case 4: return "Yazdırıyor";
    case 5: return "Durduruldu";
    default: return "Hazır";
    }
}

struct Paper {
    // A DMPAPER_ code, carried as the combo box's item data and written back to dmPaperSize, so
    // the shown name can change freely.
    int code;
    const char* name;
};
const Paper kPapers[] = {{DMPAPER_A4, "A4"}, {DMPAPER_A3, "A3"}, {DMPAPER_A5, "A5"}, {DMPAPER_LETTER, "Letter"}};

DialogControlTemplate Control(const char* kind, const char* cls, const char* text, int id, int x, int y, int cx,
                              int cy, DWORD style) {
    DialogControlTemplate c;
    c.kind = kind;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    // Child and visible are added here, so the tables below list only what sets each control
    // apart.
    c.style = style | WS_CHILD | WS_VISIBLE;
    return c;
}

// Paper and orientation of one settings record.
class CPrintProperties : public CDialog {
public:
    // The record is borrowed and must outlive the dialog. OnOK alone writes to it, so cancelling
    // leaves the settings untouched.
    explicit CPrintProperties(DEVMODE* dm, CWnd* parent) : m_dm(dm) {
        m_t.id = IDD_PD_PROPERTIES;
        m_t.cx = 180;
        m_t.cy = 82;
        m_t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        m_t.caption = "Yazdırma Tercihleri";
        m_t.fontName = "MS Sans Serif";
        // Order counts in a dialog template: a label's mnemonic leads to the control after it, and
        // WS_GROUP on the portrait button starts the group that landscape belongs to. A combo
        // box's height includes its dropped list.
        m_t.controls = {
            Control("LTEXT", "Static", "&Kağıt:", -1, 7, 9, 40, 8, SS_LEFT),
            Control("COMBOBOX", "ComboBox", "", IDC_PD_PAPER, 50, 7, 123, 80,
                    CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            Control("GROUPBOX", "Button", "Yönlendirme", -1, 7, 24, 166, 32, BS_GROUPBOX),
            Control("AUTORADIOBUTTON", "Button", "&Dikey", IDC_PD_PORTRAIT, 15, 37, 60, 10,
                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
            Control("AUTORADIOBUTTON", "Button", "&Yatay", IDC_PD_LANDSCAPE, 90, 37, 60, 10, BS_AUTORADIOBUTTON),
            Control("DEFPUSHBUTTON", "Button", "Tamam", IDOK, 66, 62, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
            Control("PUSHBUTTON", "Button", "İptal", IDCANCEL, 123, 62, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        };
        InitModalIndirect(&m_t, parent);
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PAPER));
        // The code is attached at the index AddString returns, so it stays with its name wherever
        // the row lands.
        for (const Paper& p : kPapers) paper->SetItemData(paper->AddString(p.name), (DWORD_PTR)p.code);
        // A custom size gets a row of its own, or pressing OK could not keep it. Measures are
        // tenths of a millimetre: 2100 by 2970 shows as 210 x 297.
        if (m_dm->dmPaperSize == DMPAPER_USER) {
            CString custom;
            custom.Format("Özel (%d x %d mm)", m_dm->dmPaperWidth / 10, m_dm->dmPaperLength / 10);
            paper->SetItemData(paper->AddString(custom), (DWORD_PTR)DMPAPER_USER);
        }
        // A code that matches no row selects nothing, and OnOK then leaves the paper as it was.
        for (int i = 0; i < paper->GetCount(); ++i)
            if ((int)paper->GetItemData(i) == m_dm->dmPaperSize) paper->SetCurSel(i);
        CheckRadioButton(IDC_PD_PORTRAIT, IDC_PD_LANDSCAPE,
                         m_dm->dmOrientation == DMORIENT_LANDSCAPE ? IDC_PD_LANDSCAPE : IDC_PD_PORTRAIT);
        return TRUE;
    }
    void OnOK() override {
        auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PAPER));
        const int sel = paper->GetCurSel();
        if (sel >= 0) {
            const int code = (int)paper->GetItemData(sel);
            m_dm->dmPaperSize = (SHORT)code;
            // The dmFields bits tell a reader of the record which members count, so each member
            // set here needs its bit.
            m_dm->dmFields |= DM_PAPERSIZE;
            // a sheet by its code has no custom measures left over
            if (code != DMPAPER_USER) m_dm->dmFields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
        }
        m_dm->dmOrientation = IsDlgButtonChecked(IDC_PD_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        m_dm->dmFields |= DM_ORIENTATION;
        EndDialog(IDOK);
    }

private:
    // A member rather than a local of the constructor, because InitModalIndirect is given its
    // address and DoModal runs later.
    DialogTemplate m_t;
    DEVMODE* m_dm;
};
}  // namespace

namespace {
// The system's own layout, for a caller that names no template of its own.
const DialogTemplate& DefaultLayout() {
    // Built once on the first call and kept for the program's life, so the reference and the
    // address passed to InitModalIndirect stay valid.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 1538;
        d.cx = 288;
        d.cy = 130;
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        d.caption = "Yazdır";
        d.fontName = "MS Sans Serif";
        // Has no page range, selection, print-to-file or comment controls, which a caller's
        // template may have. Code that looks those up must expect null. SS_NOPREFIX shows an
        // ampersand in a printer's text as it is.
        d.controls = {
            Control("GROUPBOX", "Button", "Yazıcı", -1, 8, 4, 272, 72, BS_GROUPBOX),
            Control("LTEXT", "Static", "&Adı:", -1, 16, 20, 34, 8, SS_LEFT),
            Control("COMBOBOX", "ComboBox", "", IDC_PD_PRINTER, 52, 18, 152, 152,
                    CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            Control("PUSHBUTTON", "Button", "&Özellikler", IDC_PD_PROPERTIES, 212, 17, 60, 14, WS_TABSTOP),
            Control("LTEXT", "Static", "Durum:", -1, 16, 36, 34, 8, SS_LEFT),
            Control("LTEXT", "Static", "", IDC_PD_STATUS, 52, 36, 220, 8, SS_LEFT | SS_NOPREFIX),
            Control("LTEXT", "Static", "Tip:", -1, 16, 48, 34, 8, SS_LEFT),
            Control("LTEXT", "Static", "", IDC_PD_TYPE, 52, 48, 220, 8, SS_LEFT | SS_NOPREFIX),
            Control("LTEXT", "Static", "Konum:", -1, 16, 60, 34, 8, SS_LEFT),
            Control("LTEXT", "Static", "", IDC_PD_LOCATION, 52, 60, 220, 8, SS_LEFT | SS_NOPREFIX),
            Control("LTEXT", "Static", "Kopya Sayısı", -1, 16, 86, 52, 8, SS_LEFT),
            Control("EDITTEXT", "Edit", "", IDC_PD_COPIES, 72, 84, 32, 12, ES_NUMBER | WS_BORDER | WS_TABSTOP),
            Control("AUTOCHECKBOX", "Button", "Harmanla", IDC_PD_COLLATE, 116, 84, 60, 12,
                    BS_AUTOCHECKBOX | WS_TABSTOP),
            Control("DEFPUSHBUTTON", "Button", "Yazdır", IDOK, 176, 108, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
            Control("PUSHBUTTON", "Button", "İptal", IDCANCEL, 230, 108, 50, 14, WS_TABSTOP),
        };
        return d;
    }();
    return t;
}
}  // namespace

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) {
    (void)bPrintSetupOnly;  // the one layout serves both
    m_pd.Flags = dwFlags;
    m_pParentWnd = pParentWnd;
}

// The dialog owns the settings record, so whatever is put in hDevMode must come from malloc or its
// kin. A detached record is null here, and freeing null does nothing.
CPrintDialog::~CPrintDialog() { free(m_pd.hDevMode); }

// Hands the record to the caller, who must free() it. Ask GetCopies and PrintCollate first: with
// PD_USEDEVMODECOPIESANDCOLLATE they read the record, and without it GetCopies falls back to
// nCopies, which OnOK set to 1.
DEVMODE* CPrintDialog::DetachDevMode() {
    DEVMODE* dm = m_pd.hDevMode;
    m_pd.hDevMode = nullptr;
    return dm;
}

int CPrintDialog::GetCopies() const {
    if ((m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) && m_pd.hDevMode) return m_pd.hDevMode->dmCopies;
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const {
    if ((m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) && m_pd.hDevMode) return m_pd.hDevMode->dmCollate != 0;
    return (m_pd.Flags & PD_COLLATE) != 0;
}

INT_PTR CPrintDialog::DoModal() {
    // Listed anew for each run. With no printer the user gets a message and the caller sees a
    // plain cancel, while -1 below means the template could not be used.
    if (!ListPrinters(m_printers) || m_printers.empty()) {
        AfxMessageBox("Yüklü Yazıcı Bulunamadı", MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    if (m_pd.Flags & PD_ENABLEPRINTTEMPLATE) {
        // The template is looked up in the caller's module, or in the program's resource module
        // when none was named.
        HINSTANCE module = m_pd.hInstance ? m_pd.hInstance : AfxGetResourceHandle();
        if (!InitModalIndirect(AfxFindDialogTemplate(m_pd.nPrintTemplateId, module), m_pParentWnd)) return -1;
    } else if (!InitModalIndirect(&DefaultLayout(), m_pParentWnd)) {
        return -1;
    }
    return CDialog::DoModal();
}

BOOL CPrintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER));
    // Starting the default at 0 picks the first printer when none is marked as default. The list
    // is not empty here, as DoModal has checked.
    int chosen = -1, byDefault = 0;
    // Rows go in the order of m_printers because ChoosePrinter uses one index for both. A template
    // whose combo box sorts would break that match.
    for (size_t i = 0; i < m_printers.size(); ++i) {
        if (list) list->AddString(m_printers[i].name);
        if (m_printers[i].name == m_pd.strDevice) chosen = (int)i;
        if (m_printers[i].isDefault) byDefault = (int)i;
    }
    // a destination the caller named, else CUPS's default
    ChoosePrinter(chosen >= 0 ? chosen : byDefault);

    const bool hideFile = (m_pd.Flags & PD_HIDEPRINTTOFILE) != 0;
    if (CWnd* file = GetDlgItem(IDC_PD_PRINTTOFILE)) file->ShowWindow(hideFile ? SW_HIDE : SW_SHOW);
    CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES, IDC_PD_ALL);
    const bool pages = !(m_pd.Flags & PD_NOPAGENUMS);
    // Each control is looked up on its own, since a template may carry some of them and not
    // others.
    for (int id : {IDC_PD_PAGES, IDC_PD_FROM_LABEL, IDC_PD_TO_LABEL, IDC_PD_FROM, IDC_PD_TO})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(pages);
    if (CWnd* sel = GetDlgItem(IDC_PD_SELECTION)) sel->EnableWindow(!(m_pd.Flags & PD_NOSELECTION));
    return TRUE;
}

void CPrintDialog::ChoosePrinter(int index) {
    // Also catches the -1 that GetCurSel returns when nothing is selected.
    if (index < 0 || index >= (int)m_printers.size()) return;
    const PrinterInfo& p = m_printers[(size_t)index];
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))) list->SetCurSel(index);
    // the settings the caller gave stay for the destination they were made for
    if (!m_pd.hDevMode || p.name != m_pd.strDevice) {
        // One record is kept, not one per printer. Going from A to B and back to A gives A fresh
        // settings, and the changes made to its first record are gone.
        free(m_pd.hDevMode);
        m_pd.hDevMode = NewPrinterSettings(p.name);
    }
    // Must follow the comparison above. Set earlier, the names would match and the new printer
    // would keep the old one's record.
    m_pd.strDevice = p.name;
    m_pd.strDriver = p.model;
    m_pd.strPort = p.deviceUri;
    SetDlgItemText(IDC_PD_STATUS, StatusText(p));
    SetDlgItemText(IDC_PD_TYPE, p.model);
    SetDlgItemText(IDC_PD_LOCATION, p.location);
    SetDlgItemText(IDC_PD_COMMENT, p.comment);
    const bool inSettings = (m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) && m_pd.hDevMode;
    // Choosing a printer refills the field, so a number typed before the change gives way to the
    // stored one.
    SetDlgItemInt(IDC_PD_COPIES, inSettings ? m_pd.hDevMode->dmCopies : m_pd.nCopies);
    CheckDlgButton(IDC_PD_COLLATE, PrintCollate() ? BST_CHECKED : BST_UNCHECKED);
    // Without a settings record there is nothing to edit, and the copies then come from nCopies
    // whatever the flags say.
    if (CWnd* props = GetDlgItem(IDC_PD_PROPERTIES)) props->EnableWindow(m_pd.hDevMode != nullptr);
}

void CPrintDialog::EditProperties() {
    if (!m_pd.hDevMode) return;
    // Edits the dialog's own record in place, so the result of DoModal needs no handling.
    CPrintProperties dlg(m_pd.hDevMode, this);
    dlg.DoModal();
}

BOOL CPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the control's id and the high word its notification. Both are tested, as
    // a combo box also reports events such as opening its list.
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_PD_PRINTER && code == CBN_SELCHANGE) {
        if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PD_PRINTER))) ChoosePrinter(list->GetCurSel());
    } else if (id == IDC_PD_PROPERTIES && code == BN_CLICKED) {
        EditProperties();
    }
    // Passed on in every case, so the base class still sees the OK and Cancel buttons.
    return CDialog::OnCommand(wParam, lParam);
}

void CPrintDialog::OnOK() {
    BOOL read = FALSE;
    const int copies = (int)GetDlgItemInt(IDC_PD_COPIES, &read, FALSE);
    // An empty or non-numeric field leaves read FALSE and is refused like 0 or 10000. Returning
    // without EndDialog keeps the dialog open for a correction.
    if (!read || copies < 1 || copies > kMaxCopies) {
        CString text;
        text.Format("Kopya Sayısı 1 ile %d Arasında Olmalıdır", kMaxCopies);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_PD_COPIES)) edit->SetFocus();
        return;
    }
    const bool collate = IsDlgButtonChecked(IDC_PD_COLLATE) == BST_CHECKED;
    // The count goes to one place, to avoid multiplying it twice. For 3 copies this branch stores
    // dmCopies 3 and nCopies 1, the other nCopies 3. GetCopies applies the same test and returns 3
    // either way.
    if ((m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) && m_pd.hDevMode) {
        m_pd.hDevMode->dmCopies = (SHORT)copies;
        m_pd.hDevMode->dmCollate = collate ? 1 : 0;
        m_pd.hDevMode->dmFields |= DM_COPIES | DM_COLLATE;
        m_pd.nCopies = 1;
    } else {
        m_pd.nCopies = (WORD)copies;
        // The flag is cleared as well as set, because the caller may have passed it in and the
        // user unticked the box.
        m_pd.Flags = collate ? (m_pd.Flags | PD_COLLATE) : (m_pd.Flags & ~PD_COLLATE);
    }
    EndDialog(IDOK);
}
