/*
 * Runs the program and returns the result as exit code.
 */
#include "frmFront.h"

int main(int argc, char** argv) { return forms::run(Trivane::program, argc, argv); }
