// A file of the system's code that reaches behind the platform layer: the
// header check must refuse it.
#include "platform/afx/Wnd.h"
#include <QWidget>
