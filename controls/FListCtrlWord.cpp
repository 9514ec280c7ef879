// The report list as a word-processor table: an RTF document of the rows as
// the user sees them, left in the printouts' folder and opened with the
// desktop's program for it.
#include "controls/FListCtrl.h"
#include "controls/FListCtrlOutput.h"
#include "controls/PrinterDC.h"
#include "platform/afx/RtfTable.h"
#include "platform/base/CodePage.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {
const int kWordPoints = 9;
const double kMinRowPoints = 14.2;
const char kTableStyle[] = "Tablo Çağdaş";

int HeaderAlignment(CHeaderCtrl* header, int col) {
    HDITEM it;
    it.mask = HDI_FORMAT;
    header->GetItem(col, &it);
    if ((it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) return 2;
    if ((it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) return 1;
    return 0;  // left keeps the paragraph's own
}

// A file name from the title of the window the list is on; no part of it
// may lead out of the folder.
CString BaseName(CFListCtrl& list) {
    CString name;
    if (CWnd* parent = list.GetParent()) parent->GetWindowText(name);
    name.Remove(':');
    name.Remove('/');
    name.Remove('\\');
    name.Trim();
    if (name.IsEmpty() || name == "." || name == "..") name = "Liste";
    return name;
}

// Written for the owner only (mode 0600), never through a link.
bool WriteFile(const std::string& path, const std::string& data) {
    return mexor_paths::WriteOwnerOnly(path.c_str(), data.data(), data.size());
}
}  // namespace

void FListSendToWord(CFListCtrl* list) {
    // 1. a landscape page
    mexor_afx::RtfTableDocument doc;
    doc.landscape = true;
    // 2. the visible columns
    CHeaderCtrl* header = list->GetHeaderCtrl();
    const std::vector<int> cols = FListShownColumns(*list);
    if (!header || cols.empty()) return;
    // 3.-5. the header row, then each list row
    doc.minRowPoints = kMinRowPoints;
    std::vector<CString> titles;
    for (int col : cols) {
        titles.push_back(FListHeadingText(header, col));
        doc.headerAlign.push_back(HeaderAlignment(header, col));
    }
    doc.rows.push_back(titles);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        std::vector<CString> cells;
        for (int col : cols) cells.push_back(list->CListCtrl::GetItemText(row, col));
        doc.rows.push_back(cells);
    }
    // 6. the table's style and size
    doc.styleName = kTableStyle;
    doc.fontPoints = kWordPoints;
    // the document goes to the printouts' folder and opens in the word processor
    const CString folder = mexor_paths::Map(MEXOR_TEMP_FOLDER);
    if (folder.IsEmpty() || !mexor_paths::EnsureFolder(folder)) return;
    const CString base = BaseName(*list);
    CString path;
    path.Format("%s%s.rtf", MEXOR_TEMP_FOLDER, base.GetString());
    for (int n = 1; mexor_paths::FileExists(cp1254::ToUtf8(mexor_paths::Map(path).str()).c_str()); ++n)
        path.Format("%s%s_%d.rtf", MEXOR_TEMP_FOLDER, base.GetString(), n);
    const CString mapped = mexor_paths::Map(path);
    if (mapped.IsEmpty() || !WriteFile(cp1254::ToUtf8(mapped.str()), mexor_afx::WriteRtfTable(doc))) return;
    mexor_shell::OpenDocument(mapped);
}
