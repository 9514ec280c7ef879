#pragma once
// The doctor screen's requests page: the services the doctor asked for from
// the selected examination (laboratory tests and others), added one at a
// time from MexorDLL's service form or several at once from a quick test
// group, and cancelled again. A request is a new line of the same file and a
// DOKTOR_ISTEKLER row that ties it to the examination line.
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "resource.h"

class CDoktorForm;
class CHizmet;

class CDoktorHastaTahlilIstek : public CFTabPageDlg {
public:
    enum { IDD = IDD_DOKTOR_HASTA_TAHLIL_ISTEK };
    CDoktorHastaTahlilIstek();

    void OnTabActivate() override;
    void OnTabDeactivate() override;

    // The requests of the current examination line, the list cleared first.
    void LoadRequests();
    // Adds the request of the service the line holds (none: chosen in
    // MexorDLL's service form), the line and its link in one transaction;
    // FALSE when refused or failed.
    BOOL AddRequest(CHizmet& hizmet);
    // The statement of the list, without ordering; HTI is the requested line.
    CString RequestSql() const;

    CFListCtrl m_lstIstekler;  // 1008
    CDoktorForm* m_pDoktorForm = nullptr;
    // The current examination line.
    int ITEM_ID = 0;
    int FORM_ID = 0;
    int KURUM_ID = 0;
    int SOZLESME_ID = 0;
    CString BIRIM_KOD;
    int m_nIstekSayisi = 0;  // the request count at activation

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnListedenEkle();
    void OnPakettenEkle();
    void OnIptalEt();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The examined row's colour as the list now stands: 0 without requests,
    // else 5 with a treatment on the examination page, 12 without one.
    void RecolourExaminedRow();
    // The request's line cancelled and its link deleted together.
    BOOL CancelRequest(int formId, int itemId);
    bool m_bActive = false;  // activated on an examined row
};
