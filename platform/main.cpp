// The program's entry point: the application object, made by static
// initialisation, is started here.

#include "platform/platform.h"

int main(int argc, char** argv) { return AfxRunApplication(argc, argv); }
