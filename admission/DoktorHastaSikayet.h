#pragma once
// The complaint picker of the examination page: the complaint catalogue as
// check boxes, five to a line under their headings; OK keeps which are
// ticked in the catalogue, which the page then appends to its complaint.
#include "controls/FStatic.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"
#include <memory>
#include <vector>

class CMEXORApp;

class CDoktorHastaSikayet : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_HASTA_SIKAYET };
    // The catalogue's columns: heading, complaint, check state.
    enum { kBaslikColumn = 0, kSikayetColumn = 1, kCheckColumn = 2 };
    // Boxes whose top lies further below the client area's top are not made.
    static constexpr int kLowestTop = 495;
    explicit CDoktorHastaSikayet(CWnd* pParent = nullptr);
    ~CDoktorHastaSikayet() override;

    // The catalogue, loaded once per run.
    static const char* const kCatalogueSql;

    CFStatic m_stcBaslik;                         // 1071: the first heading
    CAdoCtrl m_Ado;
    std::vector<std::unique_ptr<CButton>> m_Checks;    // one per complaint shown
    std::vector<POSITION> m_CheckRows;                 // each box's catalogue row
    std::vector<std::unique_ptr<CFStatic>> m_Headings; // the headings after the first
    CMEXORApp* m_pApp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
