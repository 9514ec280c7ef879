#pragma once
// Reading resource scripts (.rc) as Windows developers write them: the
// preprocessor lines they use (#include "resource.h", #define, #ifdef), DIALOG
// and DIALOGEX blocks, STRINGTABLE, MENU, DLGINIT and file resources (BITMAP,
// ICON, ...). Scripts are UTF-8; every text comes out as cp1254.
// No window system here: the build's generator links this file as well.
#include "platform/base/String.h"
#include "platform/afx/DialogTemplate.h"
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct MenuItemTemplate {
    CString text;           // cp1254, with its '&' mnemonic and "\t" accelerator text
    UINT id = 0;            // 0 for popups and separators
    bool popup = false;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    bool inactive = false;
    bool help = false;
    bool menuBreak = false;
    bool menuBarBreak = false;
    std::vector<MenuItemTemplate> items;  // a popup's items
};

struct MenuTemplate {
    UINT id = 0;
    CString name;           // symbolic or string name, may be empty
    std::vector<MenuItemTemplate> items;
};

// BITMAP, ICON, CURSOR and user-typed resources that name a file.
struct FileResourceTemplate {
    CString type;           // "BITMAP", "ICON", "HTML", ...
    UINT id = 0;
    CString name;
    CString file;           // as written in the script
    CString path;           // resolved against the script's folder when it was read
    // BITMAP and ICON: the file's bytes, embedded in the module by the build
    // (null when read from a script at run time)
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// Whether the build embeds the files of resources of this type.
bool IsEmbeddedResourceType(const CString& type);

struct ResourceTable {
    std::vector<DialogTemplate> dialogs;
    std::map<UINT, CString> strings;
    std::vector<MenuTemplate> menus;
    std::vector<FileResourceTemplate> files;
    std::map<std::string, long> symbols;   // every #define that has a numeric value
};

// A script that cannot be read. what() names the file, the dialog (when the
// fault is inside one) and the line.
class ResourceScriptError : public std::runtime_error {
public:
    ResourceScriptError(const std::string& file, int line, const std::string& dialog,
                        const std::string& message);
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    const std::string& dialog() const { return m_dialog; }
    const std::string& message() const { return m_message; }

private:
    std::string m_file, m_dialog, m_message;
    int m_line;
};

struct ResourceScriptOptions {
    std::vector<std::string> includeDirs;  // searched after the including file's folder
    std::vector<std::string>* filesRead = nullptr;  // gets the script and every include opened
};

// Reads one script from disk; throws ResourceScriptError.
ResourceTable ReadResourceScript(const std::string& path, const ResourceScriptOptions& options = {});
// Reads script text; fileName names it in errors and anchors relative includes.
ResourceTable ReadResourceScriptText(const std::string& text, const std::string& fileName,
                                     const ResourceScriptOptions& options = {});

// The window class a control is created from, by its Windows name; false for
// a class the window layer cannot build.
bool IsKnownControlClass(const CString& className);
