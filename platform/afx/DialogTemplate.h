#pragma once
// A dialog template as read from a resource script (DIALOGEX): the data the
// window layer builds a dialog from. Units are dialog units.
#include "platform/base/String.h"
#include <vector>

struct DialogControlTemplate {
    CString kind;        // LTEXT, EDITTEXT, PUSHBUTTON, CONTROL, ...
    CString className;   // window class: "Button", "Edit", "Static", "ComboBox", "SysListView32", ...
    CString text;        // caption (cp1254)
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT imageId = 0;    // ICON and picture statics: the image resource named in place of a text
    std::vector<CString> initItems;  // list items given in the script (DLGINIT), cp1254
    int line = 0;        // where the script has it, for faults
};

struct DialogTemplate {
    int id = 0;             // numeric resource id
    CString name;           // symbolic name (IDD_...), may be empty
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CString caption;
    CString fontName;       // "MS Sans Serif", mapped by the layer
    int fontSize = 8;
    int fontWeight = 0;     // 0: normal
    bool fontItalic = false;
    int fontCharset = 1;    // DEFAULT_CHARSET
    int menuId = 0;
    CString menuName;       // MENU given by a name that has no number
    CString className;      // CLASS of the dialog window, usually empty
    CString script;         // the script's file name, for faults
    std::vector<DialogControlTemplate> controls;
};
