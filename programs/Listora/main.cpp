/*
 * Starts Listora under the forms runtime, whose result becomes the exit code.
 */
#include "Form1.h"

int main(int argc, char** argv) { return forms::run(Listora::program, argc, argv); }
