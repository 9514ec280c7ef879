// The RTF reader and writer: documents as the Windows rich edit control and
// word processors write them, read, written and read again.
#include "platform/afx/Rtf.h"
#include "platform/afx/Wnd.h"
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using mexor_afx::ReadRtf;
using mexor_afx::WriteRtf;

namespace {
QString U(const char16_t* s) { return QString::fromUtf16(s); }

// Every block with its paragraph format and its runs with their formats.
QString Dump(const QTextDocument& d) {
    QString s;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        QTextCursor c(b);
        if (QTextTable* t = c.currentTable()) {
            QTextTableCell cell = t->cellAt(c);
            s += QString("[%1,%2 %3]").arg(cell.row()).arg(cell.column()).arg(cell.format().background().color().name());
        }
        s += QString("{a%1 li%2 ri%3 fi%4 sb%5 sa%6 list%7}")
                 .arg((int)(f.alignment() & Qt::AlignHorizontal_Mask))
                 .arg(qRound(f.leftMargin() * 15))
                 .arg(qRound(f.rightMargin() * 15))
                 .arg(qRound(f.textIndent() * 15))
                 .arg(qRound(f.topMargin() * 15))
                 .arg(qRound(f.bottomMargin() * 15))
                 .arg(b.textList() ? (int)b.textList()->format().style() : 0);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat cf = it.fragment().charFormat();
            if (cf.isImageFormat()) {
                QTextImageFormat im = cf.toImageFormat();
                QImage img = d.resource(QTextDocument::ImageResource, QUrl(im.name())).value<QImage>();
                s += QString("<img %1x%2 %3x%4>").arg(im.width()).arg(im.height()).arg(img.width()).arg(img.height());
                continue;
            }
            s += QString("<%1%2%3%4 %5 %6 %7 %8>")
                     .arg(cf.fontWeight() >= QFont::DemiBold ? "b" : "")
                     .arg(cf.fontItalic() ? "i" : "")
                     .arg(cf.fontUnderline() ? "u" : "")
                     .arg(cf.fontStrikeOut() ? "s" : "")
                     .arg(cf.fontPointSize())
                     .arg(cf.fontFamilies().toStringList().value(0))
                     .arg(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().name() : "-")
                     .arg(cf.hasProperty(QTextFormat::BackgroundBrush) ? cf.background().color().name() : "-");
            s += it.fragment().text();
        }
        s += "\n";
    }
    return s;
}

QString Text(const QByteArray& rtf) {
    QTextDocument d;
    ReadRtf(&d, rtf);
    return d.toPlainText();
}

QByteArray PictureHex(const char* format, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes.toHex();
}

// As the Windows rich edit control writes: Turkish fonts, \'hh, \uN?, rich
// edit's bullets, colours and highlight.
const char kRichEdit[] =
    "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fswiss\\fcharset162 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fmodern\\fcharset162 Courier New;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 Hasta: \\b Ay\\'fee\\b0  \\i\\'c7\\'fd\\'f0\\i0\\par\r\n"
    "\\pard\\qc\\cf1\\ul Ortada\\ulnone\\cf0\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 Bir\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}\\u350?eker \\strike \\f2 kod\\strike0\\f0\\par\r\n"
    "\\pard\\qr\\li360\\ri120\\sb120\\sa60\\fs28\\highlight2 Son\\highlight0\\par\r\n"
    "}\r\n";

// As word processors write: a style sheet, information, a field, a list
// table, Unicode letters with their cp1252 stand-ins, a table with borders
// and a shaded cell.
const char kWordProcessor[] =
    "{\\rtf1\\ansi\\deff0\\adeflang1025\r\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset162 Arial;}"
    "{\\f2\\fnil\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red217\\green217\\blue217;}\r\n"
    "{\\stylesheet{\\s0\\snext0\\nowidctlpar\\cf0\\kerning1\\fs24\\lang1055 Default Paragraph Style;}}\r\n"
    "{\\*\\generator LibreOffice/7.4;}{\\info{\\title Deneme}{\\creatim\\yr2024\\mo1\\dy2\\hr10\\min0}}\r\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}}\\listid1}}\r\n"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\r\n"
    "\\pard\\plain \\s0\\ql\\f1\\fs24 G\\'fcl \\u287\\'3f\\'fcm \\'fe\\par\r\n"
    "\\pard\\plain \\f0\\fs24 \\'fe {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\cf2 ba\\u287\\'f0lant\\u305\\'b9}}}\\par\r\n"
    "{\\listtext\\pard\\plain \\f1 \\'b7\\tab}\\pard\\ls1\\li720\\fi-360\\f1 Madde\\par\r\n"
    "\\trowd\\trgaph108\\trleft0\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10\\clcbpat3\\cellx2000\\clbrdrt\\brdrs\\brdrw10\\cellx5000\r\n"
    "\\pard\\plain\\intbl\\qc\\f1\\fs18\\b A\\b0\\cell\\pard\\intbl B\\'f6\\cell\\row\r\n"
    "\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx5000\r\n"
    "\\pard\\intbl 1\\cell\\pard\\intbl 2\\par ikinci\\cell\\row\r\n"
    "\\pard\\plain\\f1\\fs24 Sonra\\par\r\n"
    "}";

// Reading, writing and reading again keeps every text and format.
TEST(Rtf, FixturesRoundTrip) {
    mexor_afx::EnsureApp();
    QByteArray pictures = QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0\\fs20 a{\\pict\\pngblip\\picw4\\pich2\\picwgoal300\\pichgoal150 ") +
                          PictureHex("PNG", 4, 2) + "}b{\\*\\shppict{\\pict\\jpegblip\\picw8\\pich8 " +
                          PictureHex("JPEG", 8, 8) + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}\\par}";
    for (const QByteArray& rtf : {QByteArray(kRichEdit), QByteArray(kWordProcessor), pictures}) {
        SCOPED_TRACE(rtf.left(200).toStdString());
        QTextDocument first, second;
        ReadRtf(&first, rtf);
        QByteArray written = WriteRtf(&first);
        ReadRtf(&second, written);
        EXPECT_EQ(Dump(second).toStdString(), Dump(first).toStdString()) << written.toStdString();
        EXPECT_EQ(WriteRtf(&second), written);
        if (rtf == pictures) EXPECT_EQ(Dump(second).count("<img "), 2) << Dump(second).toStdString();
    }
    QTextDocument d;
    ReadRtf(&d, pictures);
    EXPECT_TRUE(Dump(d).contains("->a<img 20x10 4x2>< 10 Arial - ->b<img 8x8 8x8>\n")) << Dump(d).toStdString();
}

TEST(Rtf, RichEditFixtureReadsItsFormats) {
    mexor_afx::EnsureApp();
    QTextDocument d;
    ReadRtf(&d, kRichEdit);
    EXPECT_EQ(d.toPlainText(), U(u"Hasta: Ayşe Çığ\nOrtada\nBir\nŞeker kod\nSon"));
    EXPECT_EQ(Dump(d).toStdString(),
              U(u"{a1 li0 ri0 fi0 sb0 sa0 list0}< 10 Arial - ->Hasta: <b 10 Arial - ->Ayşe< 10 Arial - -> "
                u"<i 10 Arial - ->Çığ\n"
                u"{a4 li0 ri0 fi0 sb0 sa0 list0}<u 10 Arial #ff0000 ->Ortada\n"
                u"{a1 li720 ri0 fi-720 sb0 sa0 list-1}< 10 Arial - ->Bir\n"
                u"{a1 li720 ri0 fi-720 sb0 sa0 list-1}< 10 Arial - ->Şeker <s 10 Courier New - ->kod\n"
                u"{a2 li360 ri120 fi0 sb120 sa60 list0}< 14 Arial - #ffff00>Son\n")
                  .toStdString());
}

TEST(Rtf, WordProcessorFixtureReadsItsTableAndSkipsTheRest) {
    mexor_afx::EnsureApp();
    QTextDocument d;
    ReadRtf(&d, kWordProcessor);
    QString dump = Dump(d);
    EXPECT_FALSE(dump.contains("Default Paragraph Style") || dump.contains("Deneme") || dump.contains("HYPERLINK") ||
                 dump.contains("LibreOffice"))
        << dump.toStdString();
    QTextCursor c(&d);
    QTextTable* t = nullptr;
    for (QTextBlock b = d.begin(); b.isValid() && !t; b = b.next()) t = QTextCursor(b).currentTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), 2);
    ASSERT_EQ(t->columns(), 2);
    auto cellText = [&](int r, int col) {
        QTextCursor s = t->cellAt(r, col).firstCursorPosition();
        s.setPosition(t->cellAt(r, col).lastPosition(), QTextCursor::KeepAnchor);
        return s.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), "A");
    EXPECT_EQ(cellText(0, 1), U(u"Bö"));
    EXPECT_EQ(cellText(1, 1), U(u"2\u2029ikinci"));
    EXPECT_EQ(t->cellAt(0, 0).format().background().color(), QColor(217, 217, 217));
    EXPECT_GT(t->format().border(), 0);
    EXPECT_EQ(t->format().columnWidthConstraints().value(1).rawValue(), 3000 / 15.0);
    // \fcharset162 reads the byte 0xfe as ş; a cp1252 font with \ansi reads thorn
    EXPECT_TRUE(d.toPlainText().startsWith(U(u"Gül ğüm ş\n\u00fe bağlantı\nMadde\n"))) << d.toPlainText().toStdString();
    EXPECT_TRUE(d.toPlainText().endsWith("Sonra"));
    EXPECT_TRUE(dump.contains(U(u"<b 9 Arial - ->A"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(U(u"< 12 Times New Roman #800000 ->bağlantı"))) << dump.toStdString();
}

TEST(Rtf, WriterWritesAsRichEditDoes) {
    mexor_afx::EnsureApp();
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat f;
    f.setFontFamilies({"Arial"});
    f.setFontPointSize(10);
    c.insertText(U(u"Çağ "), f);
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(0, 0, 255));
    c.insertText(U(u"İ€\u0416{x}\\"), f);  // Ж is outside cp1254
    QByteArray rtf = WriteRtf(&d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Arial;}}\r\n"
                               "{\\colortbl ;\\red0\\green0\\blue255;}\r\n"))
        << rtf.toStdString();
    EXPECT_NE(rtf.indexOf("\\f0\\fs20\\'c7a\\'f0 \\b\\cf1\\'dd\\'80\\u1046?\\{x\\}\\\\\\par"), -1) << rtf.toStdString();
    EXPECT_EQ(Text(rtf), U(u"Çağ İ€\u0416{x}\\"));
}

// Turkish letters arrive by byte (\'hh, the code page or the font's
// character set deciding) or by number (\uN and its stand-in).
TEST(Rtf, TurkishLettersByByteAndByNumber) {
    mexor_afx::EnsureApp();
    struct Case {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1254 \\'d0\\'dd\\'de\\'f0\\'fd\\'fe}", u"ĞİŞğış"},
        {"{\\rtf1\\ansi\\ansicpg1252 \\'d0\\'dd\\'de\\'f0\\'fd\\'fe}", u"\u00d0\u00dd\u00de\u00f0\u00fd\u00fe"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0 \\'fd}", u"ı"},
        {"{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'fd}", u"ı"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset162 Arial;}}\\f0 \\'fd\\f1 \\'fd}", u"\u00fdı"},
        {"{\\rtf1 \\u304?\\u-24?\\u351 ?}", u"İ\uffe8ş"},
        {"{\\rtf1\\uc2 \\u305\\'fd\\'fdx\\uc0 \\u287 y}", u"ıxğy"},
        {"{\\rtf1\\uc1 {\\u350\\'de}\\'41}", u"ŞA"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
        {"{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 \\'c7izgi;}}\\f0 x}", u"x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.rtf), U(c.text)) << c.rtf;
    QTextDocument d;
    ReadRtf(&d, cases[9].rtf);
    EXPECT_EQ(d.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), U(u"Çizgi"));
}

// Broken input: what came before the break loads, and nothing reads past the end.
TEST(Rtf, BrokenInputLoadsWhatCameBefore) {
    mexor_afx::EnsureApp();
    QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}";
    struct Case {
        QByteArray rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1\\ansi Merhaba \\b d\\'fc", u"Merhaba dü"},
        {"{\\rtf1 A}}}} B", u"A"},
        {"{\\rtf1 A{\\b B", u"AB"},
        {"{\\rtf1 A\\bin99999999999 xyz}", u"A"},
        {"{\\rtf1 A\\bin3 }}}B}", u"AB"},
        {"{\\rtf1 A\\bin-5 B}", u"AB"},
        {"{\\rtf1 A\\'", u"A"},
        {"{\\rtf1 A\\'f", u"A"},
        {"{\\rtf1 A\\'zzB}", u"AB"},
        {"{\\rtf1 A\\", u"A"},
        {"{\\rtf1 A\\u", u"A"},
        {"{\\rtf1 A\\u350", u"AŞ"},
        {"{\\rtf1 A{\\pict\\pngblip 89504e47}B}", u"AB"},
        {"{\\rtf1 A{\\pict\\pngblip\\bin999 ", u"A"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset162 Ari", u""},
        {"{\\rtf1{\\colortbl;\\red999\\green-4\\blue\\cf9 x", u""},
        {"{\\rtf1\\cf99\\highlight-3\\f77\\fs-4\\fs99999999999999 x}", u"x"},
        // a table is never a document's first block
        {"{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell", u"\na\nb\nc\n"},
        {"{\\rtf1 \\cell\\cell\\row\\row\\par\\cell x}", u"\n\n\n\n\n\nx"},
        {"{\\rtf1\\pard\\intbl a\\row b\\row\\pard c}", u"\na\nb\nc"},
        {"{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz12345678901234567890 x}", u"x"},
        {QByteArray("{\\rtf1 a\0b}", 11), u"ab"},
        {deep, u"ab"},
        {"", u""},
        {"Merhaba\r\nD\xfcnya", u"Merhaba\nDünya"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.rtf), U(c.text)) << c.rtf.left(80).toStdString();
    // Every prefix of the fixtures loads without reading past it.
    for (const char* fixture : {kRichEdit, kWordProcessor}) {
        QByteArray full(fixture);
        for (qsizetype n = 0; n <= full.size(); ++n) {
            QTextDocument d;
            ReadRtf(&d, QByteArray(full.constData(), n));  // an exact copy, so ASan sees its end
        }
    }
}
}  // namespace
