#pragma once
// The framework's exception base: thrown as a heap pointer, the catcher calls Delete.
#include "Collections.h"

class CException : public CObject {
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Frees the exception when it was made with automatic deletion.
    void Delete() {
        if (m_bAutoDelete) delete this;
    }

    BOOL m_bAutoDelete;
};

// A resource the program needs could not be made (a window class, a bitmap).
class CResourceException : public CException {};
[[noreturn]] inline void AfxThrowResourceException() { throw new CResourceException; }
