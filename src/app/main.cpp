/*
 * Hands the command line to RunApp and returns its result as exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) { return mu::RunApp(argc, argv); }
