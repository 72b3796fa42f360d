// Fovela: the main menu of the learning-support suite.
#include "Fovela_main.h"
#include "LauncherStartup.h"

int main(int argc, char** argv) { return velmora::launcher::RunLauncher(argc, argv, Form1); }
