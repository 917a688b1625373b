/*
 * Hands the program and its command line to the library's run.
 */
#include "Module1.h"

int main(int argc, char** argv) { return forms::run(Lullwheel::program, argc, argv); }
