// The usage of --help: every option on a line, the short form of the manual
// page. The classic -help keeps its own text (run_control.cpp).
#ifndef KOVA_USAGE_H
#define KOVA_USAGE_H

#include <cstdio>

void printUsage(std::FILE *out);

#endif
