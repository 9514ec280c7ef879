// The MEXOR program: the framework's start of a program, on its application object.
#include "MEXORApp.h"

int main(int argc, char** argv) {
    TheMexorApp();
    return AfxWinMain(argc, argv);
}
