/*
 * Builds the database state the result form tests share and runs a form on it. SetUp creates the
 * tubes, the group's rights and one visit, whose number in file is used by AddSample and AddItem.
 * A test then adds a sample, its tests with AddItem and, with the number that returns,
 * sub-parameters with AddSubs. Open registers the test's acts with host and shows the form
 * modally, so the acts run inside DoModal. Dialogs that come up during the acts need their
 * handlers registered first, as TakeNotices and TakeErrorWindow do.
 */
#pragma once
// The result forms on a site with received samples of unit 012: tubes of
// the four form kinds (the user's group may handle them at the central
// laboratory), tests with their service lines, sub-parameters with their
// definitions, and the forms run as the opener runs them.
#include "lab/definitions/tests/LabSite.h"
#include "lab/samples/LabOrnekTakip.h"
#include "lab/samples/LabOrnekTakipHemogram.h"
#include "lab/samples/LabOrnekTakipOtoAnalizor.h"
#include "lab/samples/LabOrnekTakipSerbest.h"
#include "lab/samples/LabOrnekTakipTosoh.h"
#include "lab/samples/LabTalesemiDurumu.h"
#include <functional>
#include <vector>

namespace result_forms {
using namespace lab_site;
// MexorDLL's warning and VelkorDll's window for a failed statement.
const UINT kUyari = 9094, kUyariText = 9265, kErrorWindow = 9000;
// The print dialog and, within it, the combo box the printer is chosen from.
const UINT kPrintDialog = 1538, kPrintDialogPrinter = 1139;
// These are TUP_IDs, not form kinds: kHemogramTube is 3 while its FORM_TIP is 2, and kTosohTube is
// 4 with FORM_TIP 1002.
enum { kSerbestTube = 1, kOtoTube = 2, kHemogramTube = 3, kTosohTube = 4 };
const int kGroup = 7;

// Base of the fixtures for the forms and their aids; its rows are written directly in SQL, without
// going through the program's own dialogs.
class ResultFormSite : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        // A fatal failure in the base returns only from the base's function, so without this check
        // the inserts would run on a site that is not there.
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 0, 0));
        // The user sits at unit 000 while the samples belong to 012. A test of another unit's
        // rights changes this before opening the form.
        Session().BIRIM_KOD = "000";
        Session().GRUP_ID = kGroup;
        const struct {
            int id;
            const char* name;
            int kind;
        } tubes[] = {{kSerbestTube, "İDRAR", 0}, {kOtoTube, "SERUM", 1}, {kHemogramTube, "EDTA", 2}, {kTosohTube, "HBA", 1002}};
        for (const auto& t : tubes) {
            CString sql;
            // The tests name tubes by fixed numbers, which an identity column takes only with
            // IDENTITY_INSERT on. It is switched off in the same batch because SQL Server allows
            // it for one table at a time in a session.
            sql.Format("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, FORM_TIP) VALUES "
                       "(%d, %s, %d) SET IDENTITY_INSERT LAB_TUPLERI OFF",
                       t.id, SqlText(t.name).GetString(), t.kind);
            Run(sql);
            sql.Format("INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) VALUES (%d, %d, '012')", kGroup, t.id);
            Run(sql);
        }
        file = AddFile(1012, COleDateTime(2026, 3, 9, 8, 0, 0), "P", "A");
    }
    void TearDown() override {
        // The chosen printer is kept beyond a single dialog, so it is cleared here lest one test's
        // choice reach the next.
        CPrinterDC::Kept().device.Empty();
        LabSite::TearDown();
    }
    // The defaults give a delivered, unapproved sample of patient 1012, so {501, kOtoTube} is
    // enough for most tests. Approval is a date text, or null for none.
    struct Sample {
        int id;
        int tube;
        const char* approved = nullptr;
        int cihaz = 0;
        int patient = 1012;
        int lab = 20;
        const char* delivered = "2026-03-09 08:00:00";
    };
    // The sample always hangs on the fixture's visit, even when another patient is given, and
    // HIZMET_SAYISI stays 1 however many tests are added later.
    void AddSample(const Sample& s) {
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
                   "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID, LABORATUAR_ID, "
                   "ISTEYEN_DOKTOR_ID, TESLIM_TARIH, ONAY_TARIH, CIHAZ_ID, HIZMET_SAYISI) "
                   "VALUES (%d, '012', %d, %d, %d, %d, 501, %s, %s, %d, 1) SET IDENTITY_INSERT LAB_ORNEKLERI OFF",
                   s.id, s.patient, file, s.tube, s.lab, Quoted(s.delivered).GetString(), Quoted(s.approved).GetString(),
                   s.cihaz);
        Run(sql);
    }
    // A test of the sample with its service line; its KOD_ID.
    int AddItem(int sample, const char* name, const char* bulgu, const char* min = "", const char* max = "",
                int siraNo = 0, const char* unit = "", int lab = 20) {
        // The name serves for both of the service's first two arguments, and each call makes a new
        // service.
        const int service = AddService(name, name, 2, lab);
        // With 0 the service keeps the order number it was created with.
        if (siraNo) {
            CString sql;
            sql.Format("UPDATE SERVIS_HIZMET SET SIRANO = %d WHERE HIZMET_ID = %d", siraNo, service);
            Run(sql);
        }
        // The visit's line comes first because the result row stores its number in ITEM_ID.
        const int line = AddLine(file, service, lab, 0);
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ITEM_ID, BULGU, MINIMUM, MAXIMUM, "
                   "BIRIM) VALUES (%d, '012', %d, %d, %s, %s, %s, %s)",
                   sample, service, line, Quoted(bulgu).GetString(), Quoted(min).GetString(), Quoted(max).GetString(),
                   Quoted(unit).GetString());
        Run(sql);
        return service;
    }
    // A name alone is enough, as in {"."}: the result and limits are then empty texts, and the
    // panic limits null.
    struct Sub {
        const char* name;
        const char* bulgu = "";
        const char* min = "";
        const char* max = "";
        const char* panicMin = nullptr;
        const char* panicMax = nullptr;
    };
    // Sub-parameters of a test in their order, each with its definition; their ALT_GRUP_IDs.
    std::vector<int> AddSubs(int sample, int test, std::initializer_list<Sub> subs, int lab = 21) {
        std::vector<int> ids;
        int sira = 0;
        for (const Sub& s : subs) {
            CString sql;
            // The definition goes in before the result row, which needs its number. SIRA counts
            // from 1, so three subs get 1, 2 and 3 in the order given.
            sql.Format("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA, PANIK_MIN, PANIK_MAX) "
                       "VALUES (%d, %d, %s, %d, %s, %s)",
                       test, lab, SqlText(s.name).GetString(), ++sira, Quoted(s.panicMin).GetString(),
                       Quoted(s.panicMax).GetString());
            Run(sql);
            // Read before another insert into the table can change which number is the last.
            ids.push_back(LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID"));
            sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, MINIMUM, "
                       "MAXIMUM, BIRIM) VALUES (%d, '012', %d, %d, %s, %s, %s, '')",
                       sample, test, ids.back(), SqlText(s.bulgu).GetString(), SqlText(s.min).GetString(),
                       SqlText(s.max).GetString());
            Run(sql);
        }
        return ids;
    }
    // An altGrup of 0 ties the line to the test itself.
    static void AddReference(int kod, int altGrup, const char* text) {
        CString sql;
        sql.Format("INSERT INTO LAB_AYRINTILI_REFERANS (KOD_ID, ALT_GRUP_ID, TEXT) VALUES (%d, %d, %s)", kod, altGrup,
                   SqlText(text).GetString());
        Run(sql);
    }
    // Selects by sample only, so every test row of the sample gets the same three texts.
    static void SetSummary(int sample, const CString& bulgu, const CString& bulgu2 = "", const CString& bulgu3 = "") {
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = %s, BULGU2 = %s, BULGU3 = %s WHERE ORNEK_ID = %d",
                   SqlText(bulgu).GetString(), SqlText(bulgu2).GetString(), SqlText(bulgu3).GetString(), sample);
        Run(sql);
    }
    // The form run on the sample as an opener runs it, the acts, then closed.
    template <class Form>
    void Open(int sample, std::function<void(Form&)> act, CFListCtrl* list = nullptr) {
        bool ran = false;
        host.OnModal<Form>([&](Form& f) {
            ran = true;
            act(f);
            // Skipped when the acts closed the form themselves.
            if (f.IsModalRunning()) f.EndDialog(IDCANCEL);
        });
        Form form;
        form.ORNEK_ID = sample;
        form.BIRIM_KOD = "012";
        form.m_pOrnekList = list;
        form.DoModal();
        EXPECT_TRUE(ran) << "the form did not open";
    }
    // The next warnings of MexorDLL, their texts collected.
    void TakeNotices(std::vector<CString>& into, int count = 1) {
        // One handler is registered for each warning expected. They keep a reference to into,
        // which must therefore outlive the dialogs.
        for (int i = 0; i < count; ++i)
            host.OnModal(kUyari, [&into](CDialog& d) {
                CString t;
                d.GetDlgItemText(kUyariText, t);
                into.push_back(t);
                d.EndDialog(IDOK);
            });
    }
    // VelkorDll's report of a failed statement, closed.
    void TakeErrorWindow() {
        host.OnModal(kErrorWindow, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    }
    // The cast is unchecked: Row must be the row type of the form the list belongs to. The
    // pointers still belong to the form, so use them only while it is open.
    template <class Row>
    static std::vector<Row*> RowsOf(CTypedPtrList<CPtrList, CLabResultRow*>& rows) {
        std::vector<Row*> out;
        // GetNext returns the row at pos and moves pos on, to null after the last; an empty list
        // gives an empty vector.
        for (POSITION pos = rows.GetHeadPosition(); pos;) out.push_back(static_cast<Row*>(rows.GetNext(pos)));
        return out;
    }
    // A null control gives an empty text, so use a separate null check where a control's absence
    // matters.
    static CString TextOf(CWnd* w) {
        CString t;
        if (w) w->GetWindowText(t);
        return t;
    }
    // A control's place in the dialog's client area.
    static CRect PlaceOf(CWnd& dialog, CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    }
    static CString Num(int v) {
        CString t;
        t.Format("%d", v);
        return t;
    }
    static CString Caption(CWnd& w) {
        CString t;
        w.GetWindowText(t);
        return t;
    }
    // Takes the focus and lets the waiting messages run before the text changes. The text replaces
    // what the edit held.
    static void Type(CEdit* edit, const char* text) {
        edit->SetFocus();
        TestHost::Pump();
        edit->SetWindowText(text);
    }

    TestHost host;
    // The visit's FORM_ID, 0 until SetUp has created it.
    int file = 0;
};
}  // namespace result_forms
