#pragma once
// The document and child frame of ZEZA's two templates: a document without
// data that gives the program's main window back its session title when it
// closes, and a plain child frame.
#include "platform/afx/DocView.h"

class CETFDocument : public COleDocument {
    DECLARE_DYNCREATE(CETFDocument)
public:
    void OnCloseDocument() override;
};

class CETFChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CETFChildWnd)
};
