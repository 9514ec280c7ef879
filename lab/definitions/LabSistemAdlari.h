#pragma once
// The names analysers report a test's values under, for the three tests that
// have fixed lists: the blood count, the sedimentation and the blood gas.
// Each list starts with a heading entry that is itself a choice.
#include "platform/afx/Controls.h"

class CHemogram : public CObject {
public:
    // The heading and the names, in order, at the end of the box.
    void FillComboBox(CComboBox& combo) const;
};

class CSedimantasyon : public CObject {
public:
    void FillComboBox(CComboBox& combo) const;
};

class CKanGazi : public CObject {
public:
    void FillComboBox(CComboBox& combo) const;
};
