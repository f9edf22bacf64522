/*
 * Hands the command line to runProgram and returns its result as the exit status.
 */
#include "app/entry.h"

int main(int argc, char** argv) { return kiv::runProgram(argc, argv); }
