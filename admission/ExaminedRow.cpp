#include "ExaminedRow.h"
#include "DoktorForm.h"

namespace mexor_examined {

int SelectedRow(CDoktorForm& screen) { return screen.m_DoktorHastalari.m_lstMuayene.GetSelectedItem(); }

int RequireRow(CDoktorForm& screen) {
    const int row = SelectedRow(screen);
    if (row >= 0) return row;
    AfxMessageBox("Lütfen Hastayı Muayeneye Alınız veya Muayene Edilmiş Bir Hastayı Seçiniz");
    screen.m_Tab.SelectTab(0);
    return -1;
}

void Reread(CDoktorForm& screen, const CString& extra) {
    const int row = SelectedRow(screen);
    if (row >= 0) screen.m_DoktorHastalari.m_lstMuayene.RefreshItem(row, extra);
}
}  // namespace mexor_examined
