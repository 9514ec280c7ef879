#pragma once
// The main program's multiple-document main window, made from resource 128
// (menu, title) with no tool bar and no status bar. Each menu command opens
// a dialog of the program, a new view by document name, or a library's form
// by name; the logo is drawn on the empty area; while Ctrl is held the
// window's keys, clicks and commands do nothing. Its timer 1 drives the
// unread-message notice.
#include "ClientWnd.h"
#include "platform/afx/DocView.h"
#include <vector>

class CMesajKontrol;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame() = default;
    enum { kMessageTimer = 1, kMessageTimerFirstMs = 600, kMessageTimerMs = 1200000 };

    // What a menu command opens.
    enum Kind {
        kDialog,    // a modal dialog of the program, with no parent
        kView,      // a new view of the template with that document name
        kMexor,     // a MexorDLL form by name, with a null argument
        kZeza,      // a ZEZA form by name
        kDatabase,  // a form of the outside DATABASE library
        kNothing,   // stays in the menu and opens nothing
    };
    struct Command {
        UINT id;
        Kind kind;
        const char* caption;  // the menu item's
        const char* target;   // the dialog's class, the document name or the form name
        int flag;             // the dialog's flag (emergency, mode, doctor), 0 for none
        void (*open)(const Command&);  // a dialog's opener
    };
    // The menu's commands, one row each; 32837 and the framework's 57665 have
    // none, and no menu item carries 32815.
    static const std::vector<Command>& Commands();
    static const Command* FindCommand(UINT id);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A command of the table runs here, checked against the session's rights.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // The title stays "<unit> - <user>" whatever child frame is active.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The unread check: timer 1 stops, and either comes again in 20 minutes or
    // the notice slides up.
    void CheckUnread();
    // The notice went away: timer 1 comes again in 20 minutes.
    void RestartMessageTimer();

    CClientWnd m_wndClient;
    CMesajKontrol* m_pMesajKontrol = nullptr;  // made at the first tick

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
