#pragma once
// The application object of the MEXOR program: start-up (main window, the
// list of grantable screens, the login, the host's templates and the
// libraries'), shutdown, the session the login fills, and the tables and
// windows the screens share for the whole run.
#include "data/SessionContext.h"
#include "data/Table.h"
#include "data/TumParam.h"
#include "platform/afx/WinApp.h"

class CMEXORApp : public CWinApp {
public:
    // One screen of the list the rights view grants: its group caption, its
    // caption and the menu command that opens it.
    class CMenuMexor : public CObject {
    public:
        CMenuMexor(LPCTSTR group, int menuId, LPCTSTR screen) : m_strGrup(group), m_strEkran(screen), m_nMenuId(menuId) {}
        CString m_strGrup;
        CString m_strEkran;
        int m_nMenuId;
    };

    CMEXORApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    void AddScreen(LPCTSTR group, int menuId, LPCTSTR screen);
    // A new document, frame and view of the first template (the libraries'
    // too) whose document name is exactly docName; nothing for no match.
    void OpenViewByName(LPCTSTR docName);
    // The main window's title: "<unit name> - <user name>".
    void SetMainTitle();

    // Tables the screens load on first use and share for the rest of the run.
    CTable m_HizmetTuruTable;        // service types: ADI, KOD_ID of HIZMET_TURU
    CTable m_HizliTetkikGrupTable;   // quick test groups
    CTable m_HizliTetkikItemTable;   // the quick test groups' services
    CTable m_PersonelTable;          // the unit's staff
    CTable m_IlacTable;              // drugs
    CTable m_SevkBolumTable;         // referral departments
    CTable m_TedaviTable;            // treatments given before
    CTable m_LabAltGrupTable;        // laboratory sub-groups
    CTable m_CihazTupTable;          // analysers' tube types
    CTable m_TeshisTable;            // diagnoses
    CTable m_SikayetTable;           // complaints
    CTable m_ElisaTable;             // ELISA rules
    CTable m_SecenekTable;           // site options: never loaded, so its integers read 0

    // Modeless windows of the doctor's screens, made on first use; the
    // waiting-room display is destroyed at exit.
    CWnd* m_pTaniSecim = nullptr;
    CWnd* m_pIlacSecim = nullptr;
    CWnd* m_pBekleyenHastaEkrani = nullptr;

    // The grantable screens, in the rights view's order; owned.
    CTypedPtrArray<CPtrArray, CMenuMexor*> m_MenuList;

    // Filled by the login; MexorDLL and ZEZA get its address ("MEXORAPP").
    CSessionContext m_Session;
    // The staff member linked to the logged-in user (the PERSONEL row whose
    // USERNAME is the user's), filled by the login: 0 and empty for none.
    int m_nPersonelId = 0;
    CString m_strPersonelAdi;
    // The program's parameter object, built and destroyed with the application.
    CTumParam m_TumParam;
};

CMEXORApp& TheMexorApp();
