#pragma once
// Renders one dialog template to a PNG file; false with the reason when it cannot.
#include "platform/afx/DialogTemplate.h"
#include "platform/base/Types.h"
#include <string>

bool RenderDialogTemplate(const DialogTemplate& dialog, HINSTANCE module, const std::string& pngPath,
                          std::string& error);
