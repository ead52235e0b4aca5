#include "editor/ui/image_commands.h"

// Image > resize: filled in next.

void image_resize() {}
