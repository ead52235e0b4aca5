#include "editor/ui/image_commands.h"

// Image > border: filled in next.

void image_border() {}
