/*
 * Runs the Streakle program and returns its result as exit status.
 */
#include "Form1.h"

int main(int argc, char** argv) { return forms::run(Streakle::program, argc, argv); }
