// The Levey-Jennings chart as the user reads it: the ranges it opens with,
// the materials and series, each result listed and drawn once, the points'
// places and colours at the chart's size, the SD lines and their values, the
// charts without a scale, a range under a day told once, the tip, the DÖF
// text and the Enter key.
#include "LabSite.h"
#include "data/GlobalHelpers.h"
#include "lab/definitions/LabKaliteKontrolGrafik.h"
#include <functional>
#include <map>

using namespace lab_site;

namespace {
using Chart = CLabKaliteKontrolGrafik;
const COleDateTime kChartNow(2024, 3, 16, 10, 0, 0);

COleDateTime At(int day, int hour, int minute = 0, int second = 0) {
    return COleDateTime(2024, 3, day, hour, minute, second);
}

// A picture of a window, its pixels read as often as needed.
class Shot {
public:
    explicit Shot(CWnd& wnd) {
        m_ok = TestHost::Picture(wnd, m_bitmap) && m_dc.CreateCompatibleDC(nullptr);
        if (m_ok) m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~Shot() {
        if (m_old) m_dc.SelectObject(m_old);
    }
    COLORREF operator()(int x, int y) const { return m_ok ? m_dc.GetPixel(x, y) : 0xFFFFFFFFu; }

private:
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_old = nullptr;
    bool m_ok = false;
};

class ChartSite : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kChartNow);
        cobas = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
        glu = AddTest("GLU", "GLUKOZ", "Glu", "mg/dL");
        // the unit of the first live department; a cancelled one before it
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, BIRIM) VALUES (21, " + SqlInt(glu) + ", 'mmol/L')");
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, BIRIM, IPTAL_FLG) VALUES (11, " + SqlInt(glu) +
            ", 'XX', 'E')");
        AddAnalyserTest(cobas, glu);
    }
    // The screen as the user opens it; the handler works on it.
    void Open(std::function<void(Chart&)> work) {
        host.OnModal<Chart>([work](Chart& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        Chart dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    // The materials of March, then the material of the batch.
    static void ChooseSeries(Chart& d, const char* lot, int width, int height) {
        d.m_CalismaTarih1.SetTime(At(1, 0));
        TestHost::Press(d, IDC_LKG_YENILE);
        const int material = RowShowing(d, IDC_LKG_MALZEME_LISTE, "LOTNO", lot);
        ASSERT_GE(material, 0) << lot;
        ClickRow(d, IDC_LKG_MALZEME_LISTE, material);
        ASSERT_GT(d.m_Seri.GetItemCount(), 0);
        CRect r;
        d.m_Grafik.GetWindowRect(&r);
        d.ScreenToClient(&r);
        d.m_Grafik.MoveWindow(r.left, r.top, width, height);
        TestHost::Pump();
        ClickRow(d, IDC_LKG_SERI_LISTE, 0);
    }
    struct Drawn {
        int x, y, color;
    };
    // The drawn results by ID, after a paint of the chart.
    static std::map<int, Drawn> DrawnById(Chart& d) {
        std::map<int, Drawn> out;
        for (POSITION pos = d.m_Bulgular.GetHeadPosition(); pos;) {
            const Chart::CBulgu* b = d.m_Bulgular.GetNext(pos);
            out[b->m_nId] = Drawn{b->m_nX, b->m_nY, b->m_nRenk};
        }
        return out;
    }
    int cobas = 0, glu = 0;
    TestHost host;
};

// At 660 x 400 (r = 50) over 01.03.2024 10:00 to 16.03.2024 10:00 (15 days)
// with target 100 / 10: each value's y and colour, the centre pixel; each
// date's x; the result rows in their point's colour, each result once.
TEST_F(ChartSite, PointsLieAtTheirPlacesInTheirColours) {
    AddTarget(cobas, glu, 0, "L1", "N", "100", "10");
    struct ValueCase {
        const char* value;
        int y, color;
    } values[] = {{"100", 200, 5}, {"125", 75, 3},   {"135", 25, 1},    {"90", 250, 5},
                  {"120", 100, 5}, {"130", 50, 3},   {"70", 350, 3},    {"69", 355, 1},
                  {"101,5", 193, 5}, {"abc", 700, 1}, {"150", -50, 1}};
    struct DateCase {
        COleDateTime when;
        int x;
    } dates[] = {{At(1, 8), 70}, {At(2, 9, 59, 59), 70}, {At(2, 10), 110}, {At(16, 9), 630}, {At(16, 23), 670}};
    std::map<int, ValueCase> byValue;
    std::map<int, DateCase> byDate;
    int day = 3;
    for (const ValueCase& v : values) byValue[AddResult(cobas, glu, 0, "L1", "N", v.value, At(day++, 12))] = v;
    for (const DateCase& c : dates) byDate[AddResult(cobas, glu, 0, "L1", "N", "100", c.when)] = c;
    AddResult(cobas, glu, 0, "L1", "N", "100", At(17, 0, 0, 1));  // after the range
    std::map<int, Drawn> drawn;
    std::map<int, COLORREF> centres;
    std::map<int, int> rowColors;
    Strings units;
    COLORREF grey = 0, band = 0, meanLine = 0, belowLines = 0;
    Open([&](Chart& d) {
        ChooseSeries(d, "L1", 660, 400);
        const Shot shot(d.m_Grafik);
        drawn = DrawnById(d);
        for (const auto& [id, p] : drawn) centres[id] = shot(p.x, p.y);
        for (int row = 0; row < d.m_Sonuc.GetItemCount(); ++row) {
            int id = 0;
            d.m_Sonuc.GetItemValue(row, CString("ID"), id);
            rowColors[id] = d.m_Sonuc.GetItemColor(row);
        }
        units = Texts(d, IDC_LKG_SONUC_LISTE, "BIRIM");
        grey = shot(10, 5);
        band = shot(620, 5);
        meanLine = shot(45, 200);
        belowLines = shot(620, 390);
        TestHost::SavePng(d.m_Grafik, Png("LabKaliteKontrolGrafik.png").c_str());
        TestHost::SavePng(d, Png("LabKaliteKontrolGrafikEkran.png").c_str());
    });
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_EQ(grey, RGB(192, 192, 192));
    EXPECT_EQ(band, RGB(255, 255, 255));
    EXPECT_EQ(meanLine, RGB(0, 0, 0));
    EXPECT_EQ(belowLines, RGB(255, 255, 255));
    ASSERT_EQ(drawn.size(), std::size(values) + std::size(dates));
    EXPECT_EQ(units, Strings(drawn.size(), "mg/dL"));
    for (const auto& [id, v] : byValue) {
        SCOPED_TRACE(v.value);
        EXPECT_EQ(drawn[id].y, v.y);
        EXPECT_EQ(drawn[id].color, v.color);
        EXPECT_EQ(rowColors[id], v.color);
        if (v.y >= 0 && v.y < 400) EXPECT_EQ(centres[id], ColorCodeToRgb(v.color));
    }
    for (const auto& [id, c] : byDate) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(drawn[id].x, c.x);
        if (c.x < 660) EXPECT_EQ(centres[id], ColorCodeToRgb(5));
    }
}

// At 300 high (r = 37) with "5,2" / "0,3": the places and colours; the SD
// lines' values "%.2f" at the right edge, each drawn as the label font draws
// it; and a mean of -4 SD (M = 0) places its points all the same.
TEST_F(ChartSite, TheScaleFollowsTheTargetAndTheHeight) {
    AddTarget(cobas, glu, 0, "L2", "N", "5,2", "0,3");
    AddTarget(cobas, glu, 0, "L3", "N", "-2", "0,5");
    struct Case {
        const char* lot;
        const char* value;
        int y, color;
    } cases[] = {{"L2", "5,2", 148, 5},  {"L2", "5,5", 111, 5}, {"L2", "4,6", 222, 5}, {"L2", "5,95", 56, 3},
                 {"L2", "6,25", 19, 1},  {"L2", "4,3", 259, 3}, {"L2", "6,1", 37, 3},  {"L3", "-2", 200, 5},
                 {"L3", "-1,5", 150, 5}};
    std::map<int, Case> byId;
    int day = 2;
    for (const Case& c : cases) byId[AddResult(cobas, glu, 0, c.lot, "N", c.value, At(day++, 12))] = c;
    std::map<int, Drawn> drawn, drawnM0;
    bool labelsMatch = false;
    Strings mismatches;
    Open([&](Chart& d) {
        ChooseSeries(d, "L2", 660, 300);
        const Shot shot(d.m_Grafik);
        drawn = DrawnById(d);
        // the values as the label font draws them, red on the grey edge
        CClientDC screen(&d);
        CFont font;
        font.CreateFont(-MulDiv(10, screen.GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        TURKISH_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, "Arial");
        CDC expected;
        CBitmap picture;
        expected.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&screen, 660, 300);
        CBitmap* old = expected.SelectObject(&picture);
        expected.FillSolidRect(0, 0, 660, 300, RGB(192, 192, 192));
        expected.SetTextColor(RGB(255, 0, 0));
        expected.SetBkMode(TRANSPARENT);
        CFont* oldFont = expected.SelectObject(&font);
        const char* const labels[] = {"6.10", "5.80", "5.50", "5.20", "4.90", "4.60", "4.30"};
        for (int k = 1; k <= 7; ++k) expected.TextOut(632, k * 37 - 6, labels[k - 1]);
        labelsMatch = true;
        for (int k = 1; k <= 7; ++k)
            for (int y = k * 37 - 6; y < k * 37 + 8; ++y)
                for (int x = 632; x < 660; ++x)
                    if (shot(x, y) != expected.GetPixel(x, y)) {
                        if (labelsMatch) mismatches.push_back(labels[k - 1]);
                        labelsMatch = false;
                    }
        expected.SelectObject(oldFont);
        expected.SelectObject(old);
        ChooseSeries(d, "L3", 660, 400);
        TestHost::PixelAt(d.m_Grafik, 0, 0);  // a paint draws the results
        drawnM0 = DrawnById(d);
    });
    EXPECT_TRUE(labelsMatch) << (mismatches.empty() ? "" : mismatches[0].GetString());
    for (const auto& [id, c] : byId) {
        SCOPED_TRACE(std::string(c.lot) + " " + c.value);
        const Drawn& p = std::string(c.lot) == "L2" ? drawn[id] : drawnM0[id];
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.color, c.color);
    }
}

// No series, no target value, or an SD of 0 or no number: the grey area and
// the band, the title only where there is a scale. Values that are no number
// or too large for a double land at 0 or at the edge of the coordinates.
TEST_F(ChartSite, ChartsWithoutAScaleAndValuesThatAreNoNumbers) {
    AddTarget(cobas, glu, 0, "L4", "N", "100", "");
    AddTarget(cobas, glu, 0, "L5", "N", "100", "0");
    AddTarget(cobas, glu, 0, "L6", "N", "abc", "10");
    AddTarget(cobas, glu, 0, "L7", "N", "100", "-3");
    for (const char* lot : {"L4", "L5", "L7"}) AddResult(cobas, glu, 0, lot, "N", "100", At(5, 12));
    const int huge = AddResult(cobas, glu, 0, "L6", "N", "1e400", At(5, 12));
    const int dotted = AddResult(cobas, glu, 0, "L6", "N", "1.2.3", At(6, 12));
    const int empty = AddResult(cobas, glu, 0, "L6", "N", "", At(7, 12));
    struct Case {
        const char* lot;  // null: no series chosen
        bool title;
    } cases[] = {{nullptr, false}, {"L4", false}, {"L5", true}, {"L7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lot ? c.lot : "none");
        size_t records = 99;
        COLORREF grey = 0, band = 0, meanLine = 0;
        int redPixels = -1;
        Open([&](Chart& d) {
            if (c.lot) ChooseSeries(d, c.lot, 660, 400);
            const Shot shot(d.m_Grafik);
            records = (size_t)d.m_Bulgular.GetCount();
            grey = shot(10, 200);
            band = shot(300, 200);
            meanLine = shot(45, 200);
            redPixels = 0;
            for (int y = 15; y < 45; ++y)
                for (int x = 40; x < 400; ++x) redPixels += GetRValue(shot(x, y)) > 200 && GetGValue(shot(x, y)) < 100;
        });
        EXPECT_EQ(records, 0u);
        EXPECT_EQ(grey, RGB(192, 192, 192));
        EXPECT_EQ(band, RGB(255, 255, 255));
        EXPECT_EQ(meanLine, RGB(255, 255, 255)) << "no SD lines";
        EXPECT_EQ(redPixels > 0, c.title);
    }
    std::map<int, Drawn> drawn;
    Open([&](Chart& d) {
        ChooseSeries(d, "L6", 660, 400);
        TestHost::PixelAt(d.m_Grafik, 0, 0);
        drawn = DrawnById(d);
    });
    // mean 0, SD 10: T = 200
    EXPECT_EQ(drawn[huge].y, -32000);
    EXPECT_EQ(drawn[dotted].y, 194);
    EXPECT_EQ(drawn[empty].y, 200);
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A chart range under a whole day is told once for each request (choosing the
// series, "Grafiği Yenile"), never by a repaint, and draws no points; one
// ending before it starts as well.
TEST_F(ChartSite, ARangeUnderADayIsToldOncePerRequest) {
    AddTarget(cobas, glu, 0, "L1", "N", "100", "10");
    AddResult(cobas, glu, 0, "L1", "N", "100", At(10, 12));
    std::vector<size_t> boxes;
    COLORREF point = 0;
    Open([&](Chart& d) {
        d.m_GrafikTarih1.SetTime(At(10, 8));
        d.m_GrafikTarih2.SetTime(At(11, 7, 59, 59));
        ChooseSeries(d, "L1", 660, 400);
        boxes.push_back(host.BoxTexts().size());
        const Shot shot(d.m_Grafik);
        TestHost::PixelAt(d.m_Grafik, 0, 0);
        TestHost::SavePng(d.m_Grafik, Png("LabKaliteKontrolGrafikAyniGun.png").c_str());
        point = shot(50, 200);
        boxes.push_back(host.BoxTexts().size());
        TestHost::Press(d, IDC_LKG_GRAFIGI_YENILE);
        boxes.push_back(host.BoxTexts().size());
        d.m_GrafikTarih2.SetTime(At(9, 12));
        TestHost::Press(d, IDC_LKG_GRAFIGI_YENILE);
        boxes.push_back(host.BoxTexts().size());
        d.m_GrafikTarih2.SetTime(At(11, 8));
        TestHost::Press(d, IDC_LKG_GRAFIGI_YENILE);
        boxes.push_back(host.BoxTexts().size());
    });
    EXPECT_EQ(boxes, (std::vector<size_t>{1, 1, 2, 3, 3}));
    EXPECT_EQ(host.BoxTexts()[0], "Kontrol Grafiği Aralığı Aynı Gün Olmamalı");
    EXPECT_EQ(point, RGB(0, 0, 0)) << "the mean line, no point on it";
}

// The tip of a point with its DÖF text; a tip showing keeps its text over
// any point, and goes off the points. A DÖF saved for a chosen result (who
// and when) and shown by the tip after the next drawing.
TEST_F(ChartSite, TipsAndTheCorrectiveActionText) {
    AddTarget(cobas, glu, 0, "L1", "N", "100", "10");
    const int first = AddResult(cobas, glu, 0, "L1", "N", "125", At(5, 14, 30));
    const int second = AddResult(cobas, glu, 0, "L1", "N", "90", At(7, 9));
    Run("UPDATE LAB_CIHAZ_KALITE_KONTROL SET DOF = 'Kalibrasyon yenilendi' WHERE ID = " + SqlInt(first));
    CString onFirst, keptOnSecond, offPoints, onSecond, afterDof, dofShown;
    Open([&](Chart& d) {
        ChooseSeries(d, "L1", 660, 400);
        TestHost::PixelAt(d.m_Grafik, 0, 0);
        std::map<int, Drawn> drawn = DrawnById(d);
        const CPoint a(drawn[first].x, drawn[first].y), b(drawn[second].x, drawn[second].y);
        TestHost::MouseMove(d.m_Grafik, a);
        onFirst = TestHost::TipAt(d.m_Grafik, a);
        TestHost::MouseMove(d.m_Grafik, b);
        keptOnSecond = TestHost::TipAt(d.m_Grafik, b);
        TestHost::MouseMove(d.m_Grafik, CPoint(300, 390));
        offPoints = TestHost::TipAt(d.m_Grafik, CPoint(300, 390));
        TestHost::MouseMove(d.m_Grafik, b);
        onSecond = TestHost::TipAt(d.m_Grafik, b);
        // the DÖF of the second result
        TestHost::MouseMove(d.m_Grafik, CPoint(300, 390));
        d.m_Sonuc.SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::SetText(d, IDC_LKG_DOF, "Lot değişti 'yeni' %_");
        TestHost::Press(d, IDC_LKG_DOF_KAYDET);  // no row chosen
        ClickRow(d, IDC_LKG_SONUC_LISTE, 1);
        d.GetDlgItemText(IDC_LKG_DOF, dofShown);
        TestHost::SetText(d, IDC_LKG_DOF, "Lot değişti 'yeni' %_");
        TestHost::Press(d, IDC_LKG_DOF_KAYDET);
        d.m_Grafik.Invalidate();
        TestHost::PixelAt(d.m_Grafik, 0, 0);
        TestHost::MouseMove(d.m_Grafik, b);
        afterDof = TestHost::TipAt(d.m_Grafik, b);
    });
    EXPECT_STREQ(onFirst, "Bulgu:125 mg/dL\nTarih:05.03.2024 :14:30\nDÖF:Kalibrasyon yenilendi");
    EXPECT_STREQ(keptOnSecond, onFirst);
    EXPECT_STREQ(offPoints, "");
    EXPECT_STREQ(onSecond, "Bulgu:90 mg/dL\nTarih:07.03.2024 :09:00");
    EXPECT_STREQ(dofShown, "");
    EXPECT_STREQ(afterDof, "Bulgu:90 mg/dL\nTarih:07.03.2024 :09:00\nDÖF:Lot değişti 'yeni' %_");
    EXPECT_EQ(host.BoxTexts(), Strings{"Satır Seçiniz"});
    EXPECT_EQ(Values("SELECT DOF + '|' + DOF_USERNAME + '|' + CONVERT(VARCHAR(20), DOF_TARIH, 104) + ' ' + "
                     "CONVERT(VARCHAR(8), DOF_TARIH, 108) FROM LAB_CIHAZ_KALITE_KONTROL WHERE ID = " +
                     SqlInt(second)),
              Strings{"Lot değişti 'yeni' %_|ADMIN|16.03.2024 10:00:00"});
}

// The screen maximised with the ranges it opens with; the materials of the working range; a name with
// "SWELAP" (as written) gives the active sub-groups, any other the tests with
// results in the chart range; Enter loads the materials and still reaches the
// focused control.
TEST_F(ChartSite, RangesMaterialsSeriesAndTheEnterKey) {
    const int hemogram = AddTest("HMG", "HEMOGRAM", nullptr, "10^3/uL", 21);
    const int wbc = AddSubGroup(hemogram, "WBC", 1), rbc = AddSubGroup(hemogram, "RBC", 2);
    const int hct = AddSubGroup(hemogram, "HCT", 3);
    struct Case {
        const char* name;
        Strings series;
    } cases[] = {{"SWELAB HEMOGRAM", {"HEMOGRAM"}}, {"SWELAP 1", {"WBC", "RBC"}}, {"swelap 2", {"HEMOGRAM"}}};
    for (const Case& c : cases) {
        const int id = AddAnalyser(c.name, 1008, "SWELAB HEMOGRAM");
        AddAnalyserTest(id, hemogram);
        AddAnalyserTest(id, glu);  // no results: no test series
        AddAnalyserSubGroup(id, hemogram, wbc, 1);
        AddAnalyserSubGroup(id, hemogram, rbc, 2);
        AddAnalyserSubGroup(id, hemogram, hct, 3, "H");
        AddResult(id, hemogram, 0, c.name, "N", "7", At(16, 8));
        AddResult(id, hemogram, wbc, c.name, "N", "7", At(16, 8));
    }
    AddResult(cobas, glu, 0, "ESKİ", "N", "100", At(2, 8));  // outside the working range
    COleDateTime working1, working2, chart1, chart2;
    bool maximised = false;
    CString title;
    Strings materials, afterEnter;
    std::vector<Strings> series;
    CString dof;
    Open([&](Chart& d) {
        d.m_CalismaTarih1.GetTime(working1);
        d.m_CalismaTarih2.GetTime(working2);
        d.m_GrafikTarih1.GetTime(chart1);
        d.m_GrafikTarih2.GetTime(chart2);
        maximised = d.IsZoomed() != FALSE;
        d.GetWindowText(title);
        materials = Texts(d, IDC_LKG_MALZEME_LISTE, "CIHAZ_ADI");
        for (const Case& c : cases) {
            ClickRow(d, IDC_LKG_MALZEME_LISTE, RowShowing(d, IDC_LKG_MALZEME_LISTE, "CIHAZ_ADI", c.name));
            series.push_back(Texts(d, IDC_LKG_SERI_LISTE, "TEST"));
        }
        AddResult(cobas, glu, 0, "YENİ", "N", "100", At(16, 9));
        d.m_edDof.SetFocus();
        TestHost::Type("a");
        TestHost::KeyPress(VK_RETURN);
        TestHost::Type("b");
        afterEnter = Texts(d, IDC_LKG_MALZEME_LISTE, "LOTNO");
        d.GetDlgItemText(IDC_LKG_DOF, dof);
    });
    EXPECT_TRUE(maximised);
    EXPECT_STREQ(title, "Levey Jennings (LJ)");
    EXPECT_EQ(working1, kChartNow);
    EXPECT_EQ(working2, kChartNow);
    EXPECT_EQ(chart1, COleDateTime(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(chart2, kChartNow);
    EXPECT_EQ(materials, (Strings{"SWELAB HEMOGRAM", "SWELAP 1", "swelap 2"}));
    ASSERT_EQ(series.size(), std::size(cases));
    for (size_t i = 0; i < series.size(); ++i) EXPECT_EQ(series[i], cases[i].series) << cases[i].name;
    EXPECT_EQ(afterEnter, (Strings{"YENİ", "SWELAB HEMOGRAM", "SWELAP 1", "swelap 2"}));
    dof.Replace("\r", "");
    EXPECT_STREQ(dof, "a\nb");
}
}  // namespace
