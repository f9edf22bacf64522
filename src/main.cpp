// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/entry.h"

int main(int argc, char** argv) { return kiv::runProgram(argc, argv); }
