#pragma once
namespace cavolta {
int RunDriver(int argc, char** argv);
}
