/*
 * Feeds resource scripts to the script reader and compares the ResourceTable it builds, or the
 * message of the ResourceScriptError it throws, with exact expected values. Inline scripts go
 * through Read; Dialog wraps a control statement in a dialog, and ErrorOf turns the exception into
 * text. Two tests read ResourceFixture.rc instead and so depend on what that script and its header
 * hold. The last one takes its names from Styles.h and checks that the reader knows them too. The
 * tests share constants and helpers but no changing state.
 */
#include "platform/afx/ResourceScript.h"
#include "platform/afx/Styles.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
// The tests folder, set by the build as a macro; the fixture script, its header and Styles.h are
// found from here.
const std::string kFolder = MEXOR_TESTS_DIR;

// The text is read as if it were inline.rc in the tests folder. That name heads the error
// messages, which the fault test relies on.
ResourceTable Read(const std::string& text) { return ReadResourceScriptText(text, kFolder + "/inline.rc"); }

std::string Dialog(const std::string& body) {
    return "#define IDC_A 1001\n"
           "IDD_T DIALOGEX 0, 0, 200, 100\n"
           "BEGIN\n" + body + "\nEND\n";
}

// Catches only the reader's own error type; another exception goes on and fails the test. "no
// error" equals none of the expected messages, so a script that is wrongly accepted shows up as a
// mismatch.
std::string ErrorOf(const std::string& text) {
    try {
        Read(text);
    } catch (const ResourceScriptError& e) {
        return e.what();
    }
    return "no error";
}

// The styles a control gets without naming them. They can be taken away again: the RichEdit20A
// case says NOT WS_VISIBLE and expects WS_CHILD without it.
const DWORD CV = WS_CHILD | WS_VISIBLE;
}  // namespace

// Each row is one statement and the control it must become. A row's style is the complete result:
// the statement's own defaults, plus the terms given, less those after NOT. EDITTEXT, for example,
// brings WS_BORDER and WS_TABSTOP, and NOT WS_BORDER in the first EDITTEXT row leaves only the tab
// stop. CONTROL brings no more than the child and visible bits, so its rows name WS_TABSTOP and
// WS_BORDER themselves where they expect them.
TEST(ResourceScript, ControlStatements) {
    struct Case {
        const char* line;
        const char* kind;
        const char* cls;
        const char* text;
        int id;
        int x, y, cx, cy;
        DWORD style, exStyle;
    } cases[] = {
        {"LTEXT \"Adı:\", IDC_STATIC, 7, 9, 50, 8", "LTEXT", "Static", "Adı:", -1, 7, 9, 50, 8, CV | SS_LEFT | WS_GROUP, 0},
        {"RTEXT \"r\", IDC_A, 1, 2, 3, 4", "RTEXT", "Static", "r", 1001, 1, 2, 3, 4, CV | SS_RIGHT | WS_GROUP, 0},
        {"CTEXT \"c\", 5, 1, 2, 3, 4, SS_SUNKEN", "CTEXT", "Static", "c", 5, 1, 2, 3, 4, CV | SS_CENTER | WS_GROUP | SS_SUNKEN, 0},
        {"EDITTEXT IDC_A, 60, 7, 100, 14, ES_AUTOHSCROLL | NOT WS_BORDER, WS_EX_CLIENTEDGE", "EDITTEXT", "Edit", "", 1001,
         60, 7, 100, 14, CV | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
        {"EDITTEXT IDC_A, 1, 2, 3, 4, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL", "EDITTEXT", "Edit", "", 1001, 1, 2, 3, 4,
         CV | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 0},
        {"PUSHBUTTON \"İptal\", IDCANCEL, 1, 2, 3, 4", "PUSHBUTTON", "Button", "İptal", 2, 1, 2, 3, 4, CV | WS_TABSTOP, 0},
        {"DEFPUSHBUTTON \"Tamam\", IDOK, 1, 2, 3, 4, NOT WS_TABSTOP", "DEFPUSHBUTTON", "Button", "Tamam", 1, 1, 2, 3, 4,
         CV | BS_DEFPUSHBUTTON, 0},
        {"GROUPBOX \"Genel\", IDC_STATIC, 1, 2, 3, 4", "GROUPBOX", "Button", "Genel", -1, 1, 2, 3, 4, CV | BS_GROUPBOX, 0},
        {"CHECKBOX \"x\", IDC_A, 1, 2, 3, 4", "CHECKBOX", "Button", "x", 1001, 1, 2, 3, 4, CV | BS_CHECKBOX | WS_TABSTOP, 0},
        {"AUTOCHECKBOX \"x\", IDC_A, 1, 2, 3, 4", "AUTOCHECKBOX", "Button", "x", 1001, 1, 2, 3, 4, CV | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"RADIOBUTTON \"x\", IDC_A, 1, 2, 3, 4, WS_GROUP", "RADIOBUTTON", "Button", "x", 1001, 1, 2, 3, 4,
         CV | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 0},
        {"AUTORADIOBUTTON \"x\", IDC_A, 1, 2, 3, 4", "AUTORADIOBUTTON", "Button", "x", 1001, 1, 2, 3, 4,
         CV | BS_AUTORADIOBUTTON | WS_TABSTOP, 0},
        {"COMBOBOX IDC_A, 1, 2, 3, 60, CBS_DROPDOWNLIST | WS_VSCROLL", "COMBOBOX", "ComboBox", "", 1001, 1, 2, 3, 60,
         CV | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0},
        // the statement's CBS_SIMPLE stands only when the terms name no kind
        {"COMBOBOX IDC_A, 1, 2, 3, 60, CBS_DROPDOWN | CBS_SORT", "COMBOBOX", "ComboBox", "", 1001, 1, 2, 3, 60,
         CV | CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 0},
        {"COMBOBOX IDC_A, 1, 2, 3, 60, WS_VSCROLL", "COMBOBOX", "ComboBox", "", 1001, 1, 2, 3, 60,
         CV | CBS_SIMPLE | WS_TABSTOP | WS_VSCROLL, 0},
        {"COMBOBOX IDC_A, 1, 2, 3, 60", "COMBOBOX", "ComboBox", "", 1001, 1, 2, 3, 60, CV | CBS_SIMPLE | WS_TABSTOP, 0},
        {"LISTBOX IDC_A, 1, 2, 3, 4", "LISTBOX", "ListBox", "", 1001, 1, 2, 3, 4, CV | LBS_NOTIFY | WS_BORDER, 0},
        {"SCROLLBAR IDC_A, 1, 2, 3, 4, SBS_VERT", "SCROLLBAR", "ScrollBar", "", 1001, 1, 2, 3, 4, CV | SBS_VERT, 0},
        {"ICON \"\", IDC_A, 1, 2", "ICON", "Static", "", 1001, 1, 2, 0, 0, CV | SS_ICON, 0},
        {"CONTROL \"\", IDC_A, \"SysListView32\", LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 44, 206, 50", "CONTROL",
         "SysListView32", "", 1001, 7, 44, 206, 50, CV | LVS_REPORT | WS_BORDER | WS_TABSTOP, 0},
        {"CONTROL \"Seç\", IDC_A, \"button\", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4, WS_EX_STATICEDGE", "CONTROL",
         "Button", "Seç", 1001, 1, 2, 3, 4, CV | BS_AUTOCHECKBOX | WS_TABSTOP, WS_EX_STATICEDGE},
        {"CONTROL \"\", IDC_A, \"SysTreeView32\", TVS_HASBUTTONS | TVS_HASLINES, 1, 2, 3, 4", "CONTROL", "SysTreeView32",
         "", 1001, 1, 2, 3, 4, CV | TVS_HASBUTTONS | TVS_HASLINES, 0},
        {"CONTROL \"\", IDC_A, \"SysTabControl32\", 0x0, 1, 2, 3, 4", "CONTROL", "SysTabControl32", "", 1001, 1, 2, 3, 4, CV, 0},
        {"CONTROL \"\", IDC_A, \"msctls_progress32\", PBS_SMOOTH | WS_BORDER, 1, 2, 3, 4", "CONTROL", "msctls_progress32",
         "", 1001, 1, 2, 3, 4, CV | PBS_SMOOTH | WS_BORDER, 0},
        {"CONTROL \"\", IDC_A, \"msctls_updown32\", UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT, 1, 2, 3, 4",
         "CONTROL", "msctls_updown32", "", 1001, 1, 2, 3, 4, CV | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT, 0},
        {"CONTROL \"\", IDC_A, \"SysDateTimePick32\", DTS_RIGHTALIGN, 1, 2, 3, 4", "CONTROL", "SysDateTimePick32", "",
         1001, 1, 2, 3, 4, CV | DTS_RIGHTALIGN, 0},
        {"CONTROL \"\", IDC_A, \"RichEdit20A\", ES_MULTILINE | NOT WS_VISIBLE, 1, 2, 3, 4", "CONTROL", "RichEdit20A", "",
         1001, 1, 2, 3, 4, WS_CHILD | ES_MULTILINE, 0},
        {"STATE3 \"x\", IDC_A, 1, 2, 3, 4", "STATE3", "Button", "x", 1001, 1, 2, 3, 4, CV | BS_3STATE | WS_TABSTOP, 0},
        {"AUTO3STATE \"x\", IDC_A, 1, 2, 3, 4", "AUTO3STATE", "Button", "x", 1001, 1, 2, 3, 4,
         CV | BS_AUTO3STATE | WS_TABSTOP, 0},
        {"CONTROL \"\", IDC_A, \"ScrollBar\", SBS_HORZ, 1, 2, 3, 4", "CONTROL", "ScrollBar", "", 1001, 1, 2, 3, 4, CV, 0},
        {"CONTROL \"\", -1, \"Static\", SS_ETCHEDHORZ, 1, (2 + 3) * 2, 3, 4", "CONTROL", "Static", "", -1, 1, 10, 3, 4,
         CV | SS_ETCHEDHORZ, 0},
        {"CONTROL \"\", IDC_A, \"Edit\", ES_NUMBER, 1, 2, 3, 4, 0, 77", "CONTROL", "Edit", "", 1001, 1, 2, 3, 4,
         CV | ES_NUMBER, 0},
    };
    for (const Case& c : cases) {
        // Adds the statement to a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(c.line);
        ResourceTable t = Read(Dialog(c.line));
        // ASSERT, not EXPECT: the indexing below needs exactly one dialog with one control.
        ASSERT_EQ(t.dialogs.size(), 1u);
        ASSERT_EQ(t.dialogs[0].controls.size(), 1u);
        const DialogControlTemplate& ctl = t.dialogs[0].controls[0];
        EXPECT_EQ(ctl.kind, c.kind);
        // The class is expected in its standard spelling, whatever the script wrote: "button" in a
        // CONTROL row comes back as "Button".
        EXPECT_EQ(ctl.className, c.cls);
        EXPECT_EQ(ctl.text, c.text);  // cp1254, as the literal above
        EXPECT_EQ(ctl.id, c.id);
        // Compared as one list, so a failure shows the whole rectangle. Coordinates may be
        // expressions, as (2 + 3) * 2 giving 10, and an ICON without a size gets 0 for both width
        // and height.
        EXPECT_EQ((std::vector<int>{ctl.x, ctl.y, ctl.cx, ctl.cy}), (std::vector<int>{c.x, c.y, c.cx, c.cy}));
        // Equality, not a bit test, so a stray extra flag fails as well. The values are repeated
        // in hex because single flags are hard to spot in decimal.
        EXPECT_EQ(ctl.style, c.style) << std::hex << ctl.style << " " << c.style;
        EXPECT_EQ(ctl.exStyle, c.exStyle);
    }
}

// The first dialog sets every header statement and uses braces; the second has a bare header and
// BEGIN/END. Reading both from one script also shows that the caption, font and style of the first
// do not carry over.
TEST(ResourceScript, DialogHeaderFontMenuAndPictures) {
    ResourceTable t = Read(
        "#define IDD_X 130\n#define IDR_M 131\n#define IDI_APP 132\n"
        "IDD_X DIALOGEX 10, 20, 300, 150\n"
        "STYLE DS_MODALFRAME | WS_POPUP | WS_SYSMENU\n"
        "EXSTYLE WS_EX_TOOLWINDOW\n"
        "CAPTION \"Örnek Takip\"\n"
        "MENU IDR_M\n"
        "FONT 8, \"MS Sans Serif\", 700, 1, 0xA2\n"
        "{\n"
        "  ICON IDI_APP, -1, 5, 5, 20, 20\n"
        "  CONTROL IDI_APP, -1, \"Static\", SS_BITMAP, 30, 5, 40, 20\n"
        "}\n"
        "FORM DIALOG 0, 0, 10, 10\n"
        "BEGIN\nEND\n");
    ASSERT_EQ(t.dialogs.size(), 2u);
    const DialogTemplate& d = t.dialogs[0];
    // A dialog whose name is a defined symbol keeps both: the number 130 and the name as written.
    EXPECT_EQ(d.id, 130);
    EXPECT_EQ(d.name, "IDD_X");
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{10, 20, 300, 150}));
    // the caption and the font add their flags to the given style
    EXPECT_EQ(d.style, (DWORD)(DS_MODALFRAME | WS_POPUP | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(d.exStyle, (DWORD)WS_EX_TOOLWINDOW);
    EXPECT_EQ(d.caption, "Örnek Takip");
    // The script defines no menu 131, so the reader has to keep the reference without looking for
    // its target.
    EXPECT_EQ(d.menuId, 131);
    EXPECT_EQ(d.fontName, "MS Sans Serif");
    EXPECT_EQ(d.fontSize, 8);
    // The last three FONT terms in order: 700 is the weight, 1 switches italic on and 0xA2 is the
    // character set.
    EXPECT_EQ(d.fontWeight, 700);
    EXPECT_TRUE(d.fontItalic);
    EXPECT_EQ(d.fontCharset, 0xA2);
    ASSERT_EQ(d.controls.size(), 2u);
    // Where other controls have a quoted text, these two have the symbol IDI_APP. Its value 132
    // has to arrive as the picture's id, both from the ICON statement and from a CONTROL with a
    // picture style.
    EXPECT_EQ(d.controls[0].imageId, 132u);
    EXPECT_EQ(d.controls[1].imageId, 132u);
    EXPECT_EQ(d.controls[1].style, (DWORD)(WS_CHILD | WS_VISIBLE | SS_BITMAP));
    // a dialog known by a name without a number; the default style of an old DIALOG
    EXPECT_EQ(t.dialogs[1].id, 0);
    EXPECT_EQ(t.dialogs[1].name, "FORM");
    EXPECT_EQ(t.dialogs[1].style, (DWORD)(WS_POPUP | WS_BORDER | WS_SYSMENU));
}

TEST(ResourceScript, SymbolsComeFromTheIncludedHeaderAndConditionsHold) {
    std::vector<std::string> read;
    ResourceScriptOptions o;
    // The reader writes the paths into the caller's vector, which therefore has to live as long as
    // the read.
    o.filesRead = &read;
    ResourceTable t = ReadResourceScript(kFolder + "/ResourceFixture.rc", o);
    // Two files: the script and its header. The size is asserted first because read[1] is used
    // next.
    ASSERT_EQ(read.size(), 2u);  // afxres.h is known without a file
    EXPECT_EQ(read[1], kFolder + "/ResourceFixture.h");
    EXPECT_EQ(t.symbols.at("IDD_FIXTURE"), 100);
    EXPECT_EQ(t.symbols.at("IDC_NEXT"), 1101);  // an expression over another symbol
    ASSERT_EQ(t.dialogs.size(), 2u);
    // The same symbol as used by a control, so its value has to reach the dialog and not just the
    // symbol table.
    EXPECT_EQ(t.dialogs[1].controls[1].id, 1101);

    // A is defined and B is not, so the first branch gives V 10. The #elif 1 is true as well, but
    // must be skipped once a branch was taken. The #error and the unbalanced parentheses stand in
    // skipped parts and would make the read throw if they were looked at. After #undef A the last
    // block takes its #else and W is 2.
    ResourceTable c = Read(
        "#define A 1\n#if defined(A) && !defined(B)\n#define V 10\n#elif 1\n#define V 20\n#else\n#define V 30\n#endif\n"
        "#ifndef A\n#error not this\n#endif\n#if 0\n this would not parse ((\n#endif\n"
        "#undef A\n#ifdef A\n#define W 1\n#else\n#define W 2\n#endif\n");
    EXPECT_EQ(c.symbols.at("V"), 10);
    EXPECT_EQ(c.symbols.at("W"), 2);
}

TEST(ResourceScript, StringsMenusDialogInitAndFiles) {
    ResourceTable t = ReadResourceScript(kFolder + "/ResourceFixture.rc");
    // doubled quotes are one quote; Turkish letters are cp1254 bytes
    EXPECT_EQ(t.strings.at(200), "Hoş geldiniz, \"%s\"");
    // The third character of "Hoş" is the single byte 0xFE in cp1254; in UTF-8 it would be two
    // bytes, the first being 0xC5. This check does not depend on the encoding of the literals in
    // this source.
    EXPECT_EQ(t.strings.at(200).GetAt(2), '\xFE');

    ASSERT_EQ(t.menus.size(), 1u);
    const MenuTemplate& m = t.menus[0];
    EXPECT_EQ(m.id, 300u);
    ASSERT_EQ(m.items.size(), 1u);
    EXPECT_TRUE(m.items[0].popup);
    EXPECT_EQ(m.items[0].text, "&Dosya");
    ASSERT_EQ(m.items[0].items.size(), 3u);
    // The tab between text and shortcut stays in the item's text as one character; it is not split
    // off.
    EXPECT_EQ(m.items[0].items[0].text, "&Yazdır\tCtrl+P");
    EXPECT_EQ(m.items[0].items[0].id, 32002u);
    EXPECT_TRUE(m.items[0].items[0].grayed);
    // A separator takes a place in the list like any item, so the item after it has index 2.
    EXPECT_TRUE(m.items[0].items[1].separator);
    EXPECT_EQ(m.items[0].items[2].id, 32001u);
    EXPECT_FALSE(m.items[0].items[2].grayed);

    const DialogControlTemplate& combo = t.dialogs[0].controls[2];
    // Makes sure that index 2 is still the combo box, so a control added to the fixture before it
    // stops the test here and not at the items.
    ASSERT_EQ(combo.id, 1003);
    EXPECT_EQ(combo.initItems, (std::vector<CString>{"A:Alpha", "B:Beta"}));

    ASSERT_EQ(t.files.size(), 1u);
    EXPECT_EQ(t.files[0].type, "BITMAP");
    EXPECT_EQ(t.files[0].id, 400u);
    // The file name stays as the script spells it, with its escaped backslash, while path is
    // resolved against the script's folder with forward slashes.
    EXPECT_EQ(t.files[0].file, "res\\logo.bmp");
    EXPECT_EQ(t.files[0].path, kFolder + "/res/logo.bmp");
}

TEST(ResourceScript, FaultsNameTheFileTheDialogAndTheLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", -1, 1, 1, 1, 1\n"
         "  CONTROL \"\", 5, \"SysMonthCal32\", 0, 1, 1, 1, 1\nEND\n",
         "inline.rc: unknown control class 'SysMonthCal32' in dialog IDD_Y at line 4"},
        // no row of the control table makes one, so no script may name it
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 5, \"SysIPAddress32\", WS_TABSTOP, 1, 1, 1, 1\nEND\n",
         "inline.rc: unknown control class 'SysIPAddress32' in dialog IDD_Y at line 3"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\n  EDITTEXT IDC_MISSING, 1, 1, 1, 1\nEND\n",
         "inline.rc: unknown symbol 'IDC_MISSING' in dialog IDD_Y at line 3"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", -1, 1, 1, 1, 1\n",
         "inline.rc: BEGIN without END in dialog IDD_Y at line 2"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\nEND\n", "inline.rc: expected a resource type after 'END', found the end of the script at line 4"},
        {"7 DIALOGEX 0, 0, 10, 10\nBEGIN\n  SPINNER 5, 1, 1, 1, 1\nEND\n",
         "inline.rc: unknown control statement 'SPINNER' in dialog 7 at line 3"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"a\", 1, 1, 1, 1\nEND\n",
         "inline.rc: expected ',', found 'END' in dialog IDD_Y at line 4"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
         "inline.rc: unknown symbol 'WS_NOSUCH' in dialog IDD_Y at line 2"},
        {"IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\nIDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n",
         "inline.rc: dialog IDD_Y is defined twice at line 4"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "inline.rc: string 1 is defined twice at line 4"},
        {"#include \"nowhere.h\"\n", "inline.rc: cannot open include file 'nowhere.h' at line 1"},
        {"#if 1\n", "inline.rc: #if without #endif at line 1"},
        {"1 ACCELERATORS\nBEGIN\nEND\n", "inline.rc: resources of type ACCELERATORS are not supported at line 2"},
        {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "inline.rc: unterminated text at line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string e = ErrorOf(c.script);
        // the file is named by its path; compare from its name on
        size_t at = e.find("inline.rc");
        // A text without the file name, such as "no error", is compared whole, so substr is never
        // called with npos.
        EXPECT_EQ(at == std::string::npos ? e : e.substr(at), c.error);
    }
}

// A script may use any control style name the window layer defines, with its value.
TEST(ResourceScript, KnowsTheWindowLayersStyleNames) {
    std::ifstream f(kFolder + "/../Styles.h");
    // Without this a missing Styles.h would merely give an empty list of names.
    ASSERT_TRUE(f);
    std::string line, defines, quoted;
    const char* const prefixes[] = {"WS_", "DS_", "SS_", "BS_", "ES_", "CBS_", "LBS_", "SBS_",
                                    "LVS_", "TVS_", "TCS_", "DTS_", "PBS_", "UDS_"};
    while (std::getline(f, line)) {
        // "#define " has 8 characters, so the compare below starts at the macro's name. The
        // LVS_EX_ names begin with LVS_ and would match that prefix, so they are left out here.
        if (line.rfind("#define ", 0) != 0 || line.rfind("#define LVS_EX_", 0) == 0) continue;
        for (const char* p : prefixes)
            if (line.compare(8, strlen(p), p) == 0) defines += line + "\n";
    }
    // The first read turns the header's own lines into names and values. These are the expected
    // side of the comparison.
    ResourceTable layer = Read(defines);
    // Guards against a pass with nothing checked, for example if the prefixes no longer matched
    // the header.
    ASSERT_GT(layer.symbols.size(), 50u);
    // Makes lines such as "#define Q_WS_CHILD WS_CHILD". The second script does not define the
    // right-hand names, so their values can come only from the reader's own table.
    for (const auto& [name, value] : layer.symbols) quoted += "#define Q_" + name + " " + name + "\n";
    ResourceTable mine = Read(quoted);
    for (const auto& [name, value] : layer.symbols) {
        auto q = mine.symbols.find("Q_" + name);
        if (q == mine.symbols.end()) {
            // Reports the name and goes on, so one run lists all the unknown names.
            ADD_FAILURE() << name << " is not known to the script reader";
        } else {
            // Compared as DWORD, so a style with the top bit set is equal whether it was held as
            // signed or unsigned.
            EXPECT_EQ((DWORD)q->second, (DWORD)value) << name;
        }
    }
}
