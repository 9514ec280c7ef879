#pragma once
// The document of the host's templates: it holds no data; closing it puts the
// main window's title back, which the framework changes as documents come and go.
#include "platform/afx/DocView.h"

class CMEXORDoc : public CDocument {
    DECLARE_DYNCREATE(CMEXORDoc)
public:
    void OnCloseDocument() override;
};
