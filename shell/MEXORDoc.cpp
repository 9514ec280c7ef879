#include "MEXORDoc.h"
#include "MEXORApp.h"

IMPLEMENT_DYNCREATE(CMEXORDoc, CDocument)

void CMEXORDoc::OnCloseDocument() {
    CDocument::OnCloseDocument();
    TheMexorApp().SetMainTitle();
}
