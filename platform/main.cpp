// The program's entry point: the application object, made by static
// initialisation, is started here.

#include "platform/afx.h"

int main(int argc, char** argv) { return AfxRunApplication(argc, argv); }
