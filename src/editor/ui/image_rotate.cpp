#include "editor/ui/image_commands.h"

// Image > rotate: filled in next.

void image_rotate() {}
