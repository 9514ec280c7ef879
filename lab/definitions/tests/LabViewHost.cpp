#include "LabViewHost.h"

namespace lab_site {
IMPLEMENT_DYNCREATE(CLabTestChildFrame, CMDIChildWnd)
}
