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
