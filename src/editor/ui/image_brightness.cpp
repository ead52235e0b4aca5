#include "editor/ui/image_commands.h"

// Image > brightness: filled in next.

void image_brightness() {}
