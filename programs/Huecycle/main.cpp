/*
 * Starts Huecycle under the forms runtime, whose result becomes the exit code.
 */
#include "Form1.h"

int main(int argc, char** argv) { return forms::run(Huecycle::program, argc, argv); }
