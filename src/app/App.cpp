#include "app/App.h"

#include "engine/core/Engine.h"

namespace app {
int Main(int, char**) { return 0; }
}
