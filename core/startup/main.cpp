/*
 * Program entry: the exit status is whatever rudi::run returns.
 */
#include "core/startup/run.h"

int main() { return rudi::run(); }
