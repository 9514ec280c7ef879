#pragma once
// The document and child frame of the graph and chart windows: a document
// without data and a child frame that always shows maximised in the
// library's own frame. The same source is built into MexorDLL with
// MEXOR_VIEWS_MEXORDLL, whose document also gives the program's main window
// back its session title when it closes.
#include "platform/afx/DocView.h"

class CBalyaDocument : public COleDocument {
    DECLARE_DYNCREATE(CBalyaDocument)
public:
    void OnCloseDocument() override;
};

class CBalyaChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CBalyaChildWnd)
public:
    void ActivateFrame(int nCmdShow = -1) override;
};
