#include "WindowHelpers.h"
#include "platform/system/System.h"
// The window layer first: its module handle must be declared before any inline static.
#include "AdoCtrl.h"
#include "platform/ado/OdbcDataSources.h"
#include "GlobalHelpers.h"
#include "SessionContext.h"
#include "FnkDll.h"
#include "controls/FComboBox.h"
#include "controls/MyRichEditCtrl.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Resources.h"
#include "platform/system/Paths.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Printer.h"
#include <algorithm>
#include <cstring>
#include <cups/cups.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <thread>
#include <unistd.h>
#include <cstdio>
#include <vector>

extern char** environ;

namespace {
// A windows-free money text without its trailing blanks.
CString MoneyText(double value) {
    CString text;
    FormatMoney(value, text);
    text.TrimRight();
    return text;
}

CString WindowTextUpTo(CWnd* pWnd, int maxChars) {
    if (!pWnd) return CString();
    std::vector<char> buf(maxChars + 1, 0);
    pWnd->GetWindowText(buf.data(), maxChars + 1);
    return CString(buf.data());
}

bool IsClass(CWnd* w, const char* name) { return w && w->GetClassName().CompareNoCase(name) == 0; }
bool HasDialogCode(CWnd* w, UINT code) { return w && (w->SendMessage(WM_GETDLGCODE) & code); }

unsigned char TurkishUpper(unsigned char c) {
    switch (c) {
    case (unsigned char)'ğ': return (unsigned char)'Ğ';
    case (unsigned char)'ö': return (unsigned char)'Ö';
    case (unsigned char)'ü': return (unsigned char)'Ü';
    case (unsigned char)'ş': return (unsigned char)'Ş';
    case (unsigned char)'ç': return (unsigned char)'Ç';
    case (unsigned char)'ı': return 'I';
    case 'i': return (unsigned char)'İ';
    default: return c >= 'a' && c <= 'z' ? (unsigned char)(c - 'a' + 'A') : c;
    }
}

unsigned char TurkishLower(unsigned char c) {
    switch (c) {
    case (unsigned char)'Ğ': return (unsigned char)'ğ';
    case (unsigned char)'Ö': return (unsigned char)'ö';
    case (unsigned char)'Ü': return (unsigned char)'ü';
    case (unsigned char)'Ş': return (unsigned char)'ş';
    case (unsigned char)'Ç': return (unsigned char)'ç';
    case (unsigned char)'İ': return 'i';
    default: return c >= 'A' && c <= 'Z' ? (unsigned char)(c - 'A' + 'a') : c;
    }
}

// As the dialog manager does for controls that take a selection.
void SelectWholeText(CWnd* w) {
    if (auto* e = dynamic_cast<CEdit*>(w); e && HasDialogCode(w, DLGC_HASSETSEL)) e->SetSel(0, -1);
}

// Enter and the arrows: focus to the neighbour in window order.
BOOL MoveFocus(UINT nCmd) {
    CWnd* focus = CWnd::GetFocus();
    if (!focus) return TRUE;
    CWnd* next = focus->GetWindow(nCmd);
    if (!next) return TRUE;
    next->SetFocus();
    SelectWholeText(next);
    return TRUE;
}

}  // namespace

void DDX_Para(CDataExchange* pDX, int nIDC, COleCurrency& value, int decimals) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) ReadCurrencyFromWindow(c, value);
    else WriteCurrencyToWindow(c, value, decimals);
}

void DDX_Double(CDataExchange* pDX, int nIDC, double& value, int decimals) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) ReadAmountFromWindow(c, value);
    else WriteAmountToWindow(c, value, decimals);
}

void DDX_DateTimeText(CDataExchange* pDX, int nIDC, COleDateTime& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        c->SetWindowText(value.GetStatus() == COleDateTime::valid ? value.Format("%d.%m.%Y %H:%M:%S") : CString());
        return;
    }
    CString text;
    c->GetWindowText(text);
    if (!value.ParseDateTime(text.Left(19)) || value.GetStatus() != COleDateTime::valid) {
        value.SetStatus(COleDateTime::invalid);
        c->SetWindowText("");
    }
}

BOOL ReadAmountFromWindow(CWnd* pWnd, double& out) { return ReadAmountFromText(WindowTextUpTo(pWnd, 49), out); }

BOOL ReadCurrencyFromWindow(CWnd* pWnd, COleCurrency& value) {
    return ReadCurrencyFromText(WindowTextUpTo(pWnd, 49), value);
}

void WriteAmountToWindow(CWnd* pWnd, double value, int) {
    if (pWnd) pWnd->SetWindowText(MoneyText(value));
}

void WriteCurrencyToWindow(CWnd* pWnd, const COleCurrency& value, int) {
    if (!pWnd) return;
    CString text;
    FormatMoneyText(value, text);
    text.TrimRight();
    pWnd->SetWindowText(text);
}

BOOL PreTranslateDialogKeys(MSG* pMsg) {
    if (!pMsg) return FALSE;
    if (pMsg->message == WM_KEYDOWN) {
        UINT key = (UINT)pMsg->wParam;
        if (key != VK_RETURN && key != VK_DOWN && key != VK_UP) return FALSE;
        CWnd* focus = CWnd::GetFocus();
        if (focus && (HasDialogCode(focus, DLGC_BUTTON) || IsClass(focus, "SysListView32"))) return FALSE;
        if (focus && key != VK_RETURN &&
            (IsClass(focus, "ComboBox") || IsClass(focus->GetParent(), "ComboBox") ||
             IsClass(focus, "SysDateTimePick32")))
            return FALSE;
        return MoveFocus(key == VK_UP ? GW_HWNDPREV : GW_HWNDNEXT);
    }
    if (pMsg->message == WM_CHAR) {
        CWnd* focus = CWnd::GetFocus();
        unsigned char c = (unsigned char)pMsg->wParam;
        if (HasDialogCode(focus, DLGC_HASSETSEL)) {  // an edit: its ES_ styles decide
            DWORD style = focus->GetStyle();
            if (style & ES_MULTILINE) return FALSE;
            if (style & ES_LOWERCASE) {
                pMsg->wParam = TurkishLower(c);
                return FALSE;
            }
        }
        pMsg->wParam = TurkishUpper(c);
    }
    return FALSE;
}

BOOL HandleKeyAsCommand(CWnd* pDlg, MSG* pMsg, UINT nKey, int nIDC) {
    if (!pDlg || !pMsg) return FALSE;
    CWnd* c = pDlg->GetDlgItem(nIDC);
    if (!c || !c->IsWindowEnabled()) return FALSE;
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != nKey) return FALSE;
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nIDC, BN_CLICKED), (LPARAM)c->m_hWnd);
    return TRUE;
}

void FocusAndSelectAll(CWnd* pParent, int nIDC) {
    CWnd* c = pParent ? pParent->GetDlgItem(nIDC) : nullptr;
    if (!c) return;
    c->SetFocus();
    SelectWholeText(c);
}

DWORD_PTR GetComboItemData(CComboBox* pCombo) {
    if (!pCombo) return 0;
    int sel = pCombo->GetCurSel();
    return sel == CB_ERR ? 0 : pCombo->GetItemData(sel);
}

void SelectComboItemByData(CComboBox* pCombo, DWORD_PTR data) {
    if (!pCombo) return;
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (pCombo->GetItemData(i) == data) {
            pCombo->SetCurSel(i);
            return;
        }
    pCombo->SetCurSel(-1);
}

void FillUnitCombo(CFComboBox* pCombo, CString unitCode) {
    if (!pCombo) return;
    CAdoCtrl query;
    pCombo->FillHealthCentres(&query, unitCode);
    if (unitCode == "000") return;
    // MexorDLL's session user; none while MexorDLL does not answer
    auto* user = static_cast<const CString*>(CFnkDll::GetMember("UserName"));
    bool debugUser = false;
    for (int entry = 1; entry <= 2 && user && !user->IsEmpty(); ++entry)
        debugUser = debugUser || mexor_adoctrl::DebugDisplayUser(entry) == *user;
    if (!debugUser) pCombo->EnableWindow(FALSE);
}

CString GetWindowClassName(CWnd* pWnd) { return pWnd ? pWnd->GetClassName().Left(99) : CString(); }

LPCTSTR CompactTextToWidth(const std::function<int(LPCTSTR text, int length)>& textWidth, LPCTSTR text,
                           int width, int margin) {
    static char buffer[4096];
    int len = text ? (int)strlen(text) : 0;
    if (len == 0 || textWidth(text, len) + margin <= width) return text;
    const char dots[] = "...";
    int dotsWidth = textWidth(dots, 3);
    int keep = len - 1;
    for (int i = 0; i < len - 1; ++i) {
        if (textWidth(text, i) + dotsWidth + margin > width) {
            keep = i >= 3 ? i - 1 : i + 1;
            break;
        }
    }
    keep = std::min(keep, (int)sizeof buffer - 4);
    memcpy(buffer, text, keep);
    memcpy(buffer + keep, dots, 4);
    return buffer;
}

LPCTSTR CompactTextToWidth(CDC* pDC, LPCTSTR text, int width, int margin) {
    if (!pDC) return text;
    return CompactTextToWidth([pDC](LPCTSTR t, int n) { return (int)pDC->GetTextExtent(t, n).cx; }, text, width, margin);
}

void CopyTextToClipboard(LPCTSTR text) { mexor_clipboard::SetText(text); }

BOOL GetDefaultPrinter(CString& name, CString& port, CString& driver, void*& devMode) {
    name.Empty();
    port.Empty();
    driver.Empty();
    devMode = nullptr;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests(&dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        AfxMessageBox("Çıktı yeri bilgilerini almada problem var");
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        name = d.name;
        const char* uri = cupsGetOption("device-uri", d.num_options, d.options);
        const char* model = cupsGetOption("printer-make-and-model", d.num_options, d.options);
        port = uri ? uri : "";
        driver = model ? model : "";
        if (d.is_default) {
            devMode = NewPrinterSettings(d.name);
            break;
        }
    }
    cupsFreeDests(count, dests);
    return TRUE;
}

CString ReadOdbcDsnValue(LPCTSTR dataSource, LPCTSTR valueName) {
    if (!dataSource || !*dataSource || !valueName || !*valueName) return CString();
    return CString(mexor_odbc::ReadDsnValue(dataSource, valueName).c_str());
}

BOOL ListOdbcDataSources(CStringArray& out) {
    std::vector<std::string> names;
    if (!mexor_odbc::ListDataSources(names)) return FALSE;
    for (const std::string& n : names)
        if (CString(n.c_str()).Find("ODBC") < 0) out.Add(n.c_str());
    return TRUE;
}

BOOL RunProgram(LPCTSTR path, int showMode, LPCTSTR commandLine) {
    (void)showMode;  // the started program decides how it shows itself
    CString program = mexor_paths::Map(path ? path : "");
    std::vector<CString> args{program};
    CStringArray parts;
    SplitBySeparatorChar(CString(commandLine ? commandLine : ""), ' ', parts);
    for (int i = 0; i < (int)parts.GetSize(); ++i)
        if (!parts[i].IsEmpty()) args.push_back(parts[i]);
    std::vector<char*> argv;
    for (CString& a : args) argv.push_back(const_cast<char*>(a.GetString()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (access(program, X_OK) != 0 || posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) {
        CString text;
        text.Format("%s Program Çağrılamadı", path ? path : "");
        AfxMessageBox(text);
        return FALSE;
    }
    // Nobody waits for the started program; a waiter of its own collects its
    // end so that no finished child stays behind as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return TRUE;
}

int ExitProgram() {
    // Windows hands back STILL_ACTIVE (259) as the running process's code;
    // Linux keeps only its low byte, 3, a failure. The program ends because it
    // was asked to, so it ends with success.
    const int kExitStatus = 0;
    std::fflush(nullptr);
    _exit(kExitStatus);
}

CString LoadHtmlResource(UINT id) {
    const FileResourceTemplate* f = AfxFindFileResource("HTML", id, MexorThisModule());
    if (!f) return CString();
    FILE* file = std::fopen(f->path, "rb");
    if (!file) return CString();
    CString text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text += CString(chunk, (int)n);
    std::fclose(file);
    return text;
}

CString NewUniqueViewName(CAdoCtrl* query) {
    if (!query) return CString();
    query->SetSQL("select ADI = replace(convert(varchar(200),newid()),'-','') ");
    CString name;
    if (query->Refresh() && query->RowCount() > 0) query->GetValue("ADI", name);
    return "VIEW_" + name;
}

CString RtfToPlainText(CString rtf) {
    CMyRichEditCtrl edit;
    CWnd* main = AfxGetMainWnd();
    // a child of the main window; a program without one has it on its own
    DWORD style = (main ? WS_CHILD : WS_POPUP) | ES_MULTILINE;
    if (!edit.Create(style, CRect(10, 10, 100, 200), main, 0)) return CString();
    edit.SetRtf(rtf);
    CString text;
    edit.GetWindowText(text);
    edit.DestroyWindow();

    text.Replace("\r\n", "#");
    text.Replace("####", "\r\n");
    text.Replace("###", "\r\n");
    text.Replace("##", "\r\n");
    text.Replace("#", "\r\n");
    text.Remove('\t');
    for (int n = 8; n >= 3; --n) text.Replace(CString(' ', n), " ");
    for (int i = 0; i < 5; ++i) text.Replace("  ", " ");
    text.Trim(' ');
    return text;
}

void SetSessionTitle(const CSessionContext* session) {
    CWinApp* program = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (!session || !program || !program->m_pMainWnd || !program->m_pMainWnd->m_hWnd) return;
    CString title;
    title.Format("%s - %s", (LPCTSTR)session->BIRIM_ADI, (LPCTSTR)session->UserName);
    program->m_pMainWnd->SetWindowText(title);
}
