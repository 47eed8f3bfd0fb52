/*
 * Starts the desktop program with the command line and returns its exit code.
 */
#include "ui/desktop_app.h"

int main(int argc, char** argv) { return corvane::ui::run_desktop(argc, argv); }
