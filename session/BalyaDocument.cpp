#include "BalyaDocument.h"

IMPLEMENT_DYNCREATE(CBalyaDocument, CDocument)
IMPLEMENT_DYNCREATE(CBalyaChildWnd, CMDIChildWnd)
