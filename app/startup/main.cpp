/*
 * Entry point that hands the whole process, and its exit status, to run.
 */
#include "app/startup/run.h"

int main() { return rudi::run(); }
