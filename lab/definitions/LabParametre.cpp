/*
 * Puts its page into the tab control and lets a page find this dialog's connection through its
 * chain of parent windows.
 */
#include "LabParametre.h"

CLabParametre::CLabParametre(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabParametre::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LP_TAB, m_Tab);
}

BOOL CLabParametre::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_BakteriGrup.Create(CLabParamBakteriGrup::IDD, &m_Tab);
    m_Tab.AddTab("Bakteri Grupları", 0, &m_BakteriGrup);
    return TRUE;
}

CAdoCtrl* CLabParametre::ConnectionOf(CWnd* page) {
    // Climbs past the direct parent, since the page is created as a child of the tab control.
    for (CWnd* w = page ? page->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* owner = dynamic_cast<CLabParametre*>(w)) return &owner->m_Ado;
    return nullptr;
}
