// "MSIMG32.DLL": the gradient library screens look up by name at run time and
// do without when it is missing. Its one export draws with the window layer.
#include "platform/gdi/Gdi.h"

extern "C" __attribute__((visibility("default"))) BOOL MsImgGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex,
                                                                         void* pMesh, ULONG nMesh, ULONG ulMode)
    __asm__("GradientFill");

BOOL MsImgGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode) {
    return ::GradientFill(hdc, pVertex, nVertex, pMesh, nMesh, ulMode);
}
