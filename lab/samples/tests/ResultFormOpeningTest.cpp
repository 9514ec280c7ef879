// The result forms as the tracking list opens them: each kind its own form,
// stepping to the nearest sample of the same kind, and a relay event with
// automatic printing printing the new approved sample's report.
#include "ResultFormSite.h"
#include "data/InstallSettings.h"
#include "data/Relay.h"
#include <cstring>
#include "platform/gdi/TestPrinters.h"

using namespace result_forms;

namespace {
class OpeningResultForms : public ResultFormSite {
protected:
    void SetUp() override {
        ResultFormSite::SetUp();
        if (HasFatalFailure()) return;
        // the list is in patients' names: one sample each
        AddPatient(1013, "BERK", "ARSLAN");
        AddPatient(1014, "CEMİL", "KORKMAZ");
        AddPatient(1015, "DENİZ", "ACAR");
        AddPatient(1016, "EMRE", "BULUT");
    }
    void OnList(std::function<void(CLabOrnekTakip&)> act) {
        host.OnModal<CLabOrnekTakip>([&](CLabOrnekTakip& d) {
            act(d);
            TestHost::Press(d, IDC_LOT_KAPAT);
        });
        CLabOrnekTakip list;
        list.DoModal();
    }
    static int RowOf(CLabOrnekTakip& d, int ornekId) {
        for (int r = 0; r < d.m_List.GetItemCount(); ++r) {
            int id = 0;
            d.m_List.GetItemValue(r, CString("ORNEK_ID"), id);
            if (id == ornekId) return r;
        }
        return -1;
    }
};

// A double-click opens the form of the row's kind on its sample with the
// list; "<< Önceki" on the first of its kind does nothing, "Sonraki >>" goes
// past the other kinds to the next of its own, moving the selection, and
// does nothing on the last.
TEST_F(OpeningResultForms, EachKindItsFormAndStepsThroughTheSameKind) {
    AddSample({401, kHemogramTube, nullptr, 0, 1012, 21});
    AddSample({402, kSerbestTube, nullptr, 0, 1013});
    AddSample({403, kHemogramTube, nullptr, 0, 1014, 21});
    AddSample({404, kOtoTube, nullptr, 0, 1015});
    AddSample({405, kTosohTube, nullptr, 0, 1016, 21});
    for (int sample : {401, 402, 403, 404, 405}) AddItem(sample, ("TEST " + Num(sample)).GetString(), "");
    OnList([&](CLabOrnekTakip& d) {
        ASSERT_EQ(d.m_List.GetItemCount(), 5);
        std::vector<int> shown;
        host.OnModal<CLabOrnekTakipHemogram>([&](CLabOrnekTakipHemogram& f) {
            EXPECT_EQ(f.m_pOrnekList, &d.m_List);
            shown.push_back(f.ORNEK_ID);
            TestHost::Press(f, IDC_LRF_ONCEKI);
            shown.push_back(f.ORNEK_ID);
            EXPECT_EQ(d.m_List.GetSelectedItem(), RowOf(d, 401));
            TestHost::Press(f, IDC_LRF_SONRAKI);
            shown.push_back(f.ORNEK_ID);
            EXPECT_EQ(d.m_List.GetSelectedItem(), RowOf(d, 403));
            EXPECT_NE(Caption(f).Find("[403012]"), -1) << Caption(f).GetString();
            TestHost::Press(f, IDC_LRF_SONRAKI);
            shown.push_back(f.ORNEK_ID);
            // the approval colours the list's row
            TestHost::Press(f, IDC_LRF_ONAYLA);
            EXPECT_EQ(d.m_List.GetItemColor(RowOf(d, 403)), 5);
            TestHost::Press(f, IDC_LRF_ONAY_KALDIR);
            EXPECT_EQ(d.m_List.GetItemColor(RowOf(d, 403)), 1);
            f.EndDialog(IDCANCEL);
        });
        DoubleClickRow(d, IDC_LOT_LISTE, RowOf(d, 401));
        EXPECT_EQ(shown, (std::vector<int>{401, 401, 403, 403}));
        int opened = 0;
        auto expect = [&](auto* kind, int sample) {
            using Form = std::remove_pointer_t<decltype(kind)>;
            host.OnModal<Form>([&, sample](Form& f) {
                EXPECT_EQ(f.ORNEK_ID, sample);
                ++opened;
                f.EndDialog(IDCANCEL);
            });
            DoubleClickRow(d, IDC_LOT_LISTE, RowOf(d, sample));
        };
        expect((CLabOrnekTakipSerbest*)nullptr, 402);
        expect((CLabOrnekTakipOtoAnalizor*)nullptr, 404);
        expect((CLabOrnekTakipTosoh*)nullptr, 405);
        EXPECT_EQ(opened, 3);
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// With "Otomatik Onaylı Gelenleri Yazdır" ticked, the relay's event of an
// approved hemogram puts it on the list and prints its report: the titles,
// the head, the rows and the notes.
TEST_F(OpeningResultForms, ARelayEventWithAutomaticPrintingPrintsTheHemogram) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CPrinterDC::Kept().device.Empty();
    CInstallSettings::Set(CInstallSettings::kDirectorateName, "ANKARA İL SAĞLIK MÜDÜRLÜĞÜ");
    OnList([&](CLabOrnekTakip& d) {
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
        TestHost::Check(d, IDC_LOT_OTOMATIK_YAZDIR, true);
        AddSample({406, kHemogramTube, "2026-03-09 09:30:00", 0, 1012, 21});
        const int test = AddItem(406, "HEMOGRAM", "", "", "", 0, "", 21);
        AddSubs(406, test, {{"WBC", "12.5", "4", "10"}, {"."}, {"RBC", "4.6", "4", "6"}});
        Run("UPDATE LAB_ORNEKLERI SET ACIKLAMA = 'Tekrar önerilir' WHERE ORNEK_ID = 406");
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
            TestHost::Choose(p, kPrintDialogPrinter, printers->FindStringExact(-1, queue.Name()));
            TestHost::Press(p, IDOK);
        });
        RelayLabEvent e{};
        e.Channel = RELAY_CHANNEL_LAB;
        std::memcpy(e.UnitCode, "012", 4);
        e.SampleId = 406;
        COPYDATASTRUCT copy{};
        copy.cbData = sizeof e;
        copy.lpData = &e;
        d.SendMessage(WM_COPYDATA, 0, (LPARAM)&copy);
        EXPECT_EQ(d.m_List.GetItemCount(), 1);
    });
    ASSERT_EQ(queue.Jobs().size(), 1u);
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string text = mexor_test::PdfText(queue.OutputFile());
    for (const char* expected : {"ANKARA İL SAĞLIK MÜDÜRLÜĞÜ", "HEMATOLOJİ LABORATUARI", "AYŞE ÇELİK (1012)",
                                 "MERKEZ SAĞLIK OCAĞI", "09.03.2026", "AHMET YILMAZ", ": 406", "Tetkik & Tahlil Adı",
                                 "WBC", "12.5", "RBC", "4.6", "Notlar:Tekrar önerilir"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", queue.OutputFile(), Png("HemogramReport")});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
