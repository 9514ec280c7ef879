#pragma once
// The document and child frame of the graph and chart windows: a document
// without data and a plain child frame of the library's own frame.
#include "platform/afx/DocView.h"

class CBalyaDocument : public CDocument {
    DECLARE_DYNCREATE(CBalyaDocument)
};

class CBalyaChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CBalyaChildWnd)
};
