#pragma once
// The system facilities in one include: paths, profile, modules, keyboard
// state, the message-box seam, the wait cursor, the clipboard and the
// desktop folder and opener.
#include "platform/system/Paths.h"
#include "platform/system/Profile.h"
#include "platform/system/Module.h"
#include "platform/system/Keyboard.h"
#include "platform/system/MessageBox.h"
#include "platform/system/WaitCursor.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Shell.h"
