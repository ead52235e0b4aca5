#include "editor/ui/image_commands.h"

// Image > colorize: filled in next.

void image_colorize() {}
