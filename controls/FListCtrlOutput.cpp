// The report list's outputs that need no printer: the clicked column to the
// clipboard and the rows as a semicolon-separated file on the desktop. The
// page outputs run through the table of FListCtrlOutput.h.
#include "controls/FListCtrl.h"
#include "controls/FListCtrlOutput.h"
#include "platform/base/CodePage.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
FListOutputs g_outputs = DefaultFListOutputs();

// A field of the file, in UTF-8: quoted when a spreadsheet would otherwise
// split it (a separator, a quote or a line break), quotes doubled.
std::string CsvField(const CString& text) {
    std::string s = cp1254::ToUtf8(text.str());
    if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};
}  // namespace

// The columns as the user sees them: in the header's order, hidden
// (zero-wide) ones left out.
std::vector<int> FListShownColumns(CFListCtrl& list) {
    std::vector<std::pair<int, int>> at;  // left edge, column
    CHeaderCtrl* header = list.GetHeaderCtrl();
    const int count = header ? header->GetItemCount() : 0;
    for (int col = 0; col < count; ++col) {
        CRect r;
        if (header->GetItemRect(col, &r) && r.Width() > 0) at.push_back({r.left, col});
    }
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> cols;
    for (const auto& a : at) cols.push_back(a.second);
    return cols;
}

CString FListHeadingText(CHeaderCtrl* header, int col) {
    char buf[512] = "";
    HDITEM it;
    it.mask = HDI_TEXT;
    it.pszText = buf;
    it.cchTextMax = (int)sizeof buf;
    header->GetItem(col, &it);
    return CString(buf);
}


void SetFListOutputs(const FListOutputs& outputs) { g_outputs = outputs; }
const FListOutputs& GetFListOutputs() { return g_outputs; }

void CFListCtrl::Print() {
    if (g_outputs.print) g_outputs.print(this);
}

void CFListCtrl::SendByEmail() {
    if (g_outputs.sendByEmail) g_outputs.sendByEmail(this);
}

void CFListCtrl::SendToWord() {
    if (g_outputs.sendToWord) g_outputs.sendToWord(this);
}

int CFListCtrl::PrintPageHeading(CPrinterDC* dc, RECT* band) {
    return g_outputs.printPageHeading ? g_outputs.printPageHeading(this, dc, band) : -1;
}

void CFListCtrl::CopyToClipboard() {
    CString text = GetItemText(m_nClickRow, m_nClickCol);
    if (GetSelectedCount() > 1) {
        text.Empty();
        bool first = true;
        for (POSITION p = GetFirstSelectedItemPosition(); p;) {
            int row = GetNextSelectedItem(p);
            if (!first) text += "\r\n";
            text += GetItemText(row, m_nClickCol);
            first = false;
        }
    }
    mexor_clipboard::SetText(text);
}

void CFListCtrl::SendToExcel() {
    // 1. the desktop
    CString desktop = mexor_shell::DesktopFolder();
    if (desktop.IsEmpty()) {
        AfxMessageBox("Desktop Path Bulunamadı");
        return;
    }
    // 2. the name: the title of the window the list is on
    CString name;
    if (CWnd* parent = GetParent()) parent->GetWindowText(name);
    name.Remove(':');
    // 3. a name not taken yet
    CString path;
    path.Format("%s/%s.CSV", desktop.GetString(), name.GetString());
    for (int n = 1; mexor_paths::FileExists(cp1254::ToUtf8(path.str()).c_str()); ++n)
        path.Format("%s/%s_%d.CSV", desktop.GetString(), name.GetString(), n);
    // 4. the headings; the file is UTF-8 with its mark, as Linux spreadsheets read it
    std::unique_ptr<FILE, FileCloser> file(fopen(cp1254::ToUtf8(path.str()).c_str(), "wb"));
    if (!file) return;
    CHeaderCtrl* header = GetHeaderCtrl();
    const std::vector<int> cols = FListShownColumns(*this);
    std::string out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < cols.size(); ++i) out += (i ? ";" : "") + CsvField(FListHeadingText(header, cols[i]));
    out += "\r\n";
    // 5. the rows as shown, without a line break after the last
    const int rows = GetItemCount();
    for (int row = 0; row < rows; ++row) {
        for (size_t i = 0; i < cols.size(); ++i) {
            CString cell = GetItemText(row, cols[i]);
            cell.Remove(';');
            out += (i ? ";" : "") + CsvField(cell);
        }
        if (row + 1 < rows) out += "\r\n";
    }
    const bool written = fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    // 6.
    if (fclose(file.release()) != 0 || !written) return;
    CString question;
    question.Format("[ %s ] Excel Dosyası Açılsın mı", path.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) mexor_shell::OpenDocument(path);
}
