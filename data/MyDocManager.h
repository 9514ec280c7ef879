#pragma once
// The application's document manager, installed by the main program before
// any template is added; it opens a new document of a template by position.
#include "platform/afx/DocView.h"

class CMyDocManager : public CDocManager {
    DECLARE_DYNAMIC(CMyDocManager)
public:
    CMyDocManager() = default;
    ~CMyDocManager() override = default;

    // A new, empty, visible document of the template at that position (1 the
    // first; 0 the first as well); FALSE when there are fewer templates.
    BOOL OpenNewDocument(int nPosition);
};

// A new, untitled, visible document of the library's first template with the
// document name, in the library's own frame: shown maximised when the library
// has one, else made from the frame resource (nothing opens when it cannot
// be). An unknown name does nothing.
void OpenTemplateInOwnFrame(CWinApp& app, const char* docName, UINT frameResource);
