/*
 * Shows the complaint catalogue as check boxes grouped under headings and writes the ticks back
 * into the catalogue table held by the application object. OnInitDialog loads the table, clears
 * its check column and creates one button per row; OnOK copies each button's state to the row it
 * was made from. m_Checks and m_CheckRows run in parallel, so the table must keep its rows while
 * the dialog is open.
 */
#include "DoktorHastaSikayet.h"
#include "shell/MEXORApp.h"

const char* const CDoktorHastaSikayet::kCatalogueSql =
    "SELECT  BASLIK, SIKAYET, CHECK_DURUM = 0  FROM HASTA_SIKAYETLERI (NOLOCK) ORDER BY BASLIK, SIKAYET ";

CDoktorHastaSikayet::CDoktorHastaSikayet(CWnd* pParent) : CDialog(IDD, pParent), m_pApp(&TheMexorApp()) {}

CDoktorHastaSikayet::~CDoktorHastaSikayet() {}

void CDoktorHastaSikayet::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DHS_BASLIK, m_stcBaslik);
}

BOOL CDoktorHastaSikayet::OnInitDialog() {
    CDialog::OnInitDialog();
    CTable& catalogue = m_pApp->m_SikayetTable;
    catalogue.Load(kCatalogueSql, &m_Ado);
    // Ticks left by an earlier opening are cleared here, so closing without OK leaves no row
    // checked.
    for (POSITION pos = catalogue.GetHeadPosition(); pos;) {
        const POSITION row = pos;
        catalogue.GetNext(pos);
        catalogue.SetItem(row, kCheckColumn, 0);
    }

    CWnd* templateBox = GetDlgItem(IDC_DHS_CHECK);
    CRect box, label;
    templateBox->GetWindowRect(&box);
    ScreenToClient(&box);
    m_stcBaslik.GetWindowRect(&label);
    ScreenToClient(&label);
    const int x0 = box.left, w = box.Width(), h = box.Height();
    // The template box, hidden at the end, lends its size, place and style; without WS_GROUP the
    // boxes do not each start a group of their own.
    const DWORD style = (templateBox->GetStyle() & ~WS_GROUP) | WS_VISIBLE | WS_CHILD;
    CFont* font = GetFont();
    m_stcBaslik.m_nAlign = DT_LEFT;
    m_stcBaslik.m_bBold = 1;

    int y = box.top, column = 1;
    CString previous;
    UINT id = IDC_DHS_FIRST;
    for (POSITION pos = catalogue.GetHeadPosition(); pos;) {
        const POSITION row = pos;
        catalogue.GetNext(pos);
        CString baslik, sikayet;
        int state = 0;
        catalogue.GetItem(row, kBaslikColumn, baslik);
        catalogue.GetItem(row, kSikayetColumn, sikayet);
        catalogue.GetItem(row, kCheckColumn, state);
        // The first heading is a control of the dialog template, so the head row only gives it its
        // text.
        if (row == catalogue.GetHeadPosition()) {
            m_stcBaslik.SetText(baslik);
        } else if (baslik != previous) {
            // a new group: its heading under the last line, its boxes under that
            auto heading = std::make_unique<CFStatic>();
            // With y = 40 and h = 20 the heading starts at 66 and its first boxes at 92.
            const int top = y + h + 6;
            heading->Create(baslik, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(label.left, top, label.left + label.Width(), top + h),
                            this);
            heading->SetFont(font);
            heading->m_nAlign = DT_LEFT;
            heading->m_bBold = 1;
            m_Headings.push_back(std::move(heading));
            y = top + h + 6;
            column = 1;
        } else if (column > 5) {
            y += h;
            column = 1;
        }
        previous = baslik;
        auto check = std::make_unique<CButton>();
        const int x = x0 + w * (column - 1);
        check->Create(sikayet, style, CRect(x, y, x + w, y + h), this, id++);
        check->SetFont(font);
        check->SetCheck(state == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_Checks.push_back(std::move(check));
        m_CheckRows.push_back(row);
        ++column;
        // Rows after the break get no button and no entry in m_CheckRows, so OnOK leaves them at
        // 0.
        if (y > kLowestTop) {
            AfxMessageBox("Hepsi Ekranda Gösterilemiyor");
            break;
        }
    }
    templateBox->ShowWindow(SW_HIDE);
    return TRUE;
}

void CDoktorHastaSikayet::OnOK() {
    CTable& catalogue = m_pApp->m_SikayetTable;
    for (size_t i = 0; i < m_Checks.size(); ++i)
        catalogue.SetItem(m_CheckRows[i], kCheckColumn, m_Checks[i]->GetCheck() == BST_CHECKED ? 1 : 0);
    EndDialog(IDOK);
}
