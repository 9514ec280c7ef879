// A library the module loader's tests load from outside the program folder.
extern "C" __attribute__((visibility("default"))) int ModuleProbe() { return 7; }
