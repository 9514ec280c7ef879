#include "FDialog.h"
// CFDialog adds nothing of its own; the file keeps the class's place in the build.
