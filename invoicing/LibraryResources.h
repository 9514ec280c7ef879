#pragma once
// The library's own resources current for the life of the object (a modal
// dialog a screen of the library opens), the previous ones restored after.
#include "platform/afx/ModuleState.h"

class LibraryResources {
public:
    LibraryResources() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(AfxGetInstanceHandle()); }
    ~LibraryResources() { AfxSetResourceHandle(m_previous); }
    LibraryResources(const LibraryResources&) = delete;
    LibraryResources& operator=(const LibraryResources&) = delete;

private:
    HINSTANCE m_previous;
};
