#include "app/driver.h"
namespace cavolta {
int RunDriver(int, char**) { return 0; }
}
