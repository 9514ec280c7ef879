#pragma once
// The unread-message notice: a borderless window that slides up at the
// bottom right of the screen while the user has unread personal messages. A
// click on its text, Enter or Esc hides it and the main window asks again in
// 20 minutes. Made once by the main window, then only hidden.
#include "controls/FStatic.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CMainFrame;

class CMesajKontrol : public CDialog {
public:
    enum { IDD = IDD_MESAJ_KONTROL, kSlideTimer = 1, kSlideMs = 50, kStep = 20 };
    explicit CMesajKontrol(CMainFrame* pMain);

    // The user's unread messages; -1 when they could not be counted.
    int CountUnread(const CString& userName);
    // Shows the count and starts the slide from just below the screen.
    void Rise(int count);
    // The text for a count.
    static CString TextFor(int count);

    CFStatic m_Text;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnTextClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Hidden, the main window's check comes again in 20 minutes.
    void Close();
    CMainFrame* m_pMain;
};
