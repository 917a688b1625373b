/*
 * Hands the command line to the forms runtime and returns its result as the exit status.
 */
#include "frmGlintor.h"

int main(int argc, char** argv) { return forms::run(Glintor::program, argc, argv); }
