// The MEXOR program. Its application object, login and main window are
// built in this folder; until they exist the program only starts and ends.
int main() { return 0; }
