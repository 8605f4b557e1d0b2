/*
 * Hands the arguments to RunDriver and exits with its result.
 */
#include "app/driver.h"

int main(int argc, char** argv) { return cavolta::RunDriver(argc, argv); }
