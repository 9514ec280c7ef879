/*
 * Turns the text of a Windows resource script into a ResourceTable of dialogs, menus, strings and
 * file resources. The work runs in two stages: preprocessing strips comments, obeys directives and
 * gathers the tokens of the script and its includes in one list, then a recursive descent parser
 * walks that list with one shared position. Because the list is complete before parsing starts,
 * symbols take the value of their last definition in the whole script. DLGINIT data is held back
 * and attached once the statements are read, and numeric macros are exported last. Errors are
 * thrown as ResourceScriptError, carrying the file and line of the token at fault.
 */
#include "ResourceScript.h"
#include "platform/afx/ControlClasses.h"
#include "platform/base/CodePage.h"
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

ResourceScriptError::ResourceScriptError(const std::string& file, int line, const std::string& dialog,
                                         const std::string& message)
    : std::runtime_error(file + ": " + message + (dialog.empty() ? "" : " in dialog " + dialog) +
                         " at line " + std::to_string(line)),
      m_file(file), m_dialog(dialog), m_message(message), m_line(line) {}

namespace {

// The Windows names a script's styles and ids are written with.
const std::unordered_map<std::string, long>& BuiltInSymbols() {
    // Built on the first call and constant afterwards. Reader::Symbol looks here only after the
    // script's own macros, so a #define of one of these names takes precedence. Several names may
    // share a value, so the table can't be turned round to find a name from a number.
    static const std::unordered_map<std::string, long> table = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
        {"IDYES", 6}, {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
        // window styles
        {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000L}, {"WS_CHILD", 0x40000000L},
        {"WS_CHILDWINDOW", 0x40000000L}, {"WS_MINIMIZE", 0x20000000L}, {"WS_ICONIC", 0x20000000L},
        {"WS_VISIBLE", 0x10000000L}, {"WS_DISABLED", 0x08000000L}, {"WS_CLIPSIBLINGS", 0x04000000L},
        {"WS_CLIPCHILDREN", 0x02000000L}, {"WS_MAXIMIZE", 0x01000000L}, {"WS_CAPTION", 0x00C00000L},
        {"WS_BORDER", 0x00800000L}, {"WS_DLGFRAME", 0x00400000L}, {"WS_VSCROLL", 0x00200000L},
        {"WS_HSCROLL", 0x00100000L}, {"WS_SYSMENU", 0x00080000L}, {"WS_THICKFRAME", 0x00040000L},
        {"WS_SIZEBOX", 0x00040000L}, {"WS_GROUP", 0x00020000L}, {"WS_TABSTOP", 0x00010000L},
        {"WS_MINIMIZEBOX", 0x00020000L}, {"WS_MAXIMIZEBOX", 0x00010000L},
        {"WS_OVERLAPPEDWINDOW", 0x00CF0000L}, {"WS_TILEDWINDOW", 0x00CF0000L},
        {"WS_POPUPWINDOW", 0x80880000L}, {"WS_TILED", 0},
        // extended styles
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_MDICHILD", 0x40},
        {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTEXTHELP", 0x400}, {"WS_EX_RIGHT", 0x1000}, {"WS_EX_LEFT", 0},
        {"WS_EX_RTLREADING", 0x2000}, {"WS_EX_LTRREADING", 0}, {"WS_EX_LEFTSCROLLBAR", 0x4000},
        {"WS_EX_RIGHTSCROLLBAR", 0}, {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
        {"WS_EX_APPWINDOW", 0x40000}, {"WS_EX_OVERLAPPEDWINDOW", 0x300}, {"WS_EX_PALETTEWINDOW", 0x188},
        {"WS_EX_LAYERED", 0x80000}, {"WS_EX_NOINHERITLAYOUT", 0x100000}, {"WS_EX_LAYOUTRTL", 0x400000},
        {"WS_EX_COMPOSITED", 0x02000000L}, {"WS_EX_NOACTIVATE", 0x08000000L},
        // dialog styles
        {"DS_ABSALIGN", 0x1}, {"DS_SYSMODAL", 0x2}, {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
        // static
        {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
        {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
        {"SS_WHITEFRAME", 0x9}, {"SS_USERITEM", 0xA}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_OWNERDRAW", 0xD}, {"SS_BITMAP", 0xE}, {"SS_ENHMETAFILE", 0xF}, {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12}, {"SS_TYPEMASK", 0x1F},
        {"SS_REALSIZECONTROL", 0x40}, {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400}, {"SS_REALSIZEIMAGE", 0x800},
        {"SS_SUNKEN", 0x1000}, {"SS_EDITCONTROL", 0x2000}, {"SS_ENDELLIPSIS", 0x4000},
        {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
        // button
        {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
        {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB},
        {"BS_SPLITBUTTON", 0xC}, {"BS_DEFSPLITBUTTON", 0xD}, {"BS_COMMANDLINK", 0xE},
        {"BS_TYPEMASK", 0xF}, {"BS_LEFTTEXT", 0x20}, {"BS_RIGHTBUTTON", 0x20}, {"BS_TEXT", 0x0},
        {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00},
        {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
        // edit
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4},
        {"ES_UPPERCASE", 0x8}, {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40},
        {"ES_AUTOHSCROLL", 0x80}, {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400},
        {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
        // combo box
        {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3},
        {"CBS_OWNERDRAWFIXED", 0x10}, {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
        {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800}, {"CBS_UPPERCASE", 0x2000},
        {"CBS_LOWERCASE", 0x4000},
        // list box
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_COMBOBOX", 0x8000},
        {"LBS_STANDARD", 0x00A00003L},
        // scroll bar
        {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1}, {"SBS_TOPALIGN", 0x2}, {"SBS_LEFTALIGN", 0x2},
        {"SBS_BOTTOMALIGN", 0x4}, {"SBS_RIGHTALIGN", 0x4}, {"SBS_SIZEBOX", 0x8}, {"SBS_SIZEGRIP", 0x10},
        {"SBS_SIZEBOXTOPLEFTALIGN", 0x2}, {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x4},
        // list view
        {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3},
        {"LVS_TYPEMASK", 0x3}, {"LVS_SINGLESEL", 0x4}, {"LVS_SHOWSELALWAYS", 0x8},
        {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20}, {"LVS_SHAREIMAGELISTS", 0x40},
        {"LVS_NOLABELWRAP", 0x80}, {"LVS_AUTOARRANGE", 0x100}, {"LVS_EDITLABELS", 0x200},
        {"LVS_OWNERDRAWFIXED", 0x400}, {"LVS_ALIGNTOP", 0x0}, {"LVS_ALIGNLEFT", 0x800},
        {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000}, {"LVS_NOCOLUMNHEADER", 0x4000},
        {"LVS_NOSORTHEADER", 0x8000},
        // tree view
        {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
        {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_RTLREADING", 0x40},
        {"TVS_NOTOOLTIPS", 0x80}, {"TVS_CHECKBOXES", 0x100}, {"TVS_TRACKSELECT", 0x200},
        {"TVS_SINGLEEXPAND", 0x400}, {"TVS_INFOTIP", 0x800}, {"TVS_FULLROWSELECT", 0x1000},
        {"TVS_NOSCROLL", 0x2000}, {"TVS_NONEVENHEIGHT", 0x4000}, {"TVS_NOHSCROLL", 0x8000},
        // tab control
        {"TCS_SCROLLOPPOSITE", 0x1}, {"TCS_BOTTOM", 0x2}, {"TCS_RIGHT", 0x2}, {"TCS_MULTISELECT", 0x4},
        {"TCS_FLATBUTTONS", 0x8}, {"TCS_FORCEICONLEFT", 0x10}, {"TCS_FORCELABELLEFT", 0x20},
        {"TCS_HOTTRACK", 0x40}, {"TCS_VERTICAL", 0x80}, {"TCS_TABS", 0x0}, {"TCS_BUTTONS", 0x100},
        {"TCS_SINGLELINE", 0x0}, {"TCS_MULTILINE", 0x200}, {"TCS_RIGHTJUSTIFY", 0x0},
        {"TCS_FIXEDWIDTH", 0x400}, {"TCS_RAGGEDRIGHT", 0x800}, {"TCS_FOCUSONBUTTONDOWN", 0x1000},
        {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_TOOLTIPS", 0x4000}, {"TCS_FOCUSNEVER", 0x8000},
        // date and time picker
        {"DTS_UPDOWN", 0x1}, {"DTS_SHOWNONE", 0x2}, {"DTS_SHORTDATEFORMAT", 0x0},
        {"DTS_LONGDATEFORMAT", 0x4}, {"DTS_SHORTDATECENTURYFORMAT", 0xC}, {"DTS_TIMEFORMAT", 0x9},
        {"DTS_APPCANPARSE", 0x10}, {"DTS_RIGHTALIGN", 0x20},
        // progress bar, spin button
        {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4}, {"PBS_MARQUEE", 0x8}, {"PBS_SMOOTHREVERSE", 0x10},
        {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_ALIGNLEFT", 0x8},
        {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
        {"UDS_HOTTRACK", 0x100},
    };
    return table;
}

// Headers of the Windows SDK and the framework that scripts include for the
// names above; the reader knows those names itself.
const char* const kPlatformHeaders[] = {
    "afxres.h", "winres.h", "windows.h", "winresrc.h", "winuser.h", "commctrl.h",
    "richedit.h", "dde.h", "afxres.rc", "winver.h", "ntdef.h", "dlgs.h",
};

// The bits the reader adds by itself: child and visible for controls, popup, border and system
// menu for a dialog without a STYLE line, caption and font when the dialog has those lines.
const DWORD WS_CHILD_ = 0x40000000, WS_VISIBLE_ = 0x10000000, WS_CAPTION_ = 0x00C00000,
            WS_POPUP_ = 0x80000000, WS_SYSMENU_ = 0x00080000, DS_SETFONT_ = 0x40;
// CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST share the low two bits.
const DWORD kComboKindBits = 0x3;

bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Only '/' separates folders here, which is why Include turns backslashes round before it calls
// this. A path without a slash is returned whole.
std::string FileName(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}
// A bare name gives ".", and "/a.rc" gives an empty text, so in both cases the result followed by
// "/" and a file name is a usable path.
std::string Folder(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? std::string(".") : path.substr(0, s);
}
// Binary mode hands over the bytes as they are, so the '\r' of a CRLF file is still there and
// Preprocess drops it. When the file can't be opened, out is left as it was.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// A default token is of kind End, which lets Token() serve as the terminator of a list. File and
// line say where the token stood in its own file, so an error inside an include points there and
// not at the #include. Only Number tokens carry a value.
struct Token {
    enum Kind { End, Ident, Number, String, Punct } kind = End;
    std::string text;   // identifier or punctuation as written; a string's bytes (UTF-8)
    long value = 0;
    int line = 0;
    int file = 0;       // index into the reader's file names
};

// Reads one script and is then used up: Read moves the table out and leaves the tokens and macros
// of that script behind. Use a new Reader for the next script.
class Reader {
public:
    explicit Reader(const ResourceScriptOptions& options) : m_options(options) {}

    // The script itself becomes file 0, which is the file the End token below is given. That token
    // must be in place before the first Peek: Peek stops at the last token of the list, and the
    // parser's loops rely on meeting End there.
    ResourceTable Read(const std::string& text, const std::string& path) {
        Preprocess(text, path, 0);
        Token end;
        end.line = m_lastLine;
        end.file = 0;
        m_tokens.push_back(end);
        while (Peek().kind != Token::End) Statement();
        // Runs after the last statement so that a DLGINIT block may stand before the dialog it
        // belongs to. The loop below then exports the macros that evaluate to a number; empty ones
        // and texts are left out.
        ApplyDialogInit();
        for (auto& [name, tokens] : m_macros) {
            long v;
            if (MacroValue(tokens, v)) m_table.symbols[name] = v;
        }
        // A member is not moved by a plain return, so without std::move the whole table would be
        // copied.
        return std::move(m_table);
    }

private:
    // ---- errors ----
    [[noreturn]] void Fail(const Token& at, const std::string& message) {
        throw ResourceScriptError(m_files.empty() ? "" : m_files[(size_t)at.file], at.line,
                                  m_dialog, message);
    }
    [[noreturn]] void FailLine(int file, int line, const std::string& message) {
        Token t;
        t.file = file;
        t.line = line;
        Fail(t, message);
    }

    // ---- preprocessing: directives, comments, tokens ----
    struct Condition {
        // parentActive tells whether the enclosing text is read at all, active whether the present
        // branch is. taken stays set once a branch has been chosen, so that later #elif and #else
        // branches stay off. line is where the group was opened, for the message about a missing
        // #endif.
        bool parentActive, active, taken, elseSeen;
        int line;
    };

    // Calls itself through Directive and Include for an included file. The nested call appends to
    // the same tokens and macros, so the included text lands exactly where the #include stood. The
    // conditions are local, so a file must close its own #if groups.
    void Preprocess(const std::string& text, const std::string& path, int depth) {
        // The index is taken before the push because nested includes add further names; this
        // file's tokens must keep pointing at its own entry.
        int file = (int)m_files.size();
        m_files.push_back(path);
        if (m_options.filesRead) m_options.filesRead->push_back(path);
        std::string clean = StripComments(text, file);
        std::vector<Condition> conditions;
        auto active = [&] { return conditions.empty() || conditions.back().active; };
        std::istringstream in(clean);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            // Joined lines are reported under the number of the first one, while lineNo goes on
            // counting the lines of the file.
            int first = lineNo;
            while (!line.empty() && line.back() == '\\') {  // continued directive
                std::string next;
                if (!std::getline(in, next)) break;
                ++lineNo;
                line.pop_back();
                line += next;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t p = line.find_first_not_of(" \t");
            if (p != std::string::npos && line[p] == '#') {
                // Directives are handed over even in a branch that is switched off, since a nested
                // #if and its #endif must still be paired. Other lines of such a branch are
                // dropped before they are split, so text there that would not tokenize raises no
                // error.
                Directive(line.substr(p + 1), file, first, depth, conditions, active());
            } else if (active()) {
                Tokenize(line, file, first, m_tokens);
            }
            // An include sets this too, but the including file sets it again right after. When the
            // outermost call returns, it holds the last line of the main script, which fits file 0
            // of the End token.
            m_lastLine = lineNo;
        }
        if (!conditions.empty()) FailLine(file, conditions.back().line, "#if without #endif");
    }

    // Comments become blanks, line breaks stay so that line numbers hold.
    std::string StripComments(const std::string& s, int file) {
        std::string out;
        out.reserve(s.size());
        int line = 1;
        for (size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c == '\n') ++line;
            if (c == '"') {
                // Quoted texts are copied untouched, so the slashes in "a//b" do not start a
                // comment. The quotes stay in place for Tokenize, which decodes the text later.
                out += c;
                for (++i; i < s.size(); ++i) {
                    out += s[i];
                    if (s[i] == '\n') FailLine(file, line, "unterminated text");
                    // The escaped character is copied along with its backslash, so that \" does
                    // not end the text. A backslash right before a line break is not paired, and
                    // the next turn then reports the unterminated text.
                    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] != '\n') out += s[++i];
                    else if (s[i] == '"') {
                        // A doubled quote stands for one quote inside the text, so both are copied
                        // and the text goes on.
                        if (i + 1 < s.size() && s[i + 1] == '"') out += s[++i];
                        else break;
                    }
                }
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i < s.size() && s[i] != '\n') ++i;
                // The inner loop stops on the line break and the outer loop steps over it, so it
                // has to be written and counted here. Otherwise later line numbers would be one
                // too low.
                if (i < s.size()) { out += '\n'; ++line; }
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                int start = line;
                i += 2;
                while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                    if (s[i] == '\n') { out += '\n'; ++line; }
                    ++i;
                }
                if (i + 1 >= s.size()) FailLine(file, start, "unterminated comment");
                ++i;
                out += ' ';
            } else {
                out += c;
            }
        }
        return out;
    }

    // Serves script lines and the operands of directives alike, and appends to out without
    // clearing it. A text must close on the line it starts on, since ReadString sees no further.
    void Tokenize(const std::string& line, int file, int lineNo, std::vector<Token>& out) {
        size_t i = 0, n = line.size();
        while (i < n) {
            unsigned char c = (unsigned char)line[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') { ++i; continue; }
            Token t;
            t.file = file;
            t.line = lineNo;
            // Tested before identifiers, because the L of L"text" would otherwise be taken as a
            // name. The prefix is dropped and makes no difference to the bytes read.
            if (c == '"' || (c == 'L' && i + 1 < n && line[i + 1] == '"')) {
                if (c == 'L') ++i;
                t.kind = Token::String;
                t.text = ReadString(line, i, file, lineNo);
            } else if (c >= '0' && c <= '9') {
                t.kind = Token::Number;
                size_t start = i;
                if (c == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                    i += 2;
                    while (i < n && isxdigit((unsigned char)line[i])) ++i;
                    // Read as unsigned and then cast, so that 0xFFFFFFFF gets through even where a
                    // long has 32 bits. The 0x is cut off first: 0x1F hands "1F" to strtoul and
                    // gives 31.
                    t.value = (long)strtoul(line.substr(start + 2, i - start - 2).c_str(), nullptr, 16);
                } else {
                    while (i < n && isdigit((unsigned char)line[i])) ++i;
                    // Base 10 is fixed, so a leading zero does not mean octal: 010 is ten.
                    t.value = (long)strtoul(line.substr(start, i - start).c_str(), nullptr, 10);
                }
                while (i < n && strchr("LlUu", line[i])) ++i;
                // Checked after the L and U suffixes are passed, so 10L is accepted while 12ab
                // fails. The message quotes the number up to and including the first wrong
                // character.
                if (i < n && (isalnum((unsigned char)line[i]) || line[i] == '_'))
                    FailLine(file, lineNo, "malformed number '" + line.substr(start, i + 1 - start) + "'");
                t.text = line.substr(start, i - start);
            } else if (isalpha(c) || c == '_') {
                t.kind = Token::Ident;
                size_t start = i;
                while (i < n && (isalnum((unsigned char)line[i]) || line[i] == '_')) ++i;
                t.text = line.substr(start, i - start);
            } else {
                // The two-character operators are tried first, so that "||" does not come out as
                // two "|" tokens, which in a style would have quite another meaning.
                static const char* const two[] = {"||", "&&", "==", "!=", "<=", ">="};
                t.kind = Token::Punct;
                for (const char* op : two)
                    if (line.compare(i, 2, op) == 0) t.text = op;
                if (t.text.empty()) {
                    if (!strchr(",|&+-~()!{}*/<>", c))
                        FailLine(file, lineNo, std::string("unexpected character '") + (char)c + "'");
                    t.text = std::string(1, (char)c);
                }
                i += t.text.size();
            }
            out.push_back(std::move(t));
        }
    }

    // A quoted text: "" is a quote; C escapes as the resource compiler takes them.
    std::string ReadString(const std::string& line, size_t& i, int file, int lineNo) {
        // On entry i is at the opening quote and on return just past the closing one, which is
        // where Tokenize goes on. The text "a""b" yields a"b.
        std::string s;
        size_t n = line.size();
        ++i;  // opening quote
        while (true) {
            if (i >= n) FailLine(file, lineNo, "unterminated text");
            char c = line[i++];
            if (c == '"') {
                if (i < n && line[i] == '"') { s += '"'; ++i; continue; }
                return s;
            }
            // A backslash that is the last character of the line is taken as itself; the next turn
            // then fails with the unterminated text.
            if (c != '\\' || i >= n) { s += c; continue; }
            char e = line[i++];
            switch (e) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case 'r': s += '\r'; break;
            case 'a': s += '\b'; break;  // as the resource compiler has it: a menu item's right-aligned part
            case '\\': s += '\\'; break;
            case '"': s += '"'; break;
            case 'x': case 'X': {
                int v = 0, k = 0;
                // Takes two hex digits at most, so \x41B is the byte 0x41 followed by the letter
                // B. Without a digit the result is a zero byte.
                while (k < 2 && i < n && isxdigit((unsigned char)line[i])) { v = v * 16 + (isdigit((unsigned char)line[i]) ? line[i] - '0' : (tolower(line[i]) - 'a' + 10)); ++i; ++k; }
                s += (char)v;
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // Up to three octal digits, the first already in e: \101 is 1*64 + 0*8 + 1 =
                    // 65, and \0 alone is a zero byte.
                    int v = e - '0', k = 1;
                    while (k < 3 && i < n && line[i] >= '0' && line[i] <= '7') { v = v * 8 + (line[i] - '0'); ++i; ++k; }
                    s += (char)v;
                } else {
                    // An unknown escape keeps its backslash, so "res\icon.ico" comes through
                    // unchanged.
                    s += '\\';
                    s += e;
                }
            }
        }
    }

    // Handles one directive. active is the state before it; the group directives change
    // conditions, from which Preprocess works out the state of the next line.
    void Directive(const std::string& body, int file, int line, int depth,
                   std::vector<Condition>& conditions, bool active) {
        size_t p = body.find_first_not_of(" \t");
        if (p == std::string::npos) return;  // a lone '#'
        size_t e = p;
        while (e < body.size() && isalpha((unsigned char)body[e])) ++e;
        const std::string d = body.substr(p, e - p);
        const std::string rest = body.substr(e);
        // only the lines that are evaluated are split into tokens
        std::vector<Token> t;
        bool evaluated = d == "if" || d == "elif" || d == "ifdef" || d == "ifndef" ||
                         (active && (d == "define" || d == "undef"));
        // An #elif is split even when the branch before it is off, since that is just when its
        // condition may decide. An #if inside a skipped branch is not split, so whatever it holds
        // can't raise an error.
        if (evaluated && (active || d == "elif")) Tokenize(rest, file, line, t);
        // The empty token stands in for the directive's name, so t[1] is the first operand and a
        // size below 2 means there is none.
        t.insert(t.begin(), Token());
        if (d == "ifdef" || d == "ifndef" || d == "if") {
            bool v = false;
            if (active) {
                if (d == "if") v = PpValue(t, 1, file, line) != 0;
                else {
                    if (t.size() < 2 || t[1].kind != Token::Ident) FailLine(file, line, "#" + d + " needs a name");
                    v = m_macros.count(t[1].text) != 0;
                    if (d == "ifndef") v = !v;
                }
            }
            // An #if in skipped text is pushed as well, with parentActive false. None of its
            // branches can then become active, but its #endif finds an entry to close.
            conditions.push_back({active, active && v, active && v, false, line});
        } else if (d == "elif" || d == "else" || d == "endif") {
            if (conditions.empty()) FailLine(file, line, "#" + d + " without #if");
            Condition& c = conditions.back();
            // Returns at once because pop_back destroys the entry that c refers to.
            if (d == "endif") { conditions.pop_back(); return; }
            if (c.elseSeen) FailLine(file, line, "#" + d + " after #else");
            // The condition is evaluated only while no branch has been taken. For #if 0, #elif 1,
            // #elif 1, #else: the first #elif becomes active and sets taken, the second is not
            // evaluated, and #else has v true but stays off because of taken.
            bool v = d == "else" || (c.parentActive && !c.taken && PpValue(t, 1, file, line) != 0);
            c.active = c.parentActive && !c.taken && v;
            c.taken = c.taken || c.active;
            c.elseSeen = d == "else";
        } else if (!active) {
            return;
        } else if (d == "define") {
            if (t.size() < 2 || t[1].kind != Token::Ident) FailLine(file, line, "#define needs a name");
            // function-like macros are not used by scripts; keep them unknown
            size_t nameEnd = rest.find(t[1].text) + t[1].text.size();
            // Tokens don't record blanks, so the raw text has to tell the two forms apart: X(a)
            // takes arguments, while X (1) with a blank is an ordinary macro whose value is in
            // brackets.
            if (nameEnd < rest.size() && rest[nameEnd] == '(') return;
            // The body is stored unevaluated, so it may use names that are defined further down.
            // Defining a name again replaces the old body without an error. A macro without a body
            // is stored empty: #ifdef finds it, but it has no numeric value.
            m_macros[t[1].text] = std::vector<Token>(t.begin() + 2, t.end());
        } else if (d == "undef") {
            if (t.size() >= 2) m_macros.erase(t[1].text);
        } else if (d == "include") {
            // The raw text is passed on, since a file name in angle brackets or with backslashes
            // would not survive being split into tokens and decoded.
            Include(rest, file, line, depth);
        } else if (d == "pragma" || d == "line") {
            // code pages and the like: scripts here are UTF-8
        } else if (d == "error") {
            FailLine(file, line, "#error" + rest);
        } else {
            FailLine(file, line, "unknown directive #" + d);
        }
    }

    void Include(const std::string& body, int file, int line, int depth) {
        size_t q = body.find_first_of("\"<");
        if (q == std::string::npos) FailLine(file, line, "#include needs a file name");
        char close = body[q] == '"' ? '"' : '>';
        size_t e = body.find(close, q + 1);
        if (e == std::string::npos) FailLine(file, line, "#include needs a file name");
        std::string name = body.substr(q + 1, e - q - 1);
        for (char& c : name)
            if (c == '\\') c = '/';
        std::vector<std::string> dirs;
        // Only the quoted form looks first beside the file that holds the #include. Both forms
        // then go through includeDirs in order, and the first file that opens is used.
        if (close == '"') dirs.push_back(Folder(m_files[(size_t)file]));
        dirs.insert(dirs.end(), m_options.includeDirs.begin(), m_options.includeDirs.end());
        for (const std::string& dir : dirs) {
            std::string path = name[0] == '/' ? name : dir + "/" + name;
            std::string text;
            if (ReadFile(path, text)) {
                // Stops a file that includes itself. Files are not remembered as already read, so
                // a header named twice is processed twice unless its own #ifndef guards it.
                if (depth > 20) FailLine(file, line, "includes nest too deeply");
                Preprocess(text, path, depth + 1);
                return;
            }
        }
        // Reached only when no folder has the file, so a real file named like a platform header is
        // preferred to the built-in names. The comparison ignores the folder and the case of the
        // name.
        std::string base = FileName(name);
        for (const char* h : kPlatformHeaders)
            if (strcasecmp(base.c_str(), h) == 0) return;
        if (close == '>') return;  // other system headers: their names come from the table above
        FailLine(file, line, "cannot open include file '" + name + "'");
    }

    // #if expressions: defined(X), ! && || == != < > and arithmetic; unknown names are 0.
    long PpValue(const std::vector<Token>& t, size_t from, int file, int line) {
        // defined is replaced by 1 or 0 in a copy of the tokens before evaluation, because Expr
        // would otherwise look up the name and put its value in place.
        std::vector<Token> e;
        for (size_t i = from; i < t.size(); ++i) {
            if (t[i].kind == Token::Ident && t[i].text == "defined") {
                size_t k = i + 1;
                bool paren = k < t.size() && t[k].text == "(";
                if (paren) ++k;
                if (k >= t.size() || t[k].kind != Token::Ident) FailLine(file, line, "defined needs a name");
                Token v = t[k];
                v.kind = Token::Number;
                // Only macros of the script count as defined. A built-in name such as WS_CHILD
                // gives 0 here, although used plainly in an #if it has its value.
                v.value = m_macros.count(t[k].text) ? 1 : 0;
                e.push_back(v);
                // i is left on the last token used, the name or the closing bracket, and the
                // loop's ++i moves past it.
                i = paren ? k + 1 : k;
                if (paren && (i >= t.size() || t[i].text != ")")) FailLine(file, line, "defined( needs a )");
            } else {
                e.push_back(t[i]);
            }
        }
        if (e.empty()) FailLine(file, line, "#if needs a condition");
        // Expr reads on until something stops it, so the list needs this terminator. It carries
        // the file and line so that an unfinished condition is reported at its #if.
        Token end;
        end.file = file;
        end.line = line;
        e.push_back(end);
        Expr x{this, &e, 0, true, 0};
        long v = x.Logical();
        if (e[x.pos].kind != Token::End) FailLine(file, line, "unexpected '" + e[x.pos].text + "' in #if");
        return v;
    }

    // ---- expressions ----
    struct Expr {
        // One method per level of precedence, from Logical, the loosest, down to Unary; each reads
        // its operands through the next tighter one. The list t must end in an End token, as Cur
        // does not check the bounds. pos is Expr's own, so a caller working on the script's tokens
        // has to copy it back.
        Reader* r;
        const std::vector<Token>* t;
        size_t pos;
        bool pp;     // in #if: unknown names are 0
        int depth;

        const Token& Cur() const { return (*t)[pos]; }
        bool Is(const char* p) const { return Cur().kind == Token::Punct && Cur().text == p; }
        long Logical() {
            long v = LogicalAnd();
            // Logical operators and comparisons exist only in #if; in a script they are left for
            // the caller to reject. The right side is read into w before it is combined, since its
            // tokens must be passed even when the left side has settled the result.
            while (pp && Is("||")) { ++pos; long w = LogicalAnd(); v = v || w; }
            return v;
        }
        long LogicalAnd() {
            long v = Compare();
            while (pp && Is("&&")) { ++pos; long w = Compare(); v = v && w; }
            return v;
        }
        long Compare() {
            long v = Or();
            while (pp && (Is("==") || Is("!=") || Is("<") || Is(">") || Is("<=") || Is(">="))) {
                std::string op = Cur().text;
                ++pos;
                long w = Or();
                v = op == "==" ? v == w : op == "!=" ? v != w : op == "<" ? v < w : op == ">" ? v > w : op == "<=" ? v <= w : v >= w;
            }
            return v;
        }
        long Or() {
            long v = And();
            while (Is("|")) { ++pos; v |= And(); }
            return v;
        }
        // Also the entry point for Style, which needs the terms between the "|" signs one at a
        // time. Starting at Or would swallow the whole list and any NOT in it.
        long And() {
            long v = Add();
            while (Is("&")) { ++pos; v &= Add(); }
            return v;
        }
        long Add() {
            long v = Mul();
            while (Is("+") || Is("-")) {
                bool plus = Is("+");
                ++pos;
                // Reading one Mul per turn makes the operators group from the left: 10 - 2 - 3 is
                // 5, not 11.
                long w = Mul();
                v = plus ? v + w : v - w;
            }
            return v;
        }
        long Mul() {
            long v = Unary();
            while (Is("*") || Is("/")) {
                bool times = Is("*");
                // Remembers the operator, so that a division by zero is reported there and not at
                // the token after the divisor.
                const Token& at = Cur();
                ++pos;
                long w = Unary();
                if (!times && w == 0) r->Fail(at, "division by zero");
                v = times ? v * w : v / w;
            }
            return v;
        }
        long Unary() {
            const Token& c = Cur();
            if (Is("-")) { ++pos; return -Unary(); }
            if (Is("+")) { ++pos; return Unary(); }
            if (Is("~")) { ++pos; return ~Unary(); }
            if (Is("!")) { ++pos; return !Unary(); }
            if (Is("(")) {
                ++pos;
                // Brackets start again at the loosest level the context permits: comparisons and
                // logic in an #if, "|" elsewhere.
                long v = pp ? Logical() : Or();
                if (!Is(")")) r->Fail(Cur(), "expected ')'");
                ++pos;
                return v;
            }
            if (c.kind == Token::Number) { ++pos; return c.value; }
            if (c.kind == Token::Ident) {
                ++pos;
                long v;
                // Passing depth on lets MacroValue notice macros that refer to each other in a
                // circle. Symbol also fails for a macro whose body is no number, and such a name
                // counts as 0 in an #if.
                if (r->Symbol(c.text, v, depth)) return v;
                if (pp) return 0;
                r->Fail(c, "unknown symbol '" + c.text + "'");
            }
            r->Fail(c, c.kind == Token::End ? "expected a number" : "expected a number, found '" + c.text + "'");
        }
    };

    // Evaluates a macro's body by itself, as if in brackets: with A defined as 1+2, A*2 is 6. A
    // macro that names itself goes one level deeper each time until depth passes 32; it then has
    // no value instead of exhausting the stack. Use v only when the result is true.
    bool MacroValue(const std::vector<Token>& tokens, long& v, int depth = 0) {
        if (tokens.empty() || depth > 32) return false;
        std::vector<Token> e(tokens);
        e.push_back(Token());
        try {
            Expr x{this, &e, 0, false, depth + 1};
            v = x.Or();
            // The whole body must be used up. A number followed by anything else is not a value.
            return e[x.pos].kind == Token::End;
        } catch (const ResourceScriptError&) {
            return false;
        }
    }

    bool Symbol(const std::string& name, long& v, int depth) {
        auto m = m_macros.find(name);
        // A macro that is found but isn't numeric ends the search; the built-in name is not tried
        // in its place.
        if (m != m_macros.end()) return MacroValue(m->second, v, depth);
        auto b = BuiltInSymbols().find(name);
        if (b == BuiltInSymbols().end()) return false;
        v = b->second;
        return true;
    }

    // ---- the token stream of the script ----
    const Token& Peek(size_t ahead = 0) const {
        // Looking beyond the end gives the End token again, so callers may look ahead without
        // checking. This needs at least one token in the list, which Read sees to.
        size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    // The reference stays valid after the step, because the list no longer changes once parsing
    // starts. The parser relies on this when it keeps a token from Peek for a later error. End is
    // not stepped over, so loops that skip tokens must test for it.
    const Token& Next() {
        const Token& t = Peek();
        if (m_pos < m_tokens.size() - 1) ++m_pos;
        return t;
    }
    bool IsPunct(const char* p, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::Punct && Peek(ahead).text == p;
    }
    bool IsKeyword(const char* k, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::Ident && EqualNoCase(Peek(ahead).text, k);
    }
    bool IsBegin() const { return IsKeyword("BEGIN") || IsPunct("{"); }
    bool IsEnd() const { return IsKeyword("END") || IsPunct("}"); }
    void ExpectBegin() {
        if (!IsBegin()) Fail(Peek(), "expected BEGIN, found " + Describe(Peek()));
        Next();
    }
    void ExpectComma() {
        if (!IsPunct(",")) Fail(Peek(), "expected ',', found " + Describe(Peek()));
        Next();
    }
    bool SkipComma() {
        if (!IsPunct(",")) return false;
        Next();
        return true;
    }
    static std::string Describe(const Token& t) {
        if (t.kind == Token::End) return "the end of the script";
        if (t.kind == Token::String) return "a text";
        return "'" + t.text + "'";
    }
    // Evaluates from the current token and moves m_pos to the first one that is no part of the
    // expression, usually a comma. Names, brackets and "|" are accepted, so this reads ids, sizes
    // and flags alike.
    long Number() {
        Expr x{this, &m_tokens, m_pos, false, 0};
        long v = x.Or();
        m_pos = x.pos;
        return v;
    }
    // A style: the default combined with the script's terms; "NOT x" clears x.
    DWORD Style(DWORD value) {
        // Terms apply from left to right, so a later one overrules an earlier one. Starting at
        // 0x50000000 (child and visible), "WS_BORDER | NOT WS_VISIBLE" gives 0x50800000 and then
        // 0x40800000.
        while (true) {
            if (IsKeyword("NOT")) {
                Next();
                Expr x{this, &m_tokens, m_pos, false, 0};
                value &= ~(DWORD)x.And();
                m_pos = x.pos;
            } else {
                Expr x{this, &m_tokens, m_pos, false, 0};
                value |= (DWORD)x.And();
                m_pos = x.pos;
            }
            if (!IsPunct("|")) return value;
            Next();
        }
    }
    std::string Text() {
        if (Peek().kind != Token::String) Fail(Peek(), "expected a text in quotes, found " + Describe(Peek()));
        // The script's bytes are UTF-8 while the templates hold cp1254, so texts are converted
        // here on their way in.
        return cp1254::FromUtf8(Next().text);
    }
    // Skips a BEGIN ... END block with whatever it holds.
    void SkipBlock() {
        // Kept so that a missing END is reported at the BEGIN left open, not at the end of the
        // script.
        const Token& open = Peek();
        ExpectBegin();
        int level = 1;
        while (level > 0) {
            if (Peek().kind == Token::End) Fail(open, "BEGIN without END");
            if (IsBegin()) ++level;
            else if (IsEnd()) --level;
            Next();
        }
    }
    // LANGUAGE names its language and sublanguage by names of their own; the
    // scripts here are all of one language, so they are passed over.
    void Language() {
        // Each operand is passed as a single token without evaluating it: the language names are
        // not in the built-in table, so Number would fail on them unless the script defined them.
        const Token& at = Peek();
        if (Peek().kind != Token::Ident && Peek().kind != Token::Number) Fail(at, "LANGUAGE needs a language");
        Next();
        ExpectComma();
        if (Peek().kind != Token::Ident && Peek().kind != Token::Number) Fail(at, "LANGUAGE needs a sublanguage");
        Next();
    }
    // Memory and load attributes of the old scripts mean nothing here.
    void SkipAttributes() {
        static const char* const attrs[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                            "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
        while (Peek().kind == Token::Ident) {
            bool found = false;
            for (const char* a : attrs)
                if (IsKeyword(a)) found = true;
            if (!found) return;
            Next();
        }
    }

    // ---- statements ----
    struct Name {
        // An id of 0 means the resource is known by its name alone; the checks for duplicates and
        // the DLGINIT lookup choose their comparison by that. at also tells which file the
        // statement stood in.
        UINT id = 0;
        std::string name;   // as written: symbol or text, empty for a bare number
        Token at;
    };

    Name ResourceName() {
        Name n;
        n.at = Peek();
        if (Peek().kind == Token::String) {
            n.name = cp1254::FromUtf8(Next().text);
        } else if (Peek().kind == Token::Ident) {
            long v;
            n.name = Peek().text;
            // Symbol only tests whether the name has a number; Number then reads it again from the
            // stream, with whatever arithmetic follows. Both the id and the spelling are kept.
            if (Symbol(n.name, v, 0)) n.id = (UINT)Number();
            else Next();  // a resource known only by its name
        } else if (Peek().kind == Token::Number) {
            n.id = (UINT)Number();
        } else {
            Fail(Peek(), "expected a resource name, found " + Describe(Peek()));
        }
        return n;
    }

    void Statement() {
        // These keywords start a statement without a resource name, so they are tested before
        // ResourceName would take them for one.
        if (IsKeyword("STRINGTABLE")) { Next(); StringTable(); return; }
        if (IsKeyword("LANGUAGE")) { Next(); Language(); return; }
        if (IsKeyword("VERSION") || IsKeyword("CHARACTERISTICS")) { Next(); Number(); return; }
        Name name = ResourceName();
        const Token& type = Peek();
        if (type.kind == Token::Punct || type.kind == Token::End)
            Fail(type, "expected a resource type after " + Describe(name.at) + ", found " + Describe(type));
        std::string kind = type.text;
        Next();
        if (EqualNoCase(kind, "DIALOGEX") || EqualNoCase(kind, "DIALOG")) {
            Dialog(name, EqualNoCase(kind, "DIALOGEX"));
        } else if (EqualNoCase(kind, "MENU")) {
            Menu(name);
        } else if (EqualNoCase(kind, "DLGINIT")) {
            DialogInit(name);
        } else if (EqualNoCase(kind, "VERSIONINFO") || EqualNoCase(kind, "TEXTINCLUDE") ||
                   EqualNoCase(kind, "DESIGNINFO") || EqualNoCase(kind, "AFX_DIALOG_LAYOUT") ||
                   EqualNoCase(kind, "GUIDELINES")) {
            // editor and version data: nothing the system reads
            while (!IsBegin() && Peek().kind != Token::End) Next();
            SkipBlock();
        } else if (type.kind == Token::String) {
            Fail(type, "expected a resource type, found a text");
        } else {
            SkipAttributes();
            // Data written inline between BEGIN and END is refused by type name here, which says
            // more than the complaint about a missing file name below.
            if (IsBegin()) Fail(Peek(), "resources of type " + kind + " are not supported");
            FileResourceTemplate f;
            std::string upper = kind;
            for (char& ch : upper) ch = (char)toupper((unsigned char)ch);
            // The type is stored in capitals, so that Bitmap and BITMAP are the same type in the
            // table.
            f.type = upper;
            f.id = name.id;
            f.name = name.name;
            if (Peek().kind != Token::String) Fail(Peek(), "expected the " + kind + " file name in quotes");
            // Taken as it stands in UTF-8 rather than through Text, since the path built from it
            // has to match the name on disk.
            f.file = Next().text;
            std::string file = f.file.str();
            for (char& c : file)
                if (c == '\\') c = '/';
            // A relative name is resolved against the file in which the statement stood, which may
            // be an include in another folder, and not against the main script.
            f.path = file[0] == '/' ? file : Folder(m_files[(size_t)name.at.file]) + "/" + file;
            m_table.files.push_back(std::move(f));
        }
    }

    void StringTable() {
        SkipAttributes();
        while (!IsBegin() && Peek().kind == Token::Ident) {  // LANGUAGE and the like
            if (IsKeyword("LANGUAGE")) { Next(); Language(); }
            else if (IsKeyword("VERSION") || IsKeyword("CHARACTERISTICS")) { Next(); Number(); }
            else Fail(Peek(), "unexpected " + Describe(Peek()) + " in STRINGTABLE");
        }
        const Token& open = Peek();
        ExpectBegin();
        while (!IsEnd()) {
            if (Peek().kind == Token::End) Fail(open, "BEGIN without END");
            const Token& at = Peek();
            UINT id = (UINT)Number();
            SkipComma();
            std::string text = Text();
            // All string tables go into one map, so an id repeated in a different STRINGTABLE
            // fails too.
            if (m_table.strings.count(id)) Fail(at, "string " + std::to_string(id) + " is defined twice");
            m_table.strings[id] = text;
        }
        Next();
    }

    void Dialog(const Name& name, bool extended) {
        DialogTemplate d;
        d.id = (int)name.id;
        d.name = name.name;
        d.script = FileName(m_files[(size_t)name.at.file]);
        // From here until the clear below, errors name this dialog as well as the line.
        m_dialog = name.name.empty() ? std::to_string(name.id) : name.name;
        SkipAttributes();
        d.x = (int)Number(); ExpectComma();
        d.y = (int)Number(); ExpectComma();
        d.cx = (int)Number(); ExpectComma();
        d.cy = (int)Number();
        if (extended && SkipComma()) Number();  // help id
        // Holds only when there is no STYLE line: that line starts from 0 and replaces these bits
        // instead of adding to them.
        d.style = WS_POPUP_ | 0x00800000 /*WS_BORDER*/ | WS_SYSMENU_;
        bool captionGiven = false, fontGiven = false;
        while (!IsBegin()) {
            const Token& at = Peek();
            if (IsKeyword("STYLE")) { Next(); d.style = Style(0); }
            else if (IsKeyword("EXSTYLE")) { Next(); d.exStyle = Style(0); }
            else if (IsKeyword("CAPTION")) { Next(); d.caption = Text(); captionGiven = true; }
            else if (IsKeyword("FONT")) {
                Next();
                d.fontSize = (int)Number();
                ExpectComma();
                d.fontName = Text();
                // Weight, italic and character set are optional from the right, so one can be
                // given only after those before it. In a plain DIALOG they are not read, and a
                // comma there fails as an unexpected token.
                if (extended && SkipComma()) {
                    d.fontWeight = (int)Number();
                    if (SkipComma()) {
                        d.fontItalic = Number() != 0;
                        if (SkipComma()) d.fontCharset = (int)Number();
                    }
                }
                fontGiven = true;
            } else if (IsKeyword("MENU")) {
                Next();
                Name m = ResourceName();
                d.menuId = (int)m.id;
                if (!m.id) d.menuName = m.name;
            } else if (IsKeyword("CLASS")) {
                Next();
                d.className = Peek().kind == Token::String ? CString(Text()) : CString(std::to_string(Number()));
            } else if (IsKeyword("LANGUAGE")) { Next(); Language(); }
            else if (IsKeyword("VERSION") || IsKeyword("CHARACTERISTICS")) { Next(); Number(); }
            else Fail(at, "expected BEGIN, found " + Describe(at));
        }
        // Added after the loop because the lines may come in any order: a STYLE after CAPTION or
        // FONT would overwrite a bit set on the spot.
        if (captionGiven) d.style |= WS_CAPTION_;
        if (fontGiven) d.style |= DS_SETFONT_;
        const Token& open = Peek();
        Next();
        while (!IsEnd()) {
            if (Peek().kind == Token::End) Fail(open, "BEGIN without END");
            d.controls.push_back(Control(extended));
        }
        Next();
        // Cleared before the check for duplicates, whose message names the dialog itself.
        m_dialog.clear();
        for (const DialogTemplate& other : m_table.dialogs) {
            // Numbered dialogs are compared by id. Names are compared only when neither dialog has
            // a number.
            if ((d.id && other.id == d.id) || (!d.id && !other.id && other.name == d.name))
                Fail(name.at, "dialog " + (d.name.IsEmpty() ? std::to_string(d.id) : d.name.str()) + " is defined twice");
        }
        m_table.dialogs.push_back(std::move(d));
    }

    // Reads one control in either form: the general CONTROL with class and style spelled out, or a
    // short statement whose class and default style come from control_classes. The optional tail,
    // help id and control data, is common to both.
    DialogControlTemplate Control(bool extended) {
        const Token& at = Peek();
        if (at.kind != Token::Ident) Fail(at, "expected a control statement, found " + Describe(at));
        DialogControlTemplate c;
        std::string keyword = at.text;
        for (char& ch : keyword) ch = (char)toupper((unsigned char)ch);
        c.kind = keyword;
        c.line = at.line;
        Next();
        if (keyword == "CONTROL") {
            if (Peek().kind == Token::String) c.text = Text();
            else c.imageId = (UINT)Number();
            ExpectComma();
            c.id = (int)Number();
            ExpectComma();
            const Token& cls = Peek();
            if (cls.kind != Token::String) Fail(cls, "expected the control class in quotes, found " + Describe(cls));
            std::string name = cls.text;
            Next();
            // An empty answer means the class is not in the table of controls. It is then refused
            // if it has no name or is a Windows class listed as not built, and otherwise kept.
            std::string spelling = control_classes::Spelling(name.c_str());
            if (spelling.empty() && (name.empty() || control_classes::IsUnbuiltWindowsClass(name.c_str())))
                Fail(cls, "unknown control class '" + name + "'");
            // a name no row has is a class of the program's own, as written
            c.className = spelling.empty() ? name : spelling;
            ExpectComma();
            // CONTROL must give a style, but child and visible are assumed, so NOT WS_VISIBLE is
            // how a script hides the control.
            c.style = Style(WS_CHILD_ | WS_VISIBLE_);
            ExpectComma();
            Rect(c);
            if (SkipComma()) c.exStyle = Style(0);
        } else {
            using Statement = control_classes::Statement;
            const Statement* st = control_classes::FindStatement(keyword.c_str());
            if (!st) Fail(at, "unknown control statement '" + at.text + "'");
            c.className = st->className;
            // lead says what stands before the id: a text, an image given by name or number, or
            // nothing, in which case the id comes first.
            if (st->lead == Statement::Text) {
                c.text = Text();
                ExpectComma();
            } else if (st->lead == Statement::Image) {
                if (Peek().kind == Token::String) c.text = Text();
                else c.imageId = (UINT)Number();
                ExpectComma();
            }
            c.id = (int)Number();
            ExpectComma();
            if (st->lead == Statement::Image) {
                c.x = (int)Number(); ExpectComma();
                c.y = (int)Number();
                // The size of an image control may be left out; cx and cy then keep the template's
                // defaults.
                if (SkipComma()) {
                    c.cx = (int)Number(); ExpectComma();
                    c.cy = (int)Number();
                }
            } else {
                Rect(c);
            }
            c.style = WS_CHILD_ | WS_VISIBLE_ | st->style;
            if (SkipComma()) {
                // A combo box is of the kind its terms name; the statement's
                // CBS_SIMPLE only stands when they name none (or the two
                // bits would make every CBS_DROPDOWN a drop-down list).
                const bool combo = strcmp(st->className, "ComboBox") == 0;
                // The kind is a two-bit number and not two flags: CBS_SIMPLE (1) joined with
                // CBS_DROPDOWN (2) would be 3, which is CBS_DROPDOWNLIST. Clearing the bits first
                // leaves the 2 that was asked for.
                c.style = Style(combo ? c.style & ~kComboKindBits : c.style);
                // With only WS_VSCROLL given the kind bits are still 0, which is no kind at all,
                // so the statement's own come back.
                if (combo && (c.style & kComboKindBits) == 0) c.style |= st->style & kComboKindBits;
                if (SkipComma()) c.exStyle = Style(0);
            }
        }
        // Can only follow an extended style: if that was absent, there was no comma left to find.
        if (extended && SkipComma()) Number();  // help id
        if (IsBegin()) SkipBlock();              // control data
        return c;
    }

    void Rect(DialogControlTemplate& c) {
        c.x = (int)Number(); ExpectComma();
        c.y = (int)Number(); ExpectComma();
        c.cx = (int)Number(); ExpectComma();
        c.cy = (int)Number();
    }

    void Menu(const Name& name) {
        MenuTemplate m;
        m.id = name.id;
        m.name = name.name;
        SkipAttributes();
        m.items = MenuItems();
        for (const MenuTemplate& other : m_table.menus)
            if ((m.id && other.id == m.id) || (!m.id && other.name == m.name))
                Fail(name.at, "menu " + (m.name.IsEmpty() ? std::to_string(m.id) : m.name.str()) + " is defined twice");
        m_table.menus.push_back(std::move(m));
    }

    // Reads one BEGIN ... END level and calls itself for the items of a POPUP, so the result is a
    // tree in script order. The call consumes both its BEGIN and its END.
    std::vector<MenuItemTemplate> MenuItems() {
        const Token& open = Peek();
        ExpectBegin();
        std::vector<MenuItemTemplate> items;
        while (!IsEnd()) {
            if (Peek().kind == Token::End) Fail(open, "BEGIN without END");
            MenuItemTemplate item;
            if (IsKeyword("MENUITEM")) {
                Next();
                if (IsKeyword("SEPARATOR")) {
                    Next();
                    item.separator = true;
                } else {
                    item.text = Text();
                    ExpectComma();
                    item.id = (UINT)Number();
                    MenuOptions(item);
                }
            } else if (IsKeyword("POPUP")) {
                Next();
                item.popup = true;
                item.text = Text();
                MenuOptions(item);
                item.items = MenuItems();
            } else {
                Fail(Peek(), "expected MENUITEM or POPUP, found " + Describe(Peek()));
            }
            items.push_back(std::move(item));
        }
        Next();
        return items;
    }

    void MenuOptions(MenuItemTemplate& item) {
        // Options may be separated by commas or just by blanks, so the loop ends at a word that
        // starts the next item or closes the block. Braces end it as well, being punctuation other
        // than a comma.
        while (IsPunct(",") || (Peek().kind == Token::Ident && !IsKeyword("MENUITEM") && !IsKeyword("POPUP") &&
                                !IsKeyword("END") && !IsKeyword("BEGIN"))) {
            SkipComma();
            const Token& o = Peek();
            if (IsKeyword("CHECKED")) item.checked = true;
            else if (IsKeyword("GRAYED")) item.grayed = true;
            else if (IsKeyword("INACTIVE")) item.inactive = true;
            else if (IsKeyword("HELP")) item.help = true;
            else if (IsKeyword("MENUBREAK")) item.menuBreak = true;
            else if (IsKeyword("MENUBARBREAK")) item.menuBarBreak = true;
            else Fail(o, "unknown menu option " + Describe(o));
            Next();
        }
    }

    // DLGINIT: per control, a message (CB_ADDSTRING and the like), a byte
    // count and the bytes as 16-bit words or texts; a 0 ends the block.
    struct InitEntry {
        // The dialog is kept by name and number, not by pointer: it may not have been read yet,
        // and a pointer into m_table.dialogs would not survive the vector growing.
        Name dialog;
        int control;
        std::string bytes;
        Token at;
    };
    void DialogInit(const Name& name) {
        SkipAttributes();
        const Token& open = Peek();
        ExpectBegin();
        while (!IsEnd()) {
            if (Peek().kind == Token::End) Fail(open, "BEGIN without END");
            InitEntry e{name, 0, {}, Peek()};
            e.control = (int)Number();
            // Only a 0 directly before END is the terminator; a 0 with more after it is read as an
            // entry. The break leaves END in the stream for the Next below the loop.
            if (e.control == 0 && IsEnd()) break;
            ExpectComma();
            // The message number is read and dropped, so whatever it was, the data ends up as an
            // item text of the control.
            Number();  // message
            ExpectComma();
            long length = Number();
            ExpectComma();
            // The count is written as two 16-bit words, the low one first: 6, 0 is 6 bytes and 1,
            // 1 is 1 + 65536 = 65537.
            length += Number() << 16;
            SkipComma();
            while ((long)e.bytes.size() < length) {
                if (Peek().kind == Token::String) {
                    e.bytes += Next().text;
                } else {
                    long w = Number();
                    // The low byte comes first: 0x6241 adds 0x41 and 0x62, the text "Ab".
                    e.bytes += (char)(w & 0xFF);
                    e.bytes += (char)((w >> 8) & 0xFF);
                }
                SkipComma();
            }
            // Words bring two bytes at a time, so an odd count overshoots: for a length of 5,
            // three words give 6 bytes and the last is cut off.
            e.bytes.resize((size_t)length);
            m_inits.push_back(std::move(e));
        }
        Next();
    }

    // Attaches the collected entries to their controls in script order, so the items keep the
    // order they were written in. An entry whose dialog or control doesn't exist is an error.
    void ApplyDialogInit() {
        for (const InitEntry& e : m_inits) {
            DialogTemplate* d = nullptr;
            for (DialogTemplate& x : m_table.dialogs)
                if ((e.dialog.id && x.id == (int)e.dialog.id) || (!e.dialog.id && x.name == e.dialog.name.c_str())) d = &x;
            m_dialog = e.dialog.name.empty() ? std::to_string(e.dialog.id) : e.dialog.name;
            if (!d) Fail(e.at, "DLGINIT for a dialog that the script does not define");
            // The search does not stop at the first match, so when several controls share the id,
            // the last of them gets the item.
            DialogControlTemplate* c = nullptr;
            for (DialogControlTemplate& x : d->controls)
                if (x.id == e.control) c = &x;
            if (!c) Fail(e.at, "DLGINIT for control " + std::to_string(e.control) + ", which the dialog lacks");
            // Zero bytes at the end are terminator and padding, not text: 41 62 00 00 becomes
            // "Ab". The conversion to cp1254 waits until here, since the byte count applies to the
            // data as written in the script.
            std::string text = e.bytes;
            while (!text.empty() && text.back() == '\0') text.pop_back();
            c->initItems.push_back(cp1254::FromUtf8(text));
        }
        m_dialog.clear();
    }

    // A reference, so the options must live as long as the reader.
    const ResourceScriptOptions& m_options;
    // Token::file is an index into this list, so entries must not be removed or reordered. A file
    // included twice has two entries.
    std::vector<std::string> m_files;
    std::vector<Token> m_tokens;
    // The bodies lack an End token; MacroValue adds one to its copy.
    std::map<std::string, std::vector<Token>> m_macros;
    std::vector<InitEntry> m_inits;
    size_t m_pos = 0;
    int m_lastLine = 0;
    std::string m_dialog;   // the dialog being read, for errors
    ResourceTable m_table;
};

}  // namespace

// Nothing is opened under fileName, but it is more than a label for errors: its folder is where
// quoted includes and the relative files of resources are looked for.
ResourceTable ReadResourceScriptText(const std::string& text, const std::string& fileName,
                                     const ResourceScriptOptions& options) {
    Reader r(options);
    return r.Read(text, fileName);
}

ResourceTable ReadResourceScript(const std::string& path, const ResourceScriptOptions& options) {
    std::string text;
    if (!ReadFile(path, text)) throw ResourceScriptError(path, 0, "", "cannot open the script");
    return ReadResourceScriptText(text, path, options);
}

// Takes the type in any case. Other file types, such as CURSOR, give false.
bool IsEmbeddedResourceType(const CString& type) {
    return type.CompareNoCase("BITMAP") == 0 || type.CompareNoCase("ICON") == 0;
}

// Tells whether the class is in the table of controls. A program's own class gives false, although
// Control accepts it in a CONTROL statement.
bool IsKnownControlClass(const CString& className) {
    return !control_classes::Spelling(className.GetString()).empty();
}
