#pragma once
// Texts placed into label-printer command streams.
#include "platform/base/AfxBase.h"

// The data of a quoted EPL2 field ("A" text and "B" bar-code lines): a quote
// or backslash in a name would end the field and let the rest of the text
// reach the printer as commands, so " becomes \" and \ becomes \\, and line
// breaks (CR, LF) are dropped, and the "<" of the port's placeholders
// "<STX>" and "<CRLF>" becomes "\x8B"; every other byte stays as it is.
// Every EPL2 writer passes its field data through this.
CString Epl2FieldText(const CString& data);
