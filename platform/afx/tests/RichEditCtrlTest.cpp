// The rich edit control driven by its messages, as code that sends them
// rather than calling the wrapper does.
#include "platform/afx/RichEditCtrl.h"
#include "platform/afx/TestHost.h"
#include "platform/gdi/Gdi.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Hands the text out in blocks of at most `block` bytes, whatever is asked.
struct Source {
    const char* text;
    size_t pos;
    LONG block;
};
DWORD Read(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    auto* s = (Source*)cookie;
    LONG n = std::min<LONG>({cb, s->block, (LONG)(strlen(s->text) - s->pos)});
    memcpy(buf, s->text + s->pos, (size_t)n);
    s->pos += (size_t)n;
    *pcb = n;
    return 0;
}
DWORD Append(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    *(CString*)cookie += CString((const char*)buf, (int)cb);
    *pcb = cb;
    return 0;
}

class RichEditMessages : public ::testing::Test {
protected:
    void SetUp() override {
        mexor_afx::EnsureApp();
        ASSERT_TRUE(parent.CreateEx(0, "AfxWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 7));
    }
    void TearDown() override { parent.DestroyWindow(); }
    LRESULT Send(UINT m, WPARAM w, LPARAM l) { return ::SendMessage(edit.m_hWnd, m, w, l); }
    long StreamIn(const char* rtf, int format = SF_RTF, LONG block = 7) {
        Source s{rtf, 0, block};
        EDITSTREAM es;
        es.dwCookie = (DWORD_PTR)&s;
        es.pfnCallback = Read;
        return (long)Send(EM_STREAMIN, (WPARAM)format, (LPARAM)&es);
    }
    CString StreamOut(int format = SF_RTF) {
        CString out;
        EDITSTREAM es;
        es.dwCookie = (DWORD_PTR)&out;
        es.pfnCallback = Append;
        Send(EM_STREAMOUT, (WPARAM)format, (LPARAM)&es);
        return out;
    }
    void Select(LONG from, LONG to) {
        CHARRANGE cr{from, to};
        Send(EM_EXSETSEL, 0, (LPARAM)&cr);
    }
    CWnd parent;
    CRichEditCtrl edit;
};
}  // namespace

// The class is its own row: both spellings make a rich edit.
TEST_F(RichEditMessages, StreamsInBlocksAndReadsBackAsTextAndRtf) {
    const char* rtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0\\fs20 Ay\\'fee \\b kal\\'fdn\\b0\\par "
                      "\\u304?kinci\\par}";
    EXPECT_EQ(StreamIn(rtf), (long)strlen(rtf));
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "Ayşe kalın\r\nİkinci");
    EXPECT_EQ(edit.GetTextLength(), 17);
    CString out = StreamOut();
    EXPECT_NE(out.Find("Ay\\'fee \\b kal\\'fdn\\par"), -1) << out.GetString();
    EXPECT_STREQ(StreamOut(SF_TEXT), "Ayşe kalın\r\nİkinci");

    EXPECT_EQ(StreamIn("Düz\r\nmetin", SF_TEXT), 10);
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "Düz\r\nmetin");

    for (const char* cls : {"RichEdit20A", "RICHEDIT"}) {
        CRichEditCtrl other;
        ASSERT_TRUE(other.CWnd::Create(cls, "", WS_CHILD | ES_MULTILINE, CRect(0, 0, 50, 50), &parent, 8));
        CHARFORMAT cf{};
        cf.cbSize = sizeof cf;
        EXPECT_NE(::SendMessage(other.m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf), 0u) << cls;
        other.DestroyWindow();
    }
}

TEST_F(RichEditMessages, SelectionCharacterFormats) {
    StreamIn("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ab\\b cd\\b0 ef}");
    Select(2, 4);
    char sel[16] = {};
    EXPECT_EQ(Send(EM_GETSELTEXT, 0, (LPARAM)sel), 2);
    EXPECT_STREQ(sel, "cd");
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    DWORD mask = (DWORD)Send(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    EXPECT_TRUE(mask & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(cf.yHeight, 200);
    EXPECT_STREQ(cf.szFaceName, "Arial");

    // bold and not bold: the mask leaves bold out
    Select(1, 5);
    mask = (DWORD)Send(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    EXPECT_FALSE(mask & CFM_BOLD);
    EXPECT_TRUE(mask & CFM_SIZE);

    cf.dwMask = CFM_ITALIC | CFM_COLOR | CFM_SIZE | CFM_FACE;
    cf.dwEffects = CFE_ITALIC;
    cf.crTextColor = RGB(200, 0, 0);
    cf.yHeight = 280;
    strcpy(cf.szFaceName, "Courier New");
    EXPECT_TRUE(Send(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf));
    CString out = StreamOut();
    EXPECT_NE(out.Find("{\\colortbl ;\\red200\\green0\\blue0;}"), -1) << out.GetString();
    EXPECT_NE(out.Find("a\\i\\f1\\fs28\\cf1 b\\b cd\\b0 e\\i0\\f0\\fs20\\cf0 f"), -1) << out.GetString();

    // automatic colour again
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = CFE_AUTOCOLOR;
    Send(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    Send(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
}

TEST_F(RichEditMessages, ParagraphFormats) {
    StreamIn("{\\rtf1 bir\\par iki\\par \\qc\\li360\\fi-360 uc\\par}");
    Select(0, 5);  // the first two paragraphs
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(PARAFORMAT);
    pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_ALIGNMENT;
    pf.wNumbering = PFN_BULLET;
    pf.dxOffset = 360;
    pf.wAlignment = PFA_RIGHT;
    EXPECT_TRUE(Send(EM_SETPARAFORMAT, 0, (LPARAM)&pf));
    CString out = StreamOut();
    EXPECT_NE(out.Find("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\qr\\fi-360\\li360\\f0\\fs24 bir\\par"),
              -1)
        << out.GetString();
    EXPECT_NE(out.Find("{\\pntext\\f1\\'b7\\tab}iki\\par"), -1) << out.GetString();

    Select(9, 9);
    PARAFORMAT2 got{};
    got.cbSize = sizeof(PARAFORMAT2);
    DWORD mask = (DWORD)Send(EM_GETPARAFORMAT, 0, (LPARAM)&got);
    EXPECT_TRUE(mask & PFM_ALIGNMENT);
    EXPECT_EQ(got.wAlignment, PFA_CENTER);
    EXPECT_EQ(got.wNumbering, 0);
    EXPECT_EQ(got.dxStartIndent, 0);
    EXPECT_EQ(got.dxOffset, 360);
    Select(0, 0);
    Send(EM_GETPARAFORMAT, 0, (LPARAM)&got);
    EXPECT_EQ(got.wNumbering, PFN_BULLET);
    EXPECT_EQ(got.wAlignment, PFA_RIGHT);
}

// Pages placed one after the other cover the text; a box lower than one line
// still takes a line, so a page loop ends.
TEST_F(RichEditMessages, FormatRangeFillsPagesUntilTheEnd) {
    CString rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int i = 0; i < 40; ++i) rtf += "Satir satir yazi\\par ";
    rtf += "}";
    StreamIn(rtf, SF_RTF, 4096);
    CDC dc;
    CBitmap bmp;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 600, 600));
    dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 600, 600, RGB(255, 255, 255));
    long length = edit.GetTextLength();
    for (int boxHeight : {1440 * 3, 10}) {
        FORMATRANGE fr{};
        fr.hdc = fr.hdcTarget = dc.GetSafeHdc();
        fr.rc = {0, 0, 1440 * 4, boxHeight};
        fr.rcPage = fr.rc;
        fr.chrg = {0, -1};
        int pages = 0;
        while (fr.chrg.cpMin < length && pages < 1000) {
            fr.rc.bottom = boxHeight;
            long next = (long)Send(EM_FORMATRANGE, TRUE, (LPARAM)&fr);
            ASSERT_GT(next, fr.chrg.cpMin);
            if (boxHeight > 100) EXPECT_LE(fr.rc.bottom, boxHeight);
            fr.chrg.cpMin = next;
            ++pages;
        }
        Send(EM_FORMATRANGE, FALSE, 0);
        EXPECT_EQ(fr.chrg.cpMin, length);
        if (boxHeight > 100) EXPECT_GT(pages, 1);
        else EXPECT_EQ(pages, 40);
    }
    // something was drawn in the box's first line
    bool ink = false;
    for (int x = 0; x < 300 && !ink; ++x)
        for (int y = 0; y < 20 && !ink; ++y) ink = dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(ink);
}
