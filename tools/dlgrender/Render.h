#pragma once
// Renders one dialog template to a PNG file, plainly or through the dialog
// class registered for it; false with the reason when it cannot.
#include "platform/afx/DialogClasses.h"
#include "platform/afx/DialogTemplate.h"
#include "platform/base/Types.h"
#include <string>

bool RenderDialogTemplate(const DialogTemplate& dialog, HINSTANCE module, const AfxDialogClass* cls,
                          const std::string& pngPath, std::string& error);
