// FovelaM: the tile menu of the learning-support suite.
#include "FovelaM_main.h"
#include "LauncherStartup.h"

int main(int argc, char** argv) { return velmora::launcher::RunLauncher(argc, argv, Form1); }
